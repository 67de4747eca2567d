#include "ui/app/keyloom_app.h"

#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "core/app/command_line.h"
#include "core/app/placement.h"
#include "core/app/startup.h"
#include "core/catalogue/macro_list.h"
#include "core/playback/interpreter.h"
#include "core/playback/send_key.h"
#include "core/recording/recording_control.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/hotkey_router.h"
#include "core/triggers/instance_lock.h"
#include "core/triggers/shortcuts.h"
#include "core/triggers/window_trigger.h"
#include "ui/app/about.h"
#include "ui/app/centre_on_screen.h"
#include "ui/app/connection_watch.h"
#include "ui/app/enter_on_button.h"
#include "ui/app/error_report.h"
#include "ui/app/frm_hint.h"
#include "ui/app/help.h"
#include "ui/app/hints.h"
#include "ui/app/list_window_requests.h"
#include "ui/app/lost_window_watch.h"
#include "ui/app/on_first_use.h"
#include "ui/app/paths.h"
#include "ui/app/tray_host.h"
#include "ui/authoring/frm_execute.h"
#include "ui/authoring/frm_input_box.h"
#include "ui/authoring/frm_repeat.h"
#include "ui/authoring/frm_wait.h"
#include "ui/authoring/frm_waitfor_window.h"
#include "ui/authoring/frm_wizard.h"
#include "ui/authoring/manual_keys_page.h"
#include "ui/catalogue/catalogue_watch.h"
#include "ui/catalogue/frm_main.h"
#include "ui/catalogue/frm_properties.h"
#include "ui/playback/frm_get_var.h"
#include "ui/recording/record_keys_page.h"
#include "ui/recording/record_mouse_page.h"
#include "ui/recording/recording_windows.h"
#include "ui/triggers/desktop_hotkey_services.h"
#include "ui/triggers/typed_abbreviations.h"

namespace keyloom::ui {
// The program's windows: the list window and the tray host are made at start, the others when
// they are first needed.
struct Windows {
    std::unique_ptr<TfrmMain> frmMain;
    OnFirstUse<TfrmWizard> frmWizard;
    OnFirstUse<TfrmGetVar> frmGetVar;
    std::unique_ptr<TKeyloom> Keyloom;
    OnFirstUse<TfrmWait> frmWait;
    OnFirstUse<TfrmRepeat> frmRepeat;
    OnFirstUse<TfrmInputBox> frmInputBox;
    OnFirstUse<TfrmWaitforWindow> frmWaitforWindow;
    OnFirstUse<TfrmHint> frmHint;
    std::unique_ptr<Hints> hints;
    OnFirstUse<TfrmProperties> frmProperties;
    OnFirstUse<TfrmExecute> frmExecute;
    LostWindowWatch lostWindowWatch;  // tells the dialogs when their X windows are destroyed
    bool macroListPlaced = false;     // shown on screen at least once
    std::uint64_t listedVersion = 0;  // the catalogue version the list's rows come from
    std::uint64_t loadedVersion = 0;  // the catalogue version the hotkeys and list last took in
};

// What runs macros: the dispatcher, the engines behind it and the triggers in front of it.
struct Engine {
    Engine(Catalogue& catalogue, const std::string& folder, Host& host, platform::Desktop& desktop,
           ProgramState& state)
        : desktop(desktop),
          dispatcher(catalogue, folder, host, desktop, state),
          SendKey1(desktop.keyboard, desktop.injector, host),
          trigger(catalogue, dispatcher, host, desktop.windows),
          interpreter(host, SendKey1, catalogue, dispatcher, state, desktop, &trigger.scanTimer()),
          router(desktop.hotkeys, host),
          bank(router, catalogue, dispatcher, host, desktop.injector, state),
          recording(desktop.recorder, router, dispatcher, folder) {
        dispatcher.setScriptPlayer(interpreter);
        router.applicationActive = [] { return QApplication::activeWindow() != nullptr; };
    }

