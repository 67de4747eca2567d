/*
 * Builds quoted, escaped ASCII from bytes; UTF-32 text is converted with text::toUtf8 first, so a
 * non-ASCII character shows as its encoded bytes.
 */
#include "support/printable.h"

#include <cstdio>

#include "core/text/text.h"

namespace keyloom::testing {

std::string printable(std::string_view bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        // Where char is signed, byte 0xC3 would otherwise be widened to 0xFFFFFFC3 and print as
        // that.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte > 0x7e) {
            // Backslash, x, two digits and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string printable(std::u32string_view text) {
    return printable(text::toUtf8(std::u32string(text)));
}

std::string printable(char32_t character) {
    char code[12];
    // Pads to four digits but lets longer codes grow: U+0041, U+1F600.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return code;
}

}  // namespace keyloom::testing
