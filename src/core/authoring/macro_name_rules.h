#pragma once
// What a new macro's name must be: not empty, not another listed macro's name, and able to
// name the macro's files and to pass through a shortcut's command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyloom {

inline constexpr const char* kNotAFileNameMessage =
    "A macro name cannot hold \"/\", a double quote or a control character, nor be \".\" or "
    "\"..\", nor begin and end with a quote.  Please type another name.";

// The message that refuses `typed`, if it is refused. Names are checked as they are stored
// (blanks at both ends removed) and compared ignoring the case of a to z, so " Mail " is taken
// by "mail". A name in a pair of quotes is refused: it would read back without them.
std::optional<std::string> nameRefusal(std::string_view typed,
                                       const std::vector<std::string>& listedNames);

}  // namespace keyloom
