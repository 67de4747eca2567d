#pragma once
// Test parameters as text for the test names ctest lists: one line, printable ASCII only.

#include <string>
#include <string_view>

namespace keyloom::testing {

// `bytes` in double quotes; quotes, backslashes and bytes outside printable ASCII escaped
// (\n, \r, \t, \xNN).
std::string printable(std::string_view bytes);
std::string printable(std::u32string_view text);
// A character as U+XXXX.
std::string printable(char32_t character);

}  // namespace keyloom::testing
