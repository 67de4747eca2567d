#pragma once
// The process-wide flags and texts that several subsystems share.

#include <string>

namespace keyloom {

struct ProgramState {
    bool PlaybackDone = true;       // no journal replay is running
    std::string FinishStatus;       // last finish report: "True" or "NoRecord"
    std::string InputValue;         // text of the last run-time input box (UTF-8)
    bool CloseRequested = false;    // a /CLOSE parameter was seen
    bool HotKeysSuspended = false;  // the hotkey bank ignores presses
    bool HotKeyBusy = false;        // a hotkey press is being handled
};

}  // namespace keyloom
