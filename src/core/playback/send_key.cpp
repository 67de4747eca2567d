/*
 * Reads a key string from left to right and hands press and release events to the injector.
 * Prefixes and the names ALT, CTRL and SHIFT in braces send nothing themselves: they set a flag in
 * g_pending, and the next key typed presses those modifiers, is tapped, lets them go and clears
 * the flags. A plain character asks the layout for its key and shift state, while a brace name
 * takes its key from the table. Both end in typeKey, which sends its events through keyEvent.
 */
#include "core/playback/send_key.h"

#include <array>
#include <string>

#include "core/error.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {
namespace {

namespace vk = platform::vk;
namespace shift_state = platform::shift_state;

struct KeyName {
    std::u32string_view name;
    std::uint8_t virtualKey;
};

// Searched in this order; the first equal name wins (so the second SHIFT is never reached).
// clang-format off
constexpr std::array<KeyName, 38> kKeyNames = {{
    {U"CTRL", vk::kControl},
    {U"ALT", vk::kMenu},
    {U"MENU", vk::kMenu},
    {U"SHIFT", vk::kShift},
    {U"SPACE", vk::kSpace},
    {U"F1", vk::kF1},
    {U"F2", vk::kF2},
    {U"F3", vk::kF3},
    {U"F4", vk::kF4},
    {U"F5", vk::kF5},
    {U"F6", vk::kF6},
    {U"F7", vk::kF7},
    {U"F8", vk::kF8},
    {U"F9", vk::kF9},
    {U"F10", vk::kF10},
    {U"F11", vk::kF11},
    {U"F12", vk::kF12},
    {U"INSERT", vk::kInsert},
    {U"DELETE", vk::kDelete},
    {U"DEL", vk::kDelete},
    {U"HOME", vk::kHome},
    {U"END", vk::kEnd},
    {U"PGUP", vk::kPrior},
    {U"PGDN", vk::kNext},
    {U"TAB", vk::kTab},
    {U"ENTER", vk::kReturn},
    {U"BKSP", vk::kBack},
    {U"PRTSC", vk::kSnapshot},
    {U"SHIFT", vk::kShift},
    {U"ESCAPE", vk::kEscape},
    {U"ESC", vk::kEscape},
    {U"UP", vk::kUp},
    {U"DOWN", vk::kDown},
    {U"LEFT", vk::kLeft},
    {U"RIGHT", vk::kRight},
    {U"DN", vk::kDown},
    {U"L", vk::kLeft},
    {U"R", vk::kRight},
}};
// clang-format on

constexpr std::size_t kMaxKeyString = 255;
// One more than the longest name in the table (six characters, as in ESCAPE). A closed
// seven-character name is looked up and ends in "Invalid token"; an eighth character before the
// brace ends in "No Closing brackets".
constexpr std::size_t kMaxKeyName = 7;

// Process-wide: shared by every instance and kept between calls.
bool g_tokensOnly = false;
// Modifiers waiting for the next key. ctrlAlt is set by typeKey alone, for characters the layout
// puts on Ctrl+Alt, and has its own press and release steps.
struct PendingModifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool ctrlAlt = false;
};
PendingModifiers g_pending;

}  // namespace

// Keeps references only, so the layout, injector and host must outlive the sender.
TSendKey::TSendKey(platform::KeyboardLayout& layout, platform::KeyInjector& injector, Host& host)
    : m_layout(layout), m_injector(injector), m_host(host) {}

bool TSendKey::TokensOnly() const {
    return g_tokensOnly;
}

void TSendKey::setTokensOnly(bool tokensOnly) {
    g_tokensOnly = tokensOnly;
}

void TSendKey::resetProcessState() {
    g_tokensOnly = false;
    g_pending = {};
}

int TSendKey::Send(std::u32string_view keys) {
    if (keys.empty()) {
        return -1;
    }
    // Cutting comes before parsing, so a brace that opens within the limit but closes beyond it
    // throws: with "{ENTER}" starting at index 250, the closing brace would be at 256 and is lost.
    keys = keys.substr(0, kMaxKeyString);
    // A lone "{" or "}" is typed as itself; a lone "^", "@" or "~" still only sets its flag unless
    // g_tokensOnly is on.
    const bool single = keys.size() == 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char32_t ch = keys[i];
        if (ch == U'{' && !single) {
            std::u32string name;
            std::size_t j = i + 1;
            while (j < keys.size() && keys[j] != U'}') {
                if (name.size() == kMaxKeyName) {
                    throw Error(UserText::tr("No Closing brackets"));
                }
                name += keys[j++];
            }
            if (j == keys.size()) {
                throw Error(UserText::tr("No Closing brackets"));
            }
            const std::u32string wanted = text::asciiUpper(name);
            const KeyName* match = nullptr;
            for (const auto& entry : kKeyNames) {
                if (entry.name == wanted) {
                    match = &entry;
                    break;
                }
            }
            if (match == nullptr) {
                throw Error(UserText::tr("Invalid token"));
            }
            // Only the capitalised spellings act as modifiers; {alt} presses Alt by itself.
            if (name == U"ALT") {
                g_pending.alt = true;
            } else if (name == U"CTRL") {
                g_pending.ctrl = true;
            } else if (name == U"SHIFT") {
                g_pending.shift = true;
            } else {
                typeKey(match->virtualKey, 0);
            }
            // Leaves i on the closing brace, which the loop's ++i then steps over.
            i = j;
        } else if (ch == U'}' && !single) {
            throw Error(UserText::tr("Invalid token"));
        } else if (ch == U'@' && !g_tokensOnly) {
            g_pending.alt = true;
        } else if (ch == U'^' && !g_tokensOnly) {
            g_pending.ctrl = true;
        } else if (ch == U'~' && !g_tokensOnly) {
            g_pending.shift = true;
        } else {
            typeCharacter(ch);
        }
    }
    m_host.processPendingEvents();
    return 0;
}

