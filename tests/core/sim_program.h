#pragma once
// The simulated desktop the trigger tests run on: sim windows, shell, journal and hotkeys, a
// keyboard whose held keys the test sets, and a catalogue in a temporary folder with a
// dispatcher over all of it.

#include <set>
#include <string>
#include <vector>

#include "core/app/program_state.h"
#include "core/catalogue/catalogue.h"
#include "core/playback/dispatcher.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_hotkeys.h"
#include "platform/sim/sim_journal.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_windows.h"
#include "support/temp_dir.h"

namespace keyloom::testing {

// Physical key state set by the test; injected keys are kept in order.
class HeldKeys final : public platform::KeyInjector, public platform::KeyboardLayout {
public:
    void injectKey(const platform::KeyEvent& event) override { injected.push_back(event); }
    bool isKeyDown(std::uint8_t virtualKey) const override { return held.contains(virtualKey); }

    std::optional<platform::KeyStroke> keyForCharacter(char32_t) const override {
        return std::nullopt;
    }
    std::uint16_t scanCode(std::uint8_t) const override { return 0; }
    std::string keyName(std::uint16_t) const override { return {}; }

    std::set<std::uint8_t> held;
    std::vector<platform::KeyEvent> injected;
};

struct TriggerDesktop {
    TriggerDesktop();

    // Writes slot n as a launch of `command` (the shell's record tells which slot ran).
    void addLaunch(int n, const std::string& command, int hotKey = 0,
                   const std::string& trigger = {});
    // Writes slot n as an advanced macro whose file "<name>.key" holds `script` (no file when
    // the script is empty).
    void addAdvanced(int n, const std::string& name, const std::string& script, int hotKey = 0,
                     const std::string& trigger = {});
    // The commands the shell was asked to open, in order.
    std::vector<std::string> launched() const;

    TempDir dir;
    Catalogue catalogue;
    sim::SimHost host;
    sim::SimWindows windows;
    sim::SimShell shell;
    sim::SimJournal journal;
    sim::SimHotkeys hotkeys;
    HeldKeys keys;
    platform::Desktop desktop;
    ProgramState state;
    Dispatcher dispatcher;
};

}  // namespace keyloom::testing
