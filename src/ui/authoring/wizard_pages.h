#pragma once
// The Macro Assistant's pages, each with its bold title, its texts and its controls. The form
// puts them into its page stack and drives them; the recording pages and the advanced editor
// page are filled in by their own subsystems.

#include <QString>

#include "ui/app/launch_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace keyloom::ui {

// A page: its panel named `objectName` with the bold title on top; `body` takes the rest.
QWidget* createPage(const char* objectName, const QString& title, QVBoxLayout** body);

struct StartPage {
    QWidget* page;
    QRadioButton* optRecKeys;
    QRadioButton* optRecMouse;
    QRadioButton* optStartApp;
};
StartPage createStartPage();

struct NamePage {
    QWidget* page;
    QLineEdit* edtMacroName;
};
NamePage createNamePage();

struct TriggersPage {
    QWidget* page;
    QPushButton* cmdHotKeyHelp;
    QLineEdit* edtTrigger;
    QPushButton* cmdWinTitleHelp;
    QLineEdit* edtAbbreviation;
    QComboBox* cbShortCuts;
};
// The page with `hotKeyField` first, then its Help button: Tab goes through the page in the
// order it reads. The Abbreviation field says so where the desktop cannot watch typing.
TriggersPage createTriggersPage(QWidget* hotKeyField, bool canWatchTyping);

struct KeysTypePage {
    QWidget* page;
    QRadioButton* optCapture;
    QRadioButton* optManual;
};
KeysTypePage createKeysTypePage();

struct StartAppPage {
    QWidget* page;
    LaunchFields* fields;  // edtCommandLine, cmdBrowse, edtParameters, edtStartIn, cmdStartIn
};
// The page with the launch fields; "Browse" asks `chooseFile`, the start folder's "Browse"
// shows `folderPrompt`.
StartAppPage createStartAppPage(const QString& folderPrompt, LaunchFields::FileChooser chooseFile);

struct FinishedPage {
    QWidget* page;
    QLabel* lblMacroName;
    QLabel* lblMacroType;
    QLabel* lblShortcutKeys;
    QLabel* lblWTrigger;
};
FinishedPage createFinishedPage();

}  // namespace keyloom::ui
