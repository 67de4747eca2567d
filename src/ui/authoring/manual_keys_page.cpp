#include "ui/authoring/manual_keys_page.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/catalogue/settings.h"
#include "core/text/text.h"
#include "ui/app/ui_text.h"
#include "ui/authoring/command_dialog.h"
#include "ui/authoring/frm_execute.h"
#include "ui/authoring/frm_input_box.h"
#include "ui/authoring/frm_repeat.h"
#include "ui/authoring/frm_wait.h"
#include "ui/authoring/frm_waitfor_window.h"
#include "ui/authoring/insert_token.h"

namespace keyloom::ui {
namespace {

// The size is passed on because a string_view need not end in a zero.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString withoutMnemonic(std::string_view caption) {
    return userText(caption).remove(QChar('&'));
}

}  // namespace

ManualKeysPage::ManualKeysPage(Catalogue& catalogue, Hints& hints, CommandDialogs dialogs)
    : mmoManKeys([&catalogue] {
          return text::toUtf32(readSetting(catalogue, settings::kWaitForSeparator));
      }),
      cmdDelay(userText(authoring::delayButton().caption)),
      m_hints(hints),
      m_dialogs(dialogs) {
    setObjectName("manualKeysEditor");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* instruction = new QLabel(
        tr("Type the keys to be played back below.  Use the extra options for additional "
           "features."));
    instruction->setWordWrap(true);
    layout->addWidget(instruction);
    mmoManKeys.setObjectName("mmoManKeys");
    mmoManKeys.setAccessibleName(tr("Advanced Macro"));
    layout->addWidget(&mmoManKeys, 1);
    // The status line: why the command at the caret will not play as it looks.
    auto* caretProblem = new QLabel;
    caretProblem->setObjectName("lblCaretProblem");
    caretProblem->setTextFormat(Qt::PlainText);
    caretProblem->setWordWrap(true);
    caretProblem->setMinimumHeight(caretProblem->fontMetrics().lineSpacing());
    layout->addWidget(caretProblem);
    connect(&mmoManKeys, &ScriptEdit::caretProblemChanged, caretProblem, &QLabel::setText);

    auto* buttons = new QHBoxLayout;
    for (const authoring::EditorButtonInfo& info : authoring::editorButtons()) {
        QToolButton& button = menuButton(info.button);
        button.setObjectName(qs(info.objectName));
        button.setText(userText(info.caption));
        button.setAccessibleName(withoutMnemonic(info.caption));
        button.setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(&button);
        menu->setAccessibleName(withoutMnemonic(info.caption));
        for (std::size_t index = 0; index < info.items.size(); ++index) {
            QAction* action = menu->addAction(userText(info.items[index].caption));
            connect(action, &QAction::triggered, this, [this, which = info.button, index] {
                itemChosen(which, static_cast<int>(index));
            });
        }
        button.setMenu(menu);
        buttons->addWidget(&button);
    }
    cmdDelay.setObjectName("cmdDelay");
    cmdDelay.setAutoDefault(false);
    buttons->addWidget(&cmdDelay);
    buttons->addStretch();
    layout->addLayout(buttons);

    edtSpecialKeys.setObjectName("edtSpecialKeys");
    connect(&cmdDelay, &QPushButton::clicked, this, [this] { cmdDelayClick(); });
}

QToolButton& ManualKeysPage::menuButton(authoring::EditorButton button) {
    // The enumerator's value is the array index, so the enumeration must keep the order of the
    // buttons and stay within the array's five places.
    return menuButtons[static_cast<std::size_t>(button)];
}

void ManualKeysPage::InsertToken(const QString& text) {
    // Without the ui:: the name would find this member instead of the free function.
    ui::InsertToken(edtSpecialKeys, mmoManKeys, text);
}

void ManualKeysPage::itemChosen(authoring::EditorButton button, int index) {
    act(authoring::editorButton(button).items[static_cast<std::size_t>(index)]);
}

void ManualKeysPage::cmdDelayClick() {
    act(authoring::delayButton());
}

void ManualKeysPage::act(const authoring::EditorItem& item) {
    if (!item.hint.empty()) {
        m_hints.ShowHint(userText(item.hint).toStdString());
    }
    std::visit(
        [this](const auto& action) {
            using T = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<T, authoring::InsertText>) {
                InsertToken(qs(action.token));
            } else if constexpr (std::is_same_v<T, authoring::OpenDialog>) {
                openDialog(action);
            } else {
                askText(action);
            }
        },
        item.action);
}

void ManualKeysPage::openDialog(const authoring::OpenDialog& open) {
    using authoring::CommandDialog;
    switch (open.dialog) {
        case CommandDialog::kWait:
            m_dialogs.frmWait.execFor(mmoManKeys);
            break;
        case CommandDialog::kRepeat:
            m_dialogs.frmRepeat.execFor(mmoManKeys);
            break;
        case CommandDialog::kInputBox:
            m_dialogs.frmInputBox.execFor(mmoManKeys);
            break;
        case CommandDialog::kWaitForWindow:
            m_dialogs.frmWaitforWindow.execFor(mmoManKeys);
            break;
        case CommandDialog::kExecute:
            m_dialogs.frmExecute.execFor(mmoManKeys);
            break;
    }
    if (open.focusTextAfter) {
        mmoManKeys.setFocus();
    }
}

// The standard input box: caption, prompt, an empty field, OK and Cancel.
void ManualKeysPage::askText(const authoring::AskText& ask) {
    QInputDialog box(this);
    box.setWindowTitle(userText(ask.caption));
    box.setLabelText(userText(ask.prompt));
    box.setTextValue({});
    const QString answer = box.exec() == QDialog::Accepted ? box.textValue() : QString();
    if (const auto command = authoring::askedCommand(ask, answer.toStdString())) {
        InsertToken(QString::fromStdString(*command));
    }
}

}  // namespace keyloom::ui