// When no key is found, pending modifiers stay set and go to the next key that is typed.
void TSendKey::typeCharacter(char32_t ch) {
    const auto stroke = m_layout.keyForCharacter(ch);
    if (!stroke) {
        return;  // a control character that no key produces (a line feed): skipped
    }
    // A packet stroke stands for no real key, so the character has to travel with the event; other
    // strokes carry 0.
    typeKey(stroke->virtualKey, stroke->shiftState,
            stroke->virtualKey == vk::kPacket ? ch : char32_t{0});
}

// Folds the shift state into g_pending, then presses, taps and releases. With nothing pending, a
// shift state of Shift alone gives Shift down, key down, key up, Shift up; with Ctrl pending, the
// same character gives Ctrl down, key down, key up, Ctrl up.
void TSendKey::typeKey(std::uint8_t virtualKey, std::uint8_t shiftState, char32_t character) {
    switch (shiftState) {
        case shift_state::kCtrl:
            g_pending.ctrl = true;
            break;
        case shift_state::kCtrl | shift_state::kShift:
            g_pending.ctrl = true;
            g_pending.shift = true;
            break;
        case shift_state::kCtrl | shift_state::kAlt:
            g_pending.ctrlAlt = true;
            break;
        case shift_state::kCtrl | shift_state::kAlt | shift_state::kShift:
            g_pending.ctrlAlt = true;
            g_pending.shift = true;
            break;
        default:
            break;  // the Shift bit is handled below; the Alt bit alone is never pressed
    }

    if (g_pending.alt) {
        keyEvent(vk::kMenu, false);
    }
    if (g_pending.ctrl) {
        keyEvent(vk::kControl, false);
    }
    if (g_pending.shift) {
        keyEvent(vk::kShift, false);
    }
    if (g_pending.ctrlAlt) {
        keyEvent(vk::kControl, false);
        keyEvent(vk::kMenu, false);
    }
    // With Ctrl pending the Shift a character needs is dropped: ^A and ^a are both Ctrl+A.
    const bool characterShift =
        g_pending.shift || ((shiftState & shift_state::kShift) != 0 && !g_pending.ctrl);
    if (characterShift) {
        keyEvent(vk::kShift, false);
    }

    keyEvent(virtualKey, false, character);
    keyEvent(virtualKey, true, character);

    if (characterShift) {
        keyEvent(vk::kShift, true);
    }
    // Each flag is cleared only at its own release, since the tests here rely on it to know what
    // was pressed above.
    if (g_pending.shift) {
        keyEvent(vk::kShift, true);
        g_pending.shift = false;
    }
    if (g_pending.ctrl) {
        keyEvent(vk::kControl, true);
        g_pending.ctrl = false;
    }
    if (g_pending.alt) {
        keyEvent(vk::kMenu, true);
        g_pending.alt = false;
    }
    if (g_pending.ctrlAlt) {
        keyEvent(vk::kControl, true);
        keyEvent(vk::kMenu, true);
        g_pending.ctrlAlt = false;
    }
}

platform::KeyEvent makeKeyEvent(const platform::KeyboardLayout& layout, std::uint8_t virtualKey,
                                bool release, char32_t character) {
    platform::KeyEvent event;
    event.virtualKey = virtualKey;
    event.scanCode = layout.scanCode(virtualKey);
    // A scan code of 0x1E leaves the flag off (0x1E & 0xE0 is 0); 0x4B turns it on (0x4B & 0xE0 is
    // 0x40).
    event.extended = (event.scanCode & 0xE0) != 0;
    event.release = release;
    event.character = character;
    return event;
}

void TSendKey::keyEvent(std::uint8_t virtualKey, bool release, char32_t character) {
    m_injector.injectKey(makeKeyEvent(m_layout, virtualKey, release, character));
}

}  // namespace keyloom