    // Not owned: it belongs to the X11 desktop, which must outlive the engine.
    platform::Desktop& desktop;
    Dispatcher dispatcher;
    TSendKey SendKey1;
    WindowTrigger trigger;
    ScriptInterpreter interpreter;
    HotkeyRouter router;
    HotkeyBank bank;
    RecordingControl recording;
};

KeyloomApp::KeyloomApp(std::unique_ptr<platform::DesktopSession> session,
                       std::vector<std::string> parameters)
    : m_session(std::move(session)),
      m_parameters(std::move(parameters)),
      m_folder(keyloomFolder()),
      m_catalogue(m_folder + "macros.ini"),
      m_windows(std::make_unique<Windows>()) {
    // Before every pump: what the connection holds already (the socket notifier sees what is
    // unread).
    m_host = std::make_unique<QtHost>(
        [this] { return m_session && m_session->dispatchQueuedEvents(); },
        [this](const std::string& prompt) { return m_windows->frmGetVar->ask(prompt); });
}

// Defined here because the unique_ptr members need Windows and Engine as complete types to delete
// them.
KeyloomApp::~KeyloomApp() = default;

void KeyloomApp::start() {
    // A start with no macro to run is a way to the list window: the copy running already has it.
    if (m_parameters.empty()) {
        m_listWindowRequests = ListWindowRequests::serveUnlessServed(m_folder);
        if (!m_listWindowRequests) {
            endNow();
        }
    }
    QApplication::setApplicationName("Keyloom");
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(new EnterPressesFocusedButton(this));
    QCoreApplication::instance()->installNativeEventFilter(&m_windows->lostWindowWatch);
    watchDesktopConnection();
    platform::Desktop& desktop = m_session->desktop(*m_host);
    setHelpShell(&desktop.shell);
    m_engine = std::make_unique<Engine>(m_catalogue, m_folder, *m_host, desktop, m_state);
    m_hotKeyEditServices = std::make_unique<DesktopHotKeyServices>(
        *m_session, desktop.keyboard, m_engine->bank, m_engine->router, m_catalogue);

    runGuarded([this] { createMacroListWindow(); });
    m_windows->frmWizard.makeWith([this] { return makeAssistant(); });
    m_windows->frmGetVar.makeWith([] { return std::make_unique<TfrmGetVar>(); });
    m_windows->frmHint.makeWith([] { return std::make_unique<TfrmHint>(); });
    m_windows->hints =
        std::make_unique<Hints>(m_catalogue, [this]() -> TfrmHint& { return *m_windows->frmHint; });
    m_windows->hints->onCheckMarkChanged = [this](bool checked) {
        m_windows->Keyloom->setShowHintsChecked(checked);
    };
    createTrayHost();
    runGuarded([this] { watchTypedAbbreviations(); });
    m_windows->frmWait.makeWith([] { return std::make_unique<TfrmWait>(); });
    m_windows->frmRepeat.makeWith([] { return std::make_unique<TfrmRepeat>(); });
    m_windows->frmInputBox.makeWith([] { return std::make_unique<TfrmInputBox>(); });
    m_windows->frmWaitforWindow.makeWith(
        [this] { return std::make_unique<TfrmWaitforWindow>(m_catalogue); });
    m_windows->frmProperties.makeWith([this] {
        auto properties = std::make_unique<TfrmProperties>(*this);
        connect(properties.get(), &TfrmProperties::advancedMacroEditRequested, this,
                [this](const QString& text, const auto& save) {
                    m_windows->frmWizard->editAdvancedMacro(text, save);
                });
        return properties;
    });
    m_windows->frmExecute.makeWith([this] {
        return std::make_unique<TfrmExecute>(
            [this](QWidget* owner) { return m_windows->frmWizard->OpenDialog1(owner); });
    });
    connectRecording();
    runGuarded([this] { showOrHideMacroListWindow(); });
    if (m_listWindowRequests) {
        m_listWindowRequests->serve([this] { runGuarded([this] { openMacroList(true); }); });
    }
}

std::unique_ptr<TfrmWizard> KeyloomApp::makeAssistant() {
    auto wizard = std::make_unique<TfrmWizard>(*this);
    // Dereferencing the five dialogs makes them together with the assistant, as the page takes
    // them by reference.
    wizard->setEditorPage(new ManualKeysPage(
        m_catalogue, *m_windows->hints,
        CommandDialogs{*m_windows->frmWait, *m_windows->frmRepeat, *m_windows->frmInputBox,
                       *m_windows->frmWaitforWindow, *m_windows->frmExecute}));
    placeRecordingPages(*wizard);
    return wizard;
}

// After the command line's macros have started, which do without it: the typing watch opens
// connections of its own, reads the compose table and every slot's abbreviation.
void KeyloomApp::watchTypedAbbreviations() {
    m_abbreviations = std::make_unique<TypedAbbreviations>(
        *m_session, m_catalogue, m_engine->dispatcher, *m_host, m_engine->desktop, m_state);
    m_abbreviations->reload();
}

void KeyloomApp::watchDesktopConnection() {
    // The connection may already hold events in its queue while the socket is quiet, and
    // requests in its buffer: both are handled before the loop sleeps.
    watchConnection(*this, m_session->connectionFd(),
                    [this] { return m_session && m_session->dispatchPendingEvents(); });
}

void KeyloomApp::createMacroListWindow() {
    m_windows->frmMain = std::make_unique<TfrmMain>(*this);
    TfrmMain& frmMain = *m_windows->frmMain;
    // Showing the window never activates it: those who mean it to take the focus activate it.
    // Qt reads this once, as it makes the native window, so it is the same for every showing.
    frmMain.setAttribute(Qt::WA_ShowWithoutActivating);
    connectMacroListWindow(frmMain);
    updateMacroList();
    m_engine->bank.onReloaded = [this] { updateMacroList(); };
    assignMacroHotKeys();
    m_engine->trigger.scanTimer().start(searchInterval(m_catalogue));
    // Another copy's change shows at once: a list out of date would act on the wrong macros.
    m_catalogueWatch = std::make_unique<CatalogueWatch>(
        m_catalogue.path(), [this] { runGuarded([this] { reloadAfterOutsideChange(); }); });
    // Only a copy that starts alone forgets which windows have run their triggers (the lists
    // are shared by every running copy), and clears away what writes cut short left: the
    // copies a shortcut starts beside it do none of that work.
    m_running = std::make_unique<InstanceLock>(m_catalogue.path() + ".running", [this] {
        m_catalogue.removeLeftoverTemporaryFiles();
        resetFoundHandles(m_catalogue);
    });
    if (!m_running->gateProblem().empty()) {
        m_host->reportError(m_running->gateProblem());
    }
}

void KeyloomApp::connectMacroListWindow(TfrmMain& frmMain) {
    connect(&frmMain, &TfrmMain::propertiesRequested, this, [this](int slot) {
        m_windows->frmProperties.remakeIfLost();
        m_windows->frmProperties->showModal(slot);
    });
    connect(&frmMain, &TfrmMain::newMacroRequested, this,
            [this] { m_windows->frmWizard->newMacro(); });
    connect(&frmMain, &TfrmMain::rowsWanted, this,
            [this] { runGuarded([this] { listMacros(); }); });
    connect(&frmMain, &TfrmMain::helpRequested, this, [] { openHelp(HelpPage::kOperation); });
    connect(&frmMain, &TfrmMain::hiddenByHide, this,
            [this] { runGuarded([this] { savePosition(); }); });
    // The close box with the window still visible has its placement to keep.
    connect(&frmMain, &TfrmMain::closing, this, [this] {
        if (m_windows->frmMain->isVisible()) {
            runGuarded([this] { savePosition(); });
        }
        QCoreApplication::quit();
    });
}

void KeyloomApp::createTrayHost() {
    m_windows->Keyloom = std::make_unique<TKeyloom>();
    TKeyloom& tray = *m_windows->Keyloom;
    m_engine->dispatcher.macroStop().onEscapeStopsChanged = [&tray](bool stops) {
        tray.setEscapeStopsMacro(stops);
    };
    connectTrayHost(tray);
    m_host->processPendingEvents();
    tray.setShowHintsChecked(m_windows->hints->checkMark());
    // After the command line's macros have started (as they play, for those that pump events):
    // the icon's drawing loads a plug-in of its own. The windows made before take it as well.
    QTimer::singleShot(0, &tray, [&tray] {
        QApplication::setWindowIcon(programIcon());
        tray.showIcon();
    });
    if (!m_parameters.empty()) {
        runGuarded([this] {
            DoCommandLine(m_parameters, m_catalogue, m_engine->dispatcher, *m_host, m_state);
        });
        tray.PlaybackTimer.start();
    }
    tray.enableOpen();
}

void KeyloomApp::connectTrayHost(TKeyloom& tray) {
    connect(&tray.PlaybackTimer, &QTimer::timeout, this, [this] {
        if (closeCheckPasses(m_state)) {
            QCoreApplication::quit();
        }
    });
    connect(&tray, &TKeyloom::openMacroListRequested, this,
            [this](bool activate) { runGuarded([this, activate] { openMacroList(activate); }); });
    connect(&tray, &TKeyloom::printMacroListRequested, this,
            [this] { runGuarded([this] { m_windows->frmMain->PrintMacroList(); }); });
    connect(&tray, &TKeyloom::showHintsChosen, this,
            [this] { runGuarded([this] { m_windows->hints->toggleFromMenu(); }); });
    // Exit ends the process as soon as the placement is written: the application's own quit
    // would first close every window, running the list window's close handler once more.
    connect(&tray, &TKeyloom::exitRequested, this, [this] {
        if (m_windows->macroListPlaced) {
            runGuarded([this] { savePosition(); });
        }
        endNow();
    });
}

void KeyloomApp::connectRecording() {
    RecordingControl& control = m_engine->recording;
    RecordingWindows& windows = control.windows;
    windows.showHint = [this](const std::string& text) { m_windows->hints->ShowHint(text); };
    windows.hideMainWindow = [this] { hideForRecording(*m_windows->frmMain); };
    windows.showMainWindow = [this] { showAfterRecording(*m_windows->frmMain); };
    windows.hideAssistant = [this] { hideForRecording(*m_windows->frmWizard); };
    windows.showAssistant = [this] { showAfterRecording(*m_windows->frmWizard); };
    windows.hideProperties = [this] { hideForRecording(*m_windows->frmProperties); };
    windows.showProperties = [this] { showAfterRecording(*m_windows->frmProperties); };
    // Only a recording stopped while the assistant exists has a Next to enable.
    windows.enableNext = [this] {
        if (TfrmWizard* wizard = m_windows->frmWizard.ifMade()) {
            wizard->recordingStopped();
        }
    };
    windows.disableNext = [this] {
        if (TfrmWizard* wizard = m_windows->frmWizard.ifMade()) {
            wizard->recordingFailed();
        }
    };
    control.addListener([this, &control] {
        m_windows->Keyloom->setRecording(control.recordingPlace().has_value());
    });
}

void KeyloomApp::placeRecordingPages(TfrmWizard& wizard) {
    RecordingControl& control = m_engine->recording;
    const auto recordingFile = [&wizard] { return wizard.recordingFile(); };
    wizard.setPageWidget(WizardPage::kRecordKeystrokes, new RecordKeysPage(control, recordingFile));
    auto* mousePage = new RecordMousePage(control, recordingFile);
    wizard.setPageWidget(WizardPage::kRecordMouse, mousePage);
    connect(mousePage, &RecordMousePage::speedChosen, &wizard, &TfrmWizard::setHighSpeedChosen);
    connect(&wizard, &TfrmWizard::showing, this, [&wizard, &control] {
        control.assistantShown();
        if (!control.AssistantRecording() && !wizard.flow().editing()) {
            control.newMacroOpened();
        }
    });
    connect(&wizard, &TfrmWizard::closed, this, [&control] { control.assistantClosed(); });
}

void KeyloomApp::openMacroList(bool activate) {
    TfrmMain& frmMain = *m_windows->frmMain;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        if (const auto placement = storedPlacement(m_catalogue, area.width(), area.height())) {
            frmMain.resize(placement->width, placement->height);
            frmMain.move(placement->left, placement->top);
        } else {
            centreOnScreen(frmMain);
        }
    }
    frmMain.showNormal();
    // Without a notification area "Hide" minimizes: the task bar is the way back.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_session->hideFromTaskbar(frmMain.winId());
    }
    m_windows->macroListPlaced = true;
    frmMain.raise();
    if (activate) {
        m_host->processPendingEvents();
        frmMain.activateWindow();
    }
}

