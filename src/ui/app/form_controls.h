#pragma once
// Small pieces several forms build their controls from.

#include <QString>

class QPushButton;

namespace keyloom::ui {

// The accessible name a field takes from its label: `caption` without its mnemonic mark and
// its closing colon ("&Start In:" names "Start In").
QString nameOfLabel(QString caption);

// A push button named `name` that Enter does not press unless it has the focus.
QPushButton* plainButton(const char* name, const QString& caption);

}  // namespace keyloom::ui
