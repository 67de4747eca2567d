#pragma once
// The translation of the user's language: Keyloom's own texts (built in) and Qt's standard
// buttons, for the language of the system locale (LANG and the like). Without one, every text
// stays English.

class QCoreApplication;

namespace keyloom::ui {

void installTranslations(QCoreApplication& app);

}  // namespace keyloom::ui