// A hidden list is listed again when it is shown or printed: building the rows of a long
// catalogue is most of a start that never shows them.
void KeyloomApp::updateMacroList() {
    m_windows->loadedVersion = m_catalogue.version();
    if (m_windows->frmMain->isVisible()) {
        listMacros();
    }
}

void KeyloomApp::listMacros() {
    const auto version = m_catalogue.version();
    if (m_windows->listedVersion == version) {
        return;
    }
    m_windows->frmMain->showRows(macroListRows(m_catalogue, m_engine->desktop.keyboard));
    m_windows->listedVersion = version;
}

// Most writes (the placement, the hints setting, the triggers' bookkeeping, a file beside the
// catalogue) change no macro: the list and the hotkeys are reloaded only when one has changed.
// Only the rows of a list on screen are compared: a hidden one is listed when it is shown.
void KeyloomApp::reloadAfterOutsideChange() {
    const auto version = m_catalogue.version();
    if (version == m_windows->loadedVersion) {
        return;
    }
    reloadAbbreviations();  // the list does not show them
    const TfrmMain& frmMain = *m_windows->frmMain;
    if (m_engine->bank.holdsStoredHotKeys() &&
        (!frmMain.isVisible() ||
         frmMain.shows(macroListRows(m_catalogue, m_engine->desktop.keyboard)))) {
        m_windows->loadedVersion = version;
        if (frmMain.isVisible()) {
            m_windows->listedVersion = version;
        }
        return;
    }
    reloadFromCatalogue();
}

