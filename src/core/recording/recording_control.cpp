/*
 * Runs one journal recorder on behalf of the assistant's keystroke page, its mouse page and the
 * properties panel, and keeps the buttons of each in step with it. Starts go through
 * startRecording and stops through stopRecording, while m_recordingPlace names the place whose
 * recording is running and is empty otherwise. A failure at the start, at the stop or in between
 * ends in recordingFailed, which resets that place, so callers simply return. Listeners learn of
 * new button states through changed(), and windows are shown and hidden through callbacks that may
 * be unset.
 */
#include "core/recording/recording_control.h"

#include <algorithm>

#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro_files.h"
#include "core/text/user_text.h"

namespace keyloom {
namespace {

constexpr RecordButtons kRecording{false, true, false};
constexpr RecordButtons kStopped{true, false, true};
// An assistant page without a recording to play.
constexpr RecordButtons kNothingRecorded{true, false, false};

// An unset callback is skipped, since calling an empty std::function throws.
void call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

platform::JournalRecorder::StopKeys stopKeysOf(std::uint16_t hotkey) {
    const DecodedHotkey keys = decodeHotkey(hotkey);
    return {keys.modifiers(), static_cast<std::uint8_t>(keys.virtualKey)};
}

}  // namespace

RecordingControl::RecordingControl(platform::JournalRecorder& recorder, HotkeyRouter& router,
                                   Dispatcher& dispatcher, std::string folder)
    : m_recorder(recorder),
      m_dispatcher(dispatcher),
      m_folder(std::move(folder)),
      m_stopHotkey(router) {
    // Off until assistantShown or propertiesShown turns it on. The callbacks below capture this,
    // so the recorder must not fire them once this object is gone.
    m_stopHotkey.setEnabled(false);
    m_stopHotkey.setHotKey(kStopRecordingHotKey);
    m_stopHotkey.OnHotKey = [this](TEPHotKey&) { stopHotkeyPressed(); };
    m_recorder.StopCombinations = {stopKeysOf(kStopRecordingHotKey)};
    m_recorder.OnFinished = [this](bool userCancel) { replayFinished(userCancel); };
    m_recorder.OnRecordingFailed = [this] { runningRecordingFailed(); };
}

void RecordingControl::assistantShown() {
    m_stopHotkey.setEnabled(true);
}

void RecordingControl::newMacroOpened() {
    m_keystrokePage.play = false;
    m_mousePage.play = false;
    changed();
}

void RecordingControl::assistantClosed() {
    // A keystroke recording that went on behind a closed window would take in whatever the
    // user types next, passwords included.
    if (const auto place = m_recordingPlace;
        place == RecordingPlace::kKeystrokePage || place == RecordingPlace::kMousePage) {
        // On failure recordingFailed has already set the page's buttons, so kStopped, which would
        // offer playback, is not applied.
        if (stopRecording()) {
            (place == RecordingPlace::kMousePage ? m_mousePage : m_keystrokePage) = kStopped;
        }
    }
    m_assistantRecording = false;
    m_stopHotkey.setEnabled(false);
    changed();
}

void RecordingControl::startKeystrokeRecording(const std::string& file) {
    if (windows.showHint) {
        windows.showHint(UserText::tr(
            "When you close this box, Keyloom will start to record all of the keys that you "
            "press.  You do not need to use the space at the bottom to record your keystrokes - it "
            "is only there if you need it.  You may open the program that you intend this macro to "
            "be run within and begin typing in it.  When you are finished, simply use your maouse "
            "to click the Stop Recording button in Keyloom."));
    }
    m_assistantRecording = true;
    m_keystrokePage.start = false;
    m_keystrokePage.stop = true;
    m_recorder.RecordFileName = file;
    startRecording(RecordingPlace::kKeystrokePage, true);
}

void RecordingControl::stopKeystrokeRecording(StopPress press) {
    if (!stopRecording(press)) {
        return;
    }
    call(windows.enableNext);
    m_keystrokePage = kStopped;
    changed();
}

void RecordingControl::playKeystrokeRecording() {
    // Play stays off until replayFinished turns it on again.
    m_keystrokePage.play = false;
    changed();
    m_recorder.HiSpeedPlayBack = true;
    m_recorder.PlayBackFileName = m_recorder.RecordFileName;
    m_recorder.StartPlayBack();
}

void RecordingControl::startMouseRecording(const std::string& file) {
    if (windows.showHint) {
        windows.showHint(UserText::tr(
            "When you close this box, Keyloom will disappear and start recording all of your "
            "keyboard and mouse actions.  To end recording type Shift+Ctrl+F12."));
    }
    m_mousePage.start = false;
    m_mousePage.stop = true;
    m_recorder.RecordFileName = file;
    m_assistantRecording = true;
    // The windows go before the recording starts; if the start fails, recordingFailed brings them
    // back.
    call(windows.hideMainWindow);
    call(windows.hideAssistant);
    startRecording(RecordingPlace::kMousePage, false);
}

void RecordingControl::stopMouseRecording() {
    if (!stopRecording()) {
        return;
    }
    call(windows.enableNext);
    m_mousePage = kStopped;
    changed();
    call(windows.showMainWindow);
    call(windows.showAssistant);
    m_assistantRecording = false;
}

void RecordingControl::playMouseRecording(bool highSpeed) {
    m_mousePage.play = false;
    changed();
    m_recorder.PlayBackFileName = m_recorder.RecordFileName;
    m_recorder.HiSpeedPlayBack = highSpeed;
    m_recorder.StartPlayBack();
}

void RecordingControl::propertiesShown(MacroType macroType, const std::string& slotFileName) {
    m_propertiesOpen = true;
    m_stopHotkey.setEnabled(true);
    if (isKnownType(macroType)) {
        m_editedMacroType = macroType;
    }
    if (isRecorded(macroType)) {
        // The saved recording is played from the slot file while a new one goes to the temporary
        // file, so a failed or cancelled take leaves the saved one as it was.
        m_slotFile = m_folder + slotFileName;
        m_recorder.PlayBackFileName = m_slotFile;
        m_recorder.RecordFileName = temporaryRecording();
        m_recorder.HiSpeedPlayBack = macroType == MacroType::kRecordedKeys;
        m_recorder.KeyStrokesOnly = macroType == MacroType::kRecordedKeys;
    }
}

void RecordingControl::propertiesHidden() {
    // While a mouse recording has the dialog hidden, the hotkey must stay on to end it.
    if (!m_propertiesMouseRecording) {
        m_stopHotkey.setEnabled(false);
    }
}

// The place is tested first, so closing the dialog does not stop a recording that belongs to the
// assistant.
void RecordingControl::propertiesClosed() {
    // Its file is not committed: the dialog's Cancel has run.
    if (m_recordingPlace == RecordingPlace::kPropertiesPanel && stopRecording()) {
        m_panel = kStopped;
        m_okCancelEnabled = true;
    }
    m_propertiesOpen = false;
    m_stopHotkey.setEnabled(false);
    changed();
}

void RecordingControl::startPanelRecording() {
    m_newRecording = true;
    m_panel = kRecording;
    m_okCancelEnabled = false;
    if (m_editedMacroType == MacroType::kRecordedMouse) {
        // Must be set before hideProperties, or propertiesHidden could switch off the stop hotkey.
        m_propertiesMouseRecording = true;
        call(windows.hideMainWindow);
        call(windows.hideProperties);
    }
    startRecording(RecordingPlace::kPropertiesPanel, m_recorder.KeyStrokesOnly);
}

void RecordingControl::stopPanelRecording(StopPress press) {
    if (!stopRecording(press)) {
        return;
    }
    m_okCancelEnabled = true;
    m_panel = kStopped;
    changed();
    call(windows.showMainWindow);
    call(windows.showProperties);
}

void RecordingControl::playPanelRecording(bool highSpeed) {
    // Once a new take has been started, playback reads the temporary file instead of the slot
    // file.
    if (m_newRecording) {
        m_recorder.PlayBackFileName = temporaryRecording();
    }
    // The speed choice counts for mouse macros only; keystroke macros keep the high speed set by
    // propertiesShown.
    if (m_editedMacroType == MacroType::kRecordedMouse) {
        m_recorder.HiSpeedPlayBack = highSpeed;
    }
    m_recorder.StartPlayBack();
}

void RecordingControl::clearNewRecording() {
    m_newRecording = false;
}

void RecordingControl::stopHotkeyPressed() {
    // Read first, since stopRecording empties m_recordingPlace.
    const std::optional<RecordingPlace> place = m_recordingPlace;
    if (!stopRecording()) {
        return;
    }
    call(windows.enableNext);
    m_mousePage = kStopped;
    if (place == RecordingPlace::kKeystrokePage) {
        m_keystrokePage = kStopped;
    }
    if (m_assistantRecording) {
        changed();
        call(windows.showMainWindow);
        call(windows.showAssistant);
        return;
    }
    // Only a properties dialog that is open comes back: the keys pressed with no recording
    // running and the assistant alone open do not pop it up.
    if (m_propertiesOpen) {
        m_panel = kStopped;
        m_okCancelEnabled = true;
        changed();
        call(windows.showMainWindow);
        call(windows.showProperties);
        return;
    }
    changed();
}

void RecordingControl::runningRecordingFailed() {
    // Emptied before the reset, so a second report for the same recording does nothing.
    if (const auto place = std::exchange(m_recordingPlace, std::nullopt)) {
        recordingFailed(*place);
    }
}

void RecordingControl::replayFinished(bool userCancel) {
    m_keystrokePage.play = true;
    m_mousePage.play = true;
    changed();
    m_dispatcher.replayFinished(userCancel);
}

int RecordingControl::addListener(std::function<void()> listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    // With m_nextListener at 4, the entry above is stored under 4, 4 is returned and the counter
    // moves to 5, so a removed id is not given out again.
    return m_nextListener++;
}

void RecordingControl::removeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void RecordingControl::startRecording(RecordingPlace place, bool keyStrokesOnly) {
    m_recorder.KeyStrokesOnly = keyStrokesOnly;
    // A keystroke recording leaves its window showing, and with it the Stop button.
    m_recorder.StopCombinations = {stopKeysOf(kStopRecordingHotKey)};
    // The list above is built anew for each recording because stopRecording may have erased Alt+R
    // from it.
    if (keyStrokesOnly) {
        m_recorder.StopCombinations.push_back(stopKeysOf(kStopButtonMnemonic));
    }
    if (!m_recorder.StartRecording()) {
        recordingFailed(place);
        return;
    }
    // Set only after a successful start; a failed one hands its place to recordingFailed directly.
    m_recordingPlace = place;
    changed();
}

// Returns false only when StopRecording fails with a place set, and then recordingFailed has
// already run. The place is emptied before StopRecording, so if the recorder also reports the
// failure through OnRecordingFailed, runningRecordingFailed finds no place and the reset happens
// once. With no place set, the recorder is still told to stop, but its answer is ignored.
bool RecordingControl::stopRecording(StopPress press) {
    const std::optional<RecordingPlace> place = std::exchange(m_recordingPlace, std::nullopt);
    // Alt+R that did not press Stop went to another window: it stays in the recording.
    if (press != StopPress::kMnemonic) {
        // Has to come before StopRecording, which would otherwise still find the combination in
        // the list.
        std::erase(m_recorder.StopCombinations, stopKeysOf(kStopButtonMnemonic));
    }
    if (m_recorder.StopRecording() || !place) {
        return true;
    }
    recordingFailed(*place);
    return false;
}

// The recorder has said why and removed the file: the place goes back to how it was before
// the Start, without a recording for Playback, Next or the dialog's OK to take.
void RecordingControl::recordingFailed(RecordingPlace place) {
    switch (place) {
        case RecordingPlace::kKeystrokePage:
            m_keystrokePage = kNothingRecorded;
            call(windows.disableNext);
            changed();
            return;
        case RecordingPlace::kMousePage:
            m_mousePage = kNothingRecorded;
            call(windows.disableNext);
            changed();
            call(windows.showMainWindow);
            call(windows.showAssistant);
            m_assistantRecording = false;
            return;
        case RecordingPlace::kPropertiesPanel:
            // The failed take is gone, so playback goes back to the slot file; the panel gets
            // kStopped, unlike the pages, because the saved recording can still be played.
            m_newRecording = false;
            m_recorder.PlayBackFileName = m_slotFile;
            m_panel = kStopped;
            m_okCancelEnabled = true;
            changed();
            if (m_editedMacroType == MacroType::kRecordedMouse) {
                call(windows.showMainWindow);
                call(windows.showProperties);
            }
            return;
    }
}

void RecordingControl::changed() {
    // A listener may remove itself or another: call the ones there are now.
    const auto listeners = m_listeners;
    // A listener removed during the round is still called from the copy, so what it uses must live
    // until the round ends; one added during the round is first called by the next changed().
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

}  // namespace keyloom
