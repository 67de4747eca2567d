#pragma once
// The advanced macro editor, the body of the assistant's page "Create an advanced macro": the
// instruction, the text area with the status line under it (why the command at the caret will
// not play as it looks), the five drop-down buttons whose items insert commands (after their
// hints), "Start a De&lay", and the command dialogs and input boxes the items open.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>

#include "core/authoring/editor_menus.h"
#include "core/catalogue/catalogue.h"
#include "ui/app/hints.h"
#include "ui/authoring/script_edit.h"

namespace keyloom::ui {

class TfrmWait;
class TfrmRepeat;
class TfrmInputBox;
class TfrmWaitforWindow;
class TfrmExecute;

struct CommandDialogs {
    TfrmWait& frmWait;
    TfrmRepeat& frmRepeat;
    TfrmInputBox& frmInputBox;
    TfrmWaitforWindow& frmWaitforWindow;
    TfrmExecute& frmExecute;
};

class ManualKeysPage final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::ManualKeysPage)

public:
    ManualKeysPage(Catalogue& catalogue, Hints& hints, CommandDialogs dialogs);

    // Puts `text` into the text area through the staging field and the clipboard.
    void InsertToken(const QString& text);

    ScriptEdit mmoManKeys;
    QLineEdit edtSpecialKeys;  // staging field
    // cmdSpecialKeys, EPMenuButton3, EPMenuButton1, EPMenuButton2, EPMenuButton4, in order.
    std::array<QToolButton, 5> menuButtons;
    QPushButton cmdDelay;

    QToolButton& menuButton(authoring::EditorButton button);

private:
    // The change handler of every drop-down button, with the chosen item's index.
    void itemChosen(authoring::EditorButton button, int index);
    void cmdDelayClick();
    void act(const authoring::EditorItem& item);
    void openDialog(const authoring::OpenDialog& open);
    void askText(const authoring::AskText& ask);

    Hints& m_hints;
    CommandDialogs m_dialogs;
};

}  // namespace keyloom::ui
