#include "core/text/text.h"

#include <array>

namespace keyloom::text {
namespace {

template <typename Char>
Char upperChar(Char c) {
    // This also works byte by byte on UTF-8: the bytes of a multi-byte sequence are 0x80 and
    // above, so they are never taken for letters.
    return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
bool isBlank(Char c) {
    // The cast keeps non-ASCII bytes from counting as blanks where char is signed: byte 0xE9 is
    // then -23, which becomes 4294967273 and not a value below 32.
    return static_cast<std::uint32_t>(c) <= 32;
}

template <typename String, typename View>
String trimmed(View s, bool leading) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    // Text made up of blanks alone is used up here, so the loop below has nothing to do and the
    // result is empty.
    while (leading && begin < end && isBlank(s[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(s[end - 1])) {
        --end;
    }
    // When String is a view, the result points into the caller's text and must not outlive it.
    return String(s.substr(begin, end - begin));
}

// Code points 0x80-0x9F of Windows-1252; 0 marks the five undefined bytes (kept as U+FFFD).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For U+20AC the three bytes are 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82
        // AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; returns its length, or 0 when it is invalid.
std::size_t decodeOne(std::string_view s, std::size_t pos, char32_t& out) {
    // Needs pos < s.size(), which the callers' loop conditions ensure.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    std::size_t len = 0;
    // The smallest code point that needs a sequence of this length.
    char32_t min = 0;
    if (b0 < 0x80) {
        out = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        out = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        out = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        out = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // within bounds.
    if (pos + len > s.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        out = (out << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and surrogates. C0 80 decodes to 0, which is
    // below 0x80, so it fails. `out` may have been written by then, so it counts only when the
    // returned length is not 0.
    if (out < min || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) {
        return 0;
    }
    return len;
}

}  // namespace

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) {
        c = upperChar(c);
    }
    return out;
}

std::u32string asciiUpper(std::u32string_view s) {
    std::u32string out(s);
    for (auto& c : out) {
        c = upperChar(c);
    }
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Equal sizes let one index serve both texts in the loop.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) {
            return false;
        }
    }
    return true;
}

// An empty prefix matches any text.
bool startsWithIgnoringAsciiCase(std::u32string_view s, std::u32string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (upperChar(s[i]) != upperChar(prefix[i])) {
            return false;
        }
    }
    return true;
}

std::string trimControl(std::string_view s) {
    return trimmed<std::string>(s, true);
}
std::u32string trimControl(std::u32string_view s) {
    return trimmed<std::u32string>(s, true);
}
std::string_view trimmedView(std::string_view s) {
    return trimmed<std::string_view>(s, true);
}

std::string trimTrailingControl(std::string_view s) {
    return trimmed<std::string>(s, false);
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        const std::size_t len = decodeOne(utf8, pos, c);
        out += len ? c : U'\uFFFD';
        // After an invalid sequence decoding resumes at the very next byte: E2 82 41 gives U+FFFD
        // twice and then "A".
        pos += len ? len : 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        appendUtf8(out, c);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t c = 0;
        const std::size_t len = decodeOne(bytes, pos, c);
        if (len == 0) {
            return false;
        }
        pos += len;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // An estimate, not a limit: byte 0x80 becomes U+20AC, which takes three bytes.
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        char32_t c = b;
        // Outside this range a Windows-1252 byte equals its code point, so 0xE9 is U+00E9; inside
        // it the table decides, and 0x81 becomes U+FFFD.
        if (b >= 0x80 && b < 0xA0) {
            c = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : U'\uFFFD';
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string truncateUtf8(std::string_view utf8, std::size_t maxChars) {
    return std::string(utf8Prefix(utf8, maxChars));
}

std::string_view utf8Prefix(std::string_view utf8, std::size_t maxChars) {
    if (utf8.size() <= maxChars) {
        return utf8;  // no character is shorter than a byte
    }
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < utf8.size() && count < maxChars; ++count) {
        char32_t c = 0;
        const std::size_t len = decodeOne(utf8, pos, c);
        pos += len ? len : 1;
    }
    return utf8.substr(0, pos);
}

}  // namespace keyloom::text
