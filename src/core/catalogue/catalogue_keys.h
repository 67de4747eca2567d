#pragma once
// Key names of the macro slots, for the files of core/catalogue alone: every other part reads a
// macro through macro.h and a setting through settings.h.

#include <string>
#include <string_view>

namespace keyloom::catalogue_keys {

constexpr std::string_view kName = "Name";
constexpr std::string_view kType = "Type";
constexpr std::string_view kHotKey = "HotKey";
constexpr std::string_view kFileName = "FileName";
constexpr std::string_view kTrigger = "Trigger";
// Typed anywhere, runs the macro; an older Keyloom ignores the key.
constexpr std::string_view kAbbreviation = "Abbreviation";
constexpr std::string_view kSpeed = "Speed";
constexpr std::string_view kFoundHandle = "FoundHandle";

// Section of slot n: "Macro" and the number in decimal.
inline std::string macroSection(int slot) {
    // No padding and no range check: slot 12 gives "Macro12".
    return "Macro" + std::to_string(slot);
}

}  // namespace keyloom::catalogue_keys
