#pragma once
// Recording and trial playback in the two places that record: the assistant's keystroke and
// mouse-and-keyboard pages (a new macro) and the properties dialog's recording panel (an
// existing one). One recorder serves both, and the stop hotkey Ctrl+Shift+F12 ends a
// recording from wherever it was started. The button states live here; the windows are
// reached through callbacks, and the widgets show what listeners are told has changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/macro_files.h"
#include "core/playback/dispatcher.h"
#include "core/triggers/tep_hotkey.h"
#include "platform/platform.h"

namespace keyloom {

// Shift+Ctrl+F12.
constexpr std::uint16_t kStopRecordingHotKey = 24699;
// Alt+R, the mnemonic of the Stop Recording buttons: it ends a keystroke recording from the
// window that shows the button.
constexpr std::uint16_t kStopButtonMnemonic = 0x8000 | 'R';

// How a Stop Recording button was pressed: its mnemonic's keys are then no part of the
// recording; a click leaves every key typed before it in.
enum class StopPress { kClick, kMnemonic };

// The three recording buttons of one place: enabled or not.
struct RecordButtons {
    bool start = true;  // Start Recording
    bool stop = false;  // Stop Recording
    bool play = false;  // Playback
    bool operator==(const RecordButtons&) const = default;
};

// What recording does to the windows around it. The "show" calls also bring the window to the
// top of the others.
struct RecordingWindows {
    std::function<void(const std::string& text)> showHint;
    std::function<void()> hideMainWindow;
    std::function<void()> showMainWindow;
    std::function<void()> hideAssistant;
    std::function<void()> showAssistant;
    std::function<void()> hideProperties;
    std::function<void()> showProperties;
    std::function<void()> enableNext;   // the assistant's Next
    std::function<void()> disableNext;  // the same, when its recording failed
};

enum class RecordingPlace { kKeystrokePage, kMousePage, kPropertiesPanel };

class RecordingControl final {
public:
    // `folder` is the Keyloom folder with its trailing separator.
    RecordingControl(platform::JournalRecorder& recorder, HotkeyRouter& router,
                     Dispatcher& dispatcher, std::string folder);
    RecordingControl(const RecordingControl&) = delete;
    RecordingControl& operator=(const RecordingControl&) = delete;

    RecordingWindows windows;

    // The assistant: its show and close handlers' parts, and the Start Recording, Stop
    // Recording and Playback of its two recording pages. The recording is written to `file` (a
    // full path) directly.
    void assistantShown();
    void newMacroOpened();
    void assistantClosed();
    bool AssistantRecording() const { return m_assistantRecording; }
    void startKeystrokeRecording(const std::string& file);
    void stopKeystrokeRecording(StopPress press = StopPress::kClick);
    void playKeystrokeRecording();
    void startMouseRecording(const std::string& file);
    void stopMouseRecording();
    void playMouseRecording(bool highSpeed);
    const RecordButtons& keystrokePage() const { return m_keystrokePage; }
    const RecordButtons& mousePage() const { return m_mousePage; }

    // The properties dialog: its show, hide and close handlers' parts for a slot of
    // `macroType` whose "FileName" is `slotFileName`, and the same three of its recording
    // panel. A recording goes to "~temp.dat" until the dialog's OK puts it in the slot's place.
    void propertiesShown(MacroType macroType, const std::string& slotFileName);
    void propertiesHidden();
    void propertiesClosed();
    void startPanelRecording();
    void stopPanelRecording(StopPress press = StopPress::kClick);
    void playPanelRecording(bool highSpeed);
    const RecordButtons& panel() const { return m_panel; }
    bool okCancelEnabled() const { return m_okCancelEnabled; }
    // Whether this desktop can record at all; where it cannot, Start Recording stays disabled.
    bool canRecord() const { return m_recorder.canRecord(); }
    // A recording was made in this opening of the dialog; its OK and Cancel clear it.
    bool NewRecording() const { return m_newRecording; }
    void clearNewRecording();
    std::string temporaryRecording() const { return m_folder + "~temp.dat"; }

    // Ctrl+Shift+F12, the end of every replay, and a recording that failed while it ran.
    void stopHotkeyPressed();
    void replayFinished(bool userCancel);
    void runningRecordingFailed();

    // Where a recording runs now, if one does.
    std::optional<RecordingPlace> recordingPlace() const { return m_recordingPlace; }

    // Called after every change of a button state, of OK and Cancel or of recordingPlace().
    int addListener(std::function<void()> listener);
    void removeListener(int id);

private:
    void startRecording(RecordingPlace place, bool keyStrokesOnly);
    // False when the running recording failed: recordingFailed() has handled it.
    bool stopRecording(StopPress press = StopPress::kClick);
    void recordingFailed(RecordingPlace place);
    void changed();

    platform::JournalRecorder& m_recorder;
    Dispatcher& m_dispatcher;
    std::string m_folder;
    TEPHotKey m_stopHotkey;
    bool m_assistantRecording = false;
    bool m_propertiesMouseRecording = false;
    bool m_propertiesOpen = false;
    MacroType m_editedMacroType = MacroType::kNone;
    std::string m_slotFile;  // the properties dialog's macro file, a full path
    bool m_newRecording = false;
    RecordButtons m_keystrokePage;
    RecordButtons m_mousePage{true, false, true};
    RecordButtons m_panel{true, false, true};
    bool m_okCancelEnabled = true;
    std::optional<RecordingPlace> m_recordingPlace;
    int m_nextListener = 1;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
};

}  // namespace keyloom
