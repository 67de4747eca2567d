/*
 * Turns a list of key events into one line of text that a test can compare as a whole. Each event
 * becomes "+" for a press or "-" for a release, followed by the key, with a space between events.
 * The key is looked up in a table of names first, then tried as a digit or letter, a function key
 * and a character packet; whatever is left is written as a number.
 */
#include "core/key_events.h"

#include <cstdio>
#include <map>

#include "core/text/text.h"

namespace keyloom::test {

std::string describeKeyEvents(const std::vector<platform::KeyEvent>& events) {
    namespace vk = platform::vk;
    static const std::map<std::uint8_t, std::string> kNames = {
        {vk::kShift, "Shift"},
        {vk::kControl, "Ctrl"},
        {vk::kMenu, "Alt"},
        {vk::kReturn, "Enter"},
        {vk::kTab, "Tab"},
        {vk::kBack, "Bksp"},
        {vk::kEscape, "Esc"},
        {vk::kSpace, "Space"},
        {vk::kPrior, "PgUp"},
        {vk::kNext, "PgDn"},
        {vk::kEnd, "End"},
        {vk::kHome, "Home"},
        {vk::kLeft, "Left"},
        {vk::kUp, "Up"},
        {vk::kRight, "Right"},
        {vk::kDown, "Down"},
        {vk::kSnapshot, "PrtSc"},
        {vk::kInsert, "Ins"},
        {vk::kDelete, "Del"},
        {0xBA, ";"},
        {0xBB, "="},
        {0xBC, ","},
        {0xBD, "-"},
        {0xBE, "."},
        {0xBF, "/"},
        {0xC0, "`"},
        {0xDB, "["},
        {0xDC, "\\"},
        {0xDD, "]"},
        {0xDE, "'"},
    };
    std::string out;
    for (const auto& event : events) {
        out += out.empty() ? "" : " ";
        out += event.release ? '-' : '+';
        const std::uint8_t key = event.virtualKey;
        if (const auto it = kNames.find(key); it != kNames.end()) {
            out += it->second;
        } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
            // The codes of these keys equal their ASCII characters, so a cast is enough.
            out += static_cast<char>(key);
        } else if (key >= 0x70 && key <= 0x7B) {
            // For example, 0x74 - 0x70 + 1 gives "F5".
            out += "F" + std::to_string(key - 0x70 + 1);
        } else if (key == vk::kPacket) {
            out += "Pk(" + text::toUtf8(std::u32string(1, event.character)) + ")";
        } else {
            char hex[8];
            // Two hex digits at least, so 0x07 comes out as "07".
            std::snprintf(hex, sizeof hex, "%02X", key);
            out += hex;
        }
    }
    return out;
}

}  // namespace keyloom::test
