#pragma once
// The command texts the command dialogs write, from their fields as the user left them. The
// count fields (up to three digits) come as displayed, blanks as spaces; their blanks around
// the digits are removed here.

#include <string>
#include <string_view>
#include <variant>

#include "core/text/user_text.h"

namespace keyloom::authoring {

enum class Unit { kSeconds, kMinutes };

// "<<SECS" or "<<MINS", the count, ">>".
std::string waitCommand(std::string_view timeField, Unit unit);
// "<<REP", the count, ">>".
std::string repeatCommand(std::string_view countField);
// "<<INPUT:", the title without its surrounding blanks, ">>".
std::string inputBoxCommand(std::string_view titleField);
// "<<EXECUTE:" and the three fields exactly as typed, joined by "~~", then ">>".
std::string executeCommand(std::string_view commandLine, std::string_view parameters,
                           std::string_view startIn);

// What the wait-for-window dialog refuses, in the order it checks.
enum class WaitForWindowField { kTitle, kTime };
struct WaitForWindowRefusal {
    WaitForWindowField field;  // the field that takes the focus
    std::string_view message;
};
inline constexpr std::string_view kNoWindowTitle =
    UserText::noop("Please specify the title of the window that you would like to look for.");
inline constexpr std::string_view kNoWaitTime =
    UserText::noop("Please specify a length of time to wait before timing out.");

// "<<LOOKFOR:", the title without its surrounding blanks, the separator, "SECS:" or "MINS:",
// the count, ">>"; or why not. A title of blanks only is not empty.
std::variant<std::string, WaitForWindowRefusal> waitForWindowCommand(std::string_view titleField,
                                                                     std::string_view timeField,
                                                                     Unit unit,
                                                                     std::string_view separator);

}  // namespace keyloom::authoring
