#include "core/playback/dispatcher.h"

#include <algorithm>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/macro_files.h"
#include "core/playback/script_file.h"
#include "core/playback/send_key.h"
#include "core/scope_exit.h"

namespace keyloom {

using namespace catalogue_keys;

Dispatcher::Dispatcher(Catalogue& catalogue, std::string programDirectory, Host& host,
                       platform::Desktop& desktop, ProgramState& state)
    : m_catalogue(catalogue),
      m_programDirectory(std::move(programDirectory)),
      m_host(host),
      m_desktop(desktop),
      m_state(state),
      m_stop(catalogue, host, desktop.userKeys) {}

void Dispatcher::ProcessHotKey(int slot) {
    const std::string section = macroSection(slot);
    const ProfileDocument& catalogue = m_catalogue.current();  // one look at the file
    const int type = catalogue.readInteger(section, kType, 0);
    switch (type) {
        case kLaunch:
            launch(slot);
            break;
        case kRecordedKeys:
        case kRecordedMouse:
            playJournal(slot, type);
            break;
        case kAdvanced: {
            // Read before anything else looks at the catalogue, which may load it anew.
            const std::string file = m_programDirectory + catalogue.readString(section, "Filename");
            m_playing.push_back(slot);
            const ScopeExit leave([this] { m_playing.pop_back(); });
            const MacroStop::Run run(m_stop);
            try {
                PlayAdvancedMacroFile(file);
            } catch (const MacroStopped&) {
                // Ended as a normal end is, so that a pending /CLOSE goes ahead; no prefix
                // typed before the stop applies to the next macro's keys. The macros that run
                // this one (by <<RUN:>>, or from an event their run served) stop at their next
                // step: the stop holds until the outermost run has ended. So the stop never
                // passes an event handler on its way.
                TSendKey::resetProcessState();
                RecordFinished("NoRecord");
            }
            break;
        }
        default:
            break;  // no type, or one this program does not know: nothing runs
    }
}

void Dispatcher::launch(int slot) {
    const LaunchValue value =
        splitLaunchValue(m_catalogue.readString(macroSection(slot), "Filename"));
    if (const std::string failure =
            m_desktop.shell.open(value.command, value.parameters, value.folder);
        !failure.empty()) {
        m_host.reportError(failure);
    }
    // Every launch reports its end, also a hand-written value without separators, so that a
    // pending /CLOSE does not wait forever.
    RecordFinished("NoRecord");
}

void Dispatcher::playJournal(int slot, int macroType) {
    const std::string section = macroSection(slot);
    platform::JournalRecorder& recorder = m_desktop.recorder;
    recorder.PlayBackFileName = m_programDirectory + m_catalogue.readString(section, "Filename");
    if (macroType == kRecordedKeys) {
        recorder.HiSpeedPlayBack = true;  // keystroke recordings always play at high speed
    } else {
        recorder.HiSpeedPlayBack = m_catalogue.readInteger(section, kSpeed, 1) == 2;
    }
    m_state.PlaybackDone = false;
    ++m_replaysPending;
    if (macroType == kRecordedMouse) {
        recorder.KeyStrokesOnly = false;
    }
    recorder.StartPlayBack();
}

void Dispatcher::PlayAdvancedMacroFile(const std::string& path) {
    m_state.PlaybackDone = true;
    const std::u32string script = loadScriptFile(path);
    m_state.InputValue.clear();
    if (m_player != nullptr) {
        m_player->SendKeys(script);
    }
    m_stop.check();
    while (!m_state.PlaybackDone && !m_stop.stopped()) {
        m_host.waitAndProcessEvents();
    }
    m_stop.throwIfStopped();
    RecordFinished("NoRecord");
}

bool Dispatcher::isPlaying(int slot) const {
    return std::find(m_playing.begin(), m_playing.end(), slot) != m_playing.end();
}

void Dispatcher::RecordFinished(const std::string& status) {
    m_state.FinishStatus = status;
}

void Dispatcher::replayFinished(bool userCancel) {
    if (userCancel) {
        m_stop.stopByUser();
    }
    if (m_replaysPending > 0 && --m_replaysPending > 0) {
        return;  // a queued replay plays next
    }
    RecordFinished("True");
    m_state.PlaybackDone = true;
}

}  // namespace keyloom
