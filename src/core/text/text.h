#pragma once
// Text helpers with the letter-case and blank rules the program uses everywhere: only ASCII
// a-z change case, and "blanks" are the characters of codes 0 to 32.

#include <string>
#include <string_view>

namespace keyloom::text {

std::string asciiUpper(std::string_view s);
std::u32string asciiUpper(std::u32string_view s);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::u32string_view s, std::u32string_view prefix);

// Removes leading and trailing characters of codes 0 to 32.
std::string trimControl(std::string_view s);
std::u32string trimControl(std::u32string_view s);
std::string trimTrailingControl(std::string_view s);

// UTF-8 <-> UTF-32. Invalid sequences decode as U+FFFD.
std::u32string toUtf32(std::string_view utf8);
std::string toUtf8(std::u32string_view s);
bool isValidUtf8(std::string_view bytes);
// Windows-1252 bytes to UTF-8 (the code page scripts written on Windows use).
std::string windows1252ToUtf8(std::string_view bytes);
// Cuts to at most `maxChars` characters without splitting a UTF-8 sequence.
std::string truncateUtf8(std::string_view utf8, std::size_t maxChars);
std::string_view utf8Prefix(std::string_view utf8, std::size_t maxChars);
// The text without its leading and trailing characters of codes 0 to 32, as a view.
std::string_view trimmedView(std::string_view s);

}  // namespace keyloom::text
