#pragma once
// The program's core on the simulated desktop: a catalogue in a temporary folder, a simulated
// host and desktop (windows, shell, journal, hotkeys, a keyboard whose physical keys the test
// sets), the program state and a dispatcher over all of it.

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_host.h"
#include "support/temp_dir.h"

namespace keyloom::testing {

struct SimProgram {
    // Writes slot n with these fields, raising the entry count to n when it is below.
    void addSlot(int n, const std::string& name, MacroType type, const std::string& fileName,
                 int hotKey, const std::string& trigger);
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
    sim::SimHost host;
    sim::SimDesktop sim{host};
    Catalogue catalogue{dir.file("macros.ini")};
    ProgramState state;
    Dispatcher dispatcher{catalogue, dir.path().string() + "/", host, sim.desktop, state};
};

}  // namespace keyloom::testing
