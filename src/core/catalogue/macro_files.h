#pragma once
// The launch value of a type-1 macro and the names of the per-macro files.

#include <string>
#include <string_view>

namespace keyloom {

enum MacroType : int { kLaunch = 1, kRecordedKeys = 2, kRecordedMouse = 3, kAdvanced = 4 };

struct LaunchValue {
    std::string command;
    std::string parameters;
    std::string folder;
};

// "command~~parameters~~folder"; a value without "~~" is all command.
LaunchValue splitLaunchValue(std::string_view value);

// The macro's own file: its stored name (storedMacroName) and ".dat" or ".key".
std::string macroFileName(std::string_view macroName, int macroType);

}  // namespace keyloom
