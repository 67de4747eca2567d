#pragma once
// Runs a catalogue slot by its kind: a launch through the shell, a recorded macro through the
// journal recorder, an advanced macro through the script interpreter.

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_files.h"
#include "core/host.h"
#include "core/playback/macro_stop.h"
#include "core/playback/program_state.h"
#include "platform/platform.h"

namespace keyloom {

// Plays the text of an advanced macro to its end (the script interpreter).
class ScriptPlayer {
public:
    virtual ~ScriptPlayer() = default;
    virtual void SendKeys(const std::u32string& script) = 0;
};

class Dispatcher {
public:
    // `programDirectory` is the Keyloom folder with its trailing separator.
    Dispatcher(Catalogue& catalogue, std::string programDirectory, Host& host,
               platform::Desktop& desktop, ProgramState& state);

    void setScriptPlayer(ScriptPlayer& player) { m_player = &player; }

    // Runs slot N. Returns once a launch is handed over or a replay has started, and only
    // after an advanced macro (and every replay it started) has finished or the user's Esc has
    // stopped it.
    void ProcessHotKey(int slot);
    // Plays a ".key" file to its end; throws Error "Cannot open file <path>".
    void PlayAdvancedMacroFile(const std::string& path);
    void RecordFinished(const std::string& status);
    // Whether slot N is an advanced macro playing now, on its own or run by another.
    bool isPlaying(int slot) const;
    // The journal recorder's end event, once per replay started; a replay the user cancelled
    // with Esc stops the advanced macros that run, as the Esc would.
    void replayFinished(bool userCancel);
    // The user's Esc stopping the advanced macros that run.
    MacroStop& macroStop() { return m_stop; }

private:
    void launch(int slot);
    void playJournal(int slot, MacroType macroType);

    Catalogue& m_catalogue;
    std::string m_programDirectory;
    Host& m_host;
    platform::Desktop& m_desktop;
    ProgramState& m_state;
    ScriptPlayer* m_player = nullptr;
    MacroStop m_stop;
    std::vector<int> m_playing;  // advanced macros playing, outermost first
    // Replays started and not yet ended: the recorder queues a replay started while another
    // plays, so the first end is not the end of the last one asked for.
    int m_replaysPending = 0;
};

}  // namespace keyloom
