#pragma once
// The accessible name a field takes from its label.

#include <QString>

namespace keyloom::ui {

// `caption` without its mnemonic mark and its closing colon: "&Start In:" names "Start In".
QString nameOfLabel(QString caption);

}  // namespace keyloom::ui