void KeyloomApp::assignMacroHotKeys() {
    m_engine->bank.AssignMacroHotKeys();
    reloadAbbreviations();
}

void KeyloomApp::reloadAbbreviations() {
    if (m_abbreviations) {
        m_abbreviations->reload();
    }
}

RecordingControl& KeyloomApp::recording() {
    return m_engine->recording;
}

// Asked of the session, which makes the watch at the first question and keeps it: a window may
// be opened while the command line's macros run, before the abbreviations are watched.
bool KeyloomApp::canWatchTyping() const {
    std::string problem;
    return m_session->typingWatch(&problem) != nullptr;
}

const platform::KeyboardLayout& KeyloomApp::keyboardLayout() const {
    return m_engine->desktop.keyboard;
}

HotKeyEditServices& KeyloomApp::hotKeyEditServices() {
    return *m_hotKeyEditServices;
}

void KeyloomApp::slotDeleted(int slot) {
    m_engine->trigger.slotDeleted(slot);
}

void KeyloomApp::Shortcut_Create(TShellFolder folder, int slot) {
    // applicationDirPath() has no trailing slash, so one is added.
    const std::string programFolder = (QCoreApplication::applicationDirPath() + "/").toStdString();
    // Qualified because the member function of the same name hides the free one.
    keyloom::Shortcut_Create(
        folder, slot, m_catalogue,
        ShortcutPlaces{UserEnvironment::ofThisProcess(), programFolder, m_folder});
}

