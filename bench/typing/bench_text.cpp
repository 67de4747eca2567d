/*
 * Builds the text the typing benchmark sends and scores what came back against it. The score works
 * on UTF-32 code points, so a multi-byte character counts once. It rests on the longest common
 * subsequence, so one lost character does not turn all later ones into errors.
 */
#include "bench_text.h"

#include <algorithm>
#include <random>
#include <vector>

#include "core/text/text.h"

namespace keyloom::bench {

std::u32string makeBenchText(std::size_t length) {
    const std::u32string letters = U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::u32string digits = U"0123456789";
    // "<" is left out: "<<" would start a script command.
    const std::u32string punctuation = U"!\"#$%&'()*+,-./:;=>?@[\\]^_`{|}~";
    const std::u32string foreign = U"\u00e9\u20ac\u00fc\u2192\u4e2d";
    // The fixed seed repeats the same text on every run, which keeps results comparable.
    std::mt19937 random(20261218);
    std::u32string text;
    std::size_t foreignIndex = 0;
    while (text.size() < length) {
        const unsigned roll = random() % 100;
        // The first line gets 59 characters; CR LF then makes the size 61, so later lines get 58.
        if (text.size() % 60 == 59) {
            text += U"\r\n";
        } else if (roll < 60) {
            text += letters[random() % letters.size()];
        } else if (roll < 70) {
            text += digits[random() % digits.size()];
        } else if (roll < 82) {
            text += punctuation[random() % punctuation.size()];
        } else if (roll < 99) {
            text += U' ';
        } else {
            text += foreign[foreignIndex++ % foreign.size()];
        }
    }
    return text;
}

Comparison compareCharacters(const std::string& expectedUtf8, const std::string& receivedUtf8) {
    const std::u32string expected = text::toUtf32(expectedUtf8);
    const std::u32string received = text::toUtf32(receivedUtf8);
    // Longest common subsequence, one row at a time.
    std::vector<std::size_t> row(received.size() + 1, 0);
    for (char32_t want : expected) {
        std::size_t diagonal = 0;
        for (std::size_t j = 1; j <= received.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = want == received[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    // Expected "abc" and received "axc" share "ac": common is 2, missing 1 and wrong 1.
    const std::size_t common = row.back();
    return Comparison{expected.size(), expected.size() - common, received.size() - common};
}

}  // namespace keyloom::bench
