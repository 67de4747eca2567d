#pragma once
// The macro types, the launch value of a launch macro and the names of the per-macro files.

#include <cstdint>
#include <string>
#include <string_view>

namespace keyloom {

// The numbers are the Type key's values; kNone for a slot without one. Another number read
// from the file is kept as it stands: it is a type no window shows and nothing plays.
enum class MacroType : std::int32_t {
    kNone = 0,
    kLaunch = 1,
    kRecordedKeys = 2,
    kRecordedMouse = 3,
    kAdvanced = 4,
};

// One of the four types the program makes.
bool isKnownType(MacroType type);
// Keystrokes, or mouse and keyboard: a journal the recorder made.
bool isRecorded(MacroType type);
// A file of its own in the Keyloom folder: a recording or an advanced macro's text.
bool hasOwnFile(MacroType type);

struct LaunchValue {
    std::string command;
    std::string parameters;
    std::string folder;
};

// "command~~parameters~~folder"; a value without "~~" is all command.
LaunchValue splitLaunchValue(std::string_view value);
std::string joinLaunchValue(const LaunchValue& launch);

// The macro's own file: its stored name (storedMacroName) and ".dat" or ".key".
std::string macroFileName(std::string_view macroName, MacroType macroType);

}  // namespace keyloom
