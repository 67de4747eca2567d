#pragma once
// Section and key names of the catalogue, and its defaults.

#include <string>
#include <string_view>

namespace keyloom::catalogue_keys {

constexpr std::string_view kMain = "Main";
constexpr std::string_view kPosition = "Position";

constexpr std::string_view kEntries = "Entries";
constexpr std::string_view kFirstRun = "FirstRun";
constexpr std::string_view kSearchInterval = "SearchInterval";
constexpr std::string_view kShowHints = "Show Hints";
constexpr std::string_view kWaitForSeparator = "WaitForSeparator";

constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";
constexpr std::string_view kTop = "Top";
constexpr std::string_view kLeft = "Left";

constexpr std::string_view kName = "Name";
constexpr std::string_view kType = "Type";
constexpr std::string_view kHotKey = "HotKey";
constexpr std::string_view kFileName = "FileName";
constexpr std::string_view kTrigger = "Trigger";
// Typed anywhere, runs the macro; an older Keyloom ignores the key.
constexpr std::string_view kAbbreviation = "Abbreviation";
constexpr std::string_view kSpeed = "Speed";
constexpr std::string_view kFoundHandle = "FoundHandle";

constexpr int kDefaultSearchInterval = 1000;
constexpr std::string_view kDefaultWaitForSeparator = "~~";

// Section of slot n: "Macro" and the number in decimal.
inline std::string macroSection(int slot) {
    return "Macro" + std::to_string(slot);
}

}  // namespace keyloom::catalogue_keys
