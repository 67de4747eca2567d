#pragma once
// The program: creates the macro list window and the tray host at start and every other window
// when it is first needed, loads the catalogue, runs the macros the command line names and owns
// every way the process ends.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "core/triggers/instance_lock.h"
#include "platform/desktop_session.h"
#include "ui/app/program_services.h"
#include "ui/app/qt_host.h"

namespace keyloom::ui {

class CatalogueWatch;
class TypedAbbreviations;
class ListWindowRequests;
class TfrmMain;
class TfrmWizard;
class TfrmGetVar;
class TKeyloom;
struct Windows;
struct Engine;

class KeyloomApp final : public QObject, public ProgramServices {
    Q_OBJECT
public:
    KeyloomApp(std::unique_ptr<platform::DesktopSession> session,
               std::vector<std::string> parameters);
    ~KeyloomApp() override;

    // The start-up sequence; the caller then runs the event loop.
    void start();
    // Ends the process at once, leaving no key or button pressed.
    [[noreturn]] void endNow();

    Catalogue& catalogue() override { return m_catalogue; }
    const std::string& macroFolder() const override { return m_folder; }
    void updateMacroList() override;
    void assignMacroHotKeys() override;
    void setHotKeysSuspended(bool suspended) override { m_state.HotKeysSuspended = suspended; }
    bool hotKeysSuspended() const override { return m_state.HotKeysSuspended; }
    RecordingControl& recording() override;
    bool canWatchTyping() const override;
    const platform::KeyboardLayout& keyboardLayout() const override;
    HotKeyEditServices& hotKeyEditServices() override;
    void slotDeleted(int slot) override;
    void Shortcut_Create(TShellFolder folder, int slot) override;

private:
    void watchDesktopConnection();
    void watchTypedAbbreviations();
    void reloadAbbreviations();
    void createMacroListWindow();
    // What the list window's buttons open, and its hiding and closing.
    void connectMacroListWindow(TfrmMain& frmMain);
    // The Macro Assistant with its editor page, made when it is first opened.
    std::unique_ptr<TfrmWizard> makeAssistant();
    void createTrayHost();
    // The tray menu's items and the close check of /CLOSE.
    void connectTrayHost(TKeyloom& tray);
    void connectRecording();
    // The recording pages in the assistant, and the recording told of its showing and closing.
    void placeRecordingPages(TfrmWizard& wizard);
    void showOrHideMacroListWindow();
    // The list window's rows brought up to date with the catalogue, shown or not.
    void listMacros();
    void openMacroList(bool activate);
    // The catalogue file has changed on disk, by this copy or another.
    void reloadAfterOutsideChange();
    void savePosition();

    std::unique_ptr<platform::DesktopSession> m_session;
    std::vector<std::string> m_parameters;
    std::string m_folder;
    Catalogue m_catalogue;
    ProgramState m_state;
    std::unique_ptr<QtHost> m_host;
    std::unique_ptr<Windows> m_windows;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<TypedAbbreviations> m_abbreviations;
    std::unique_ptr<HotKeyEditServices> m_hotKeyEditServices;
    std::unique_ptr<InstanceLock> m_running;
    std::unique_ptr<CatalogueWatch> m_catalogueWatch;
    std::unique_ptr<ListWindowRequests> m_listWindowRequests;  // none in command-line runs
};

}  // namespace keyloom::ui
