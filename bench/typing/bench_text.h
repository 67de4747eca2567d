#pragma once
// The benchmark's text and the check of what arrived.

#include <cstddef>
#include <string>

namespace keyloom::bench {

// About `length` characters: letters of both cases, digits, punctuation, blanks, line ends
// (CR LF, as in a script) and now and then a character that a US layout has on no key.
std::u32string makeBenchText(std::size_t length);

struct Comparison {
    std::size_t expected = 0;  // characters
    std::size_t missing = 0;   // expected characters that did not arrive
    std::size_t wrong = 0;     // characters that arrived but were not expected there
};
Comparison compareCharacters(const std::string& expectedUtf8, const std::string& receivedUtf8);

}  // namespace keyloom::bench
