#pragma once
// The Macro Assistant: the step-by-step dialog in which every new macro is made, and, reduced
// to its advanced-macro page with Save, the editor of an existing advanced macro. Which page
// shows and what the buttons do is the core's page flow; this form shows it, reads its fields
// for it and, at Finished, stores the new macro.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/authoring/wizard_flow.h"
#include "ui/app/form_shell.h"
#include "ui/authoring/wizard_pages.h"

class QLabel;
class QStackedWidget;

namespace keyloom::ui {

class HotKeyEdit;
class ProgramServices;
class ManualKeysPage;

class TfrmWizard final : public FormShell {
    Q_OBJECT
public:
    explicit TfrmWizard(ProgramServices& program);
    ~TfrmWizard() override;

    // "New Macro": the assistant, modal, from its first page; returns once it has closed.
    void newMacro();
    // The editor of an existing advanced macro, modal: its text area holding `text`, with Save
    // and Cancel. Save hands the text to `save` and closes; an error `save` throws is reported
    // and the editor stays open. Cancel closes without a question.
    void editAdvancedMacro(const QString& text, std::function<void(const std::string&)> save);

    // Puts `widget` in the place of the page `page` (the recording pages).
    void setPageWidget(WizardPage page, QWidget* widget);
    // Puts the advanced macro editor in its page, which takes it over; done once, before the
    // assistant is first shown. Enter in its text area presses Next where Next shows.
    void setEditorPage(ManualKeysPage* editor);
    // OpenDialog1: a program or document chosen in the file-open dialog; empty when cancelled.
    QString OpenDialog1(QWidget* owner);
    // A recording stopped on a recording page: Next may be pressed.
    void recordingStopped();
    // A recording failed: there is no recording for Next to go on with.
    void recordingFailed();
    // The file a recording for this macro goes into: the Keyloom folder, the name without its
    // trailing blanks and ".dat". Finished moves it to the final name if the name changes.
    std::string recordingFile();

    // The mouse and keyboard page's choice of high-speed playback, which Finished stores.
    void setHighSpeedChosen(bool highSpeed) { m_highSpeed = highSpeed; }

    const WizardFlow& flow() const { return m_flow; }

    // Every way of closing ends here.
    void done(int result) override;

signals:
    // For the recording pages: every showing (also the one after a mouse and keyboard
    // recording) signals first; while the assistant's recording runs, a showing resets
    // nothing. Every closing signals.
    void showing();
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    QPushButton* addButton(const char* name, const QString& caption, void (TfrmWizard::*handler)());
    void showModal();

    void FormShow();
    void FormClose();
    void cmdNextClick();
    void cmdStepBackClick();
    void cmdCancelClick();
    void cmdFinishedClick();
    void cmdSaveClick();
    void cmdHotKeyHelpClick();
    void cmdWinTitleHelpClick();

    void resetForNewMacro();
    WizardChoices choices() const;
    void apply(const WizardStep& step);
    void showFlow();
    void fillSummary();
    void createShortcut(int slot);

    ProgramServices& m_program;
    WizardFlow m_flow;
    std::function<void(const std::string&)> m_save;
    bool m_highSpeed = false;
    std::string m_recordedUnder;  // the stored name the last recording was made under

    QLabel* imgWizard = nullptr;
    QLabel* imgEditWizard = nullptr;
    QStackedWidget* m_pages = nullptr;
    std::map<WizardPage, QWidget*> m_pageWidgets;
    StartPage m_start{};
    NamePage m_name{};
    TriggersPage m_triggers{};
    HotKeyEdit* HotKey1 = nullptr;
    KeysTypePage m_keysType{};
    ManualKeysPage* m_manual = nullptr;
    StartAppPage m_startApp{};
    FinishedPage m_finished{};
    QPushButton* cmdStepBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdFinished = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace keyloom::ui
