#pragma once
// The whole simulated desktop for unit tests of the core.

#include "platform/platform.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_hotkeys.h"
#include "platform/sim/sim_journal.h"
#include "platform/sim/sim_keyboard.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_user_keys.h"
#include "platform/sim/sim_windows.h"

namespace keyloom::sim {

struct SimDesktop {
    explicit SimDesktop(SimHost& host) : hotkeys(host), journal(host), userKeys(host) {
        keyboard.onPhysicalKeyUp = [this] { hotkeys.keyReleased(); };
        userKeys.onEscapePressed = [this] { journal.cancelByUser(); };
    }
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    SimKeyboard keyboard;
    SimHotkeys hotkeys;
    SimWindows windows;
    SimShell shell;
    SimJournal journal;
    SimUserKeys userKeys;
    platform::Desktop desktop{keyboard, keyboard, hotkeys, windows, shell, journal, &userKeys};
};

}  // namespace keyloom::sim
