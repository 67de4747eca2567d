#pragma once
// Splits a parameter text into arguments the way a POSIX shell splits words (blanks separate,
// single and double quotes group, backslash escapes), without expanding anything.

#include <string>
#include <string_view>
#include <vector>

namespace keyloom::common {

std::vector<std::string> splitArguments(std::string_view parameters);

}  // namespace keyloom::common
