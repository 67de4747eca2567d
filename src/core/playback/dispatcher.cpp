#include "core/playback/dispatcher.h"

#include <algorithm>

#include "core/catalogue/macro.h"
#include "core/playback/script_file.h"
#include "core/playback/send_key.h"
#include "core/scope_exit.h"

namespace keyloom {

Dispatcher::Dispatcher(Catalogue& catalogue, std::string programDirectory, Host& host,
                       platform::Desktop& desktop, ProgramState& state)
    : m_catalogue(catalogue),
      m_programDirectory(std::move(programDirectory)),
      m_host(host),
      m_desktop(desktop),
      m_state(state),
      m_stop(catalogue, host, desktop.userKeys) {}

void Dispatcher::ProcessHotKey(int slot) {
    const Macro macro = readMacro(*m_catalogue.current(), slot);
    switch (macro.type) {
        case MacroType::kLaunch:
            launch(slot);
            break;
        case MacroType::kRecordedKeys:
        case MacroType::kRecordedMouse:
            playJournal(slot, macro.type);
            break;
        case MacroType::kAdvanced: {
            m_playing.push_back(slot);
            const ScopeExit leave([this] { m_playing.pop_back(); });
            const MacroStop::Run run(m_stop);
            try {
                PlayAdvancedMacroFile(m_programDirectory + macro.fileName);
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
    const LaunchValue value = readMacro(*m_catalogue.current(), slot).launch();
    if (const std::string failure =
            m_desktop.shell.open(value.command, value.parameters, value.folder);
        !failure.empty()) {
        m_host.reportError(failure);
    }
    // Every launch reports its end, also a hand-written value without separators, so that a
    // pending /CLOSE does not wait forever.
    RecordFinished("NoRecord");
}

void Dispatcher::playJournal(int slot, MacroType macroType) {
    const Macro macro = readMacro(*m_catalogue.current(), slot);
    platform::JournalRecorder& recorder = m_desktop.recorder;
    recorder.PlayBackFileName = m_programDirectory + macro.fileName;
    if (macroType == MacroType::kRecordedKeys) {
        recorder.HiSpeedPlayBack = true;  // keystroke recordings always play at high speed
    } else {
        recorder.HiSpeedPlayBack = macro.speed == 2;
    }
    m_state.PlaybackDone = false;
    ++m_replaysPending;
    if (macroType == MacroType::kRecordedMouse) {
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