void KeyloomApp::showOrHideMacroListWindow() {
    TfrmMain& frmMain = *m_windows->frmMain;
    // With no notification area there is no icon to open the window from: it shows as on a
    // first start. A run of command-line macros shows nothing: the keys it plays belong to the
    // window the user was in. Its first start is kept for a start without them.
    const bool trayShown = QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_parameters.empty() || (!isFirstRun(m_catalogue) && trayShown)) {
        frmMain.hide();
        return;
    }
    centreOnScreen(frmMain);
    frmMain.show();
    m_host->processPendingEvents();
    frmMain.activateWindow();
    // The task bar is the way back to a window that "Hide" minimizes.
    if (trayShown) {
        m_session->hideFromTaskbar(frmMain.winId());
    }
    m_windows->macroListPlaced = true;
    // Shown first: a catalogue that cannot be written is reported, with the window on screen.
    if (isFirstRun(m_catalogue)) {
        recordFirstRunOver(m_catalogue);
    }
}

void KeyloomApp::savePosition() {
    const TfrmMain& frmMain = *m_windows->frmMain;
    // The order is width, height, top, left, so y comes before x: a 600x400 window at x 50, y 80
    // gives {600, 400, 80, 50}. x() and y() include the window frame, as move() does, so a saved
    // position can be restored unchanged.
    Placement placement{frmMain.width(), frmMain.height(), frmMain.y(), frmMain.x()};
    if (!m_windows->macroListPlaced) {
        // A window not yet placed has coordinates that mean nothing; the marker takes their place,
        // while the size is still saved.
        placement.top = placement.left = Placement::kNeverPlaced;
    }
    SavePosition(m_catalogue, placement);
}

void KeyloomApp::endNow() {
    m_hotKeyEditServices.reset();
    m_abbreviations.reset();
    m_engine.reset();
    m_session.reset();  // gives back every key and button a replay holds
    _exit(0);
}

}  // namespace keyloom::ui
