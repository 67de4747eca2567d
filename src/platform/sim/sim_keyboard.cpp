/*
 * Maps characters to key strokes and keys to scan codes on a US layout, and turns injected key
 * events back into readable text. The constructor fills both maps from the tables below, and
 * mapCharacter can add to or replace the character entries. injectKey logs an event and tracks
 * which injected keys are down; a press of a non-modifier goes on to typeKey, which reads the held
 * modifiers from that set and searches the character map backwards. Keys held physically live in a
 * separate set, so injected events do not change what isKeyDown reports.
 */
#include "platform/sim/sim_keyboard.h"

#include <cstdio>

#include "core/text/text.h"

namespace keyloom::sim {
namespace {

namespace vk = platform::vk;
namespace shift_state = platform::shift_state;

struct PunctuationKey {
    char plain;
    char shifted;
    std::uint8_t virtualKey;
    std::uint16_t scanCode;
};

// The US layout's punctuation keys with their Windows virtual keys and set-1 scan codes.
constexpr PunctuationKey kPunctuation[] = {
    {';', ':', 0xBA, 0x27}, {'=', '+', 0xBB, 0x0D},  {',', '<', 0xBC, 0x33},
    {'-', '_', 0xBD, 0x0C}, {'.', '>', 0xBE, 0x34},  {'/', '?', 0xBF, 0x35},
    {'`', '~', 0xC0, 0x29}, {'[', '{', 0xDB, 0x1A},  {'\\', '|', 0xDC, 0x2B},
    {']', '}', 0xDD, 0x1B}, {'\'', '"', 0xDE, 0x28},
};

// Three rows in one string, parted by '\0'; the literal's own terminator ends the last row.
constexpr char kLetterRows[] = "QWERTYUIOP\0ASDFGHJKL\0ZXCVBNM";
// Scan codes rise by one along a row, so its first code is enough: Q is 0x10, W 0x11, and P, the
// tenth, 0x19.
constexpr std::uint16_t kLetterRowStart[] = {0x10, 0x1E, 0x2C};
// Indexed by the digit itself: ')' at 0 belongs to the 0 key, '!' at 1 to the 1 key.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct NamedKey {
    std::uint8_t virtualKey;
    std::uint16_t scanCode;
    const char* name;   // the layout's key name
    const char* label;  // in typed text
};

constexpr NamedKey kNamedKeys[] = {
    {vk::kEscape, 0x01, "Esc", "{ESC}"},
    {vk::kBack, 0x0E, "Backspace", "{BKSP}"},
    {vk::kTab, 0x0F, "Tab", "{TAB}"},
    {vk::kReturn, 0x1C, "Enter", "{ENTER}"},
    {vk::kControl, 0x1D, "Ctrl", "{CTRL}"},
    {vk::kShift, 0x2A, "Shift", "{SHIFT}"},
    {vk::kMenu, 0x38, "Alt", "{ALT}"},
    {vk::kSpace, 0x39, "Space", " "},
    {0x70, 0x3B, "F1", "{F1}"},
    {0x71, 0x3C, "F2", "{F2}"},
    {0x72, 0x3D, "F3", "{F3}"},
    {0x73, 0x3E, "F4", "{F4}"},
    {0x74, 0x3F, "F5", "{F5}"},
    {0x75, 0x40, "F6", "{F6}"},
    {0x76, 0x41, "F7", "{F7}"},
    {0x77, 0x42, "F8", "{F8}"},
    {0x78, 0x43, "F9", "{F9}"},
    {0x79, 0x44, "F10", "{F10}"},
    {0x7A, 0x57, "F11", "{F11}"},
    {0x7B, 0x58, "F12", "{F12}"},
    {vk::kHome, 0x47, "Home", "{HOME}"},
    {vk::kUp, 0x48, "Up", "{UP}"},
    {vk::kPrior, 0x49, "Page Up", "{PGUP}"},
    {vk::kLeft, 0x4B, "Left", "{LEFT}"},
    {vk::kRight, 0x4D, "Right", "{RIGHT}"},
    {vk::kEnd, 0x4F, "End", "{END}"},
    {vk::kDown, 0x50, "Down", "{DOWN}"},
    {vk::kNext, 0x51, "Page Down", "{PGDN}"},
    {vk::kInsert, 0x52, "Insert", "{INSERT}"},
    {vk::kDelete, 0x53, "Delete", "{DELETE}"},
    {vk::kSnapshot, 0x54, "Prnt Scrn", "{PRTSC}"},
};

// Returns a pointer into the static table, or nullptr for letters, digits, punctuation and unknown
// keys.
const NamedKey* namedKey(std::uint8_t virtualKey) {
    for (const auto& key : kNamedKeys) {
        if (key.virtualKey == virtualKey) {
            return &key;
        }
    }
    return nullptr;
}

bool isModifier(std::uint8_t virtualKey) {
    return virtualKey == vk::kShift || virtualKey == vk::kControl || virtualKey == vk::kMenu;
}

}  // namespace

SimKeyboard::SimKeyboard() {
    // The inner loop stops on a row's '\0' and the outer ++pos steps over it: after P at 9 it
    // stops at 10, and the next row begins with A at 11.
    for (int row = 0, pos = 0; row < 3; ++row, ++pos) {
        for (std::uint16_t scan = kLetterRowStart[row]; kLetterRows[pos] != '\0'; ++pos, ++scan) {
            const char upper = kLetterRows[pos];
            // A letter's virtual key is its capital's ASCII code, as a digit's is the digit's own
            // code.
            const auto key = static_cast<std::uint8_t>(upper);
            m_characters[static_cast<char32_t>(upper - 'A' + 'a')] = {key, 0};
            m_characters[static_cast<char32_t>(upper)] = {key, shift_state::kShift};
            m_scanCodes[key] = scan;
        }
    }
    for (int digit = 0; digit < 10; ++digit) {
        const auto key = static_cast<std::uint8_t>('0' + digit);
        m_characters[static_cast<char32_t>(key)] = {key, 0};
        m_characters[static_cast<char32_t>(kShiftedDigits[digit])] = {key, shift_state::kShift};
        // The 0 key sits after 9 on the keyboard: 1 gives 0x02, 9 gives 0x0A and 0 gives 0x0B.
        m_scanCodes[key] = static_cast<std::uint16_t>(digit == 0 ? 0x0B : 0x01 + digit);
    }
    for (const auto& key : kPunctuation) {
        m_characters[static_cast<char32_t>(key.plain)] = {key.virtualKey, 0};
        m_characters[static_cast<char32_t>(key.shifted)] = {key.virtualKey, shift_state::kShift};
        m_scanCodes[key.virtualKey] = key.scanCode;
    }
    for (const auto& key : kNamedKeys) {
        m_scanCodes[key.virtualKey] = key.scanCode;
    }
    // These let keyForCharacter find Enter, Tab, Backspace and Esc. typeKey passes over entries
    // below 0x20, so those keys are written as line breaks, tabs or braced names, not as raw
    // control characters.
    m_characters[U' '] = {vk::kSpace, 0};
    m_characters[U'\r'] = {vk::kReturn, 0};
    m_characters[U'\t'] = {vk::kTab, 0};
    m_characters[U'\b'] = {vk::kBack, 0};
    m_characters[U'\x1B'] = {vk::kEscape, 0};
}

std::optional<platform::KeyStroke> SimKeyboard::keyForCharacter(char32_t ch) const {
    // The map is asked first, so a character given to mapCharacter wins over both fallbacks below.
    if (const auto it = m_characters.find(ch); it != m_characters.end()) {
        return it->second;
    }
    if (ch < 0x20 || ch == 0x7F) {
        return std::nullopt;  // a control character no key produces (line feed among them)
    }
    // A character without a key here travels as a packet event, which carries the character
    // itself.
    return platform::KeyStroke{vk::kPacket, 0};
}

std::uint16_t SimKeyboard::scanCode(std::uint8_t virtualKey) const {
    const auto it = m_scanCodes.find(virtualKey);
    return it == m_scanCodes.end() ? 0 : it->second;
}

std::string SimKeyboard::keyName(std::uint16_t scanCode) const {
    for (const auto& key : kNamedKeys) {
        if (key.scanCode == scanCode) {
            return key.name;
        }
    }
    // The named keys were tried first because keyLabel would give their braced form, "{ESC}" in
    // place of "Esc". For other keys the chord form gives capitals: 0x1E becomes "A".
    for (const auto& [virtualKey, scan] : m_scanCodes) {
        if (scan == scanCode) {
            return keyLabel(virtualKey, true);
        }
    }
    return {};
}

void SimKeyboard::mapCharacter(char32_t ch, platform::KeyStroke stroke) {
    m_characters[ch] = stroke;
}

void SimKeyboard::setPhysicalKeyDown(std::uint8_t virtualKey, bool down) {
    if (down) {
        // The callback runs only if the key really was down; letting go of a key that is up is
        // silent.
        m_physicalDown.insert(virtualKey);
    } else if (m_physicalDown.erase(virtualKey) > 0 && onPhysicalKeyUp) {
        onPhysicalKeyUp();
    }
}

bool SimKeyboard::isKeyDown(std::uint8_t virtualKey) const {
    return m_physicalDown.count(virtualKey) != 0;
}

std::vector<std::uint8_t> SimKeyboard::keysLeftDown() const {
    return {m_injectedDown.begin(), m_injectedDown.end()};
}

// Forgets what was injected and typed, but keeps the physical key state and the characters added
// by mapCharacter.
void SimKeyboard::clear() {
    events.clear();
    m_typed.clear();
    m_injectedDown.clear();
    m_keySinceModifier = false;
    typingRuns = 0;
}

void SimKeyboard::injectKey(const platform::KeyEvent& event) {
    events.push_back(event);
    const std::uint8_t key = event.virtualKey;
    if (event.release) {
        // A modifier writes its label at release, since only then is it known that no other key
        // came between. Ctrl down, Shift down, Shift up, Ctrl up gives "{SHIFT}{CTRL}". namedKey
        // cannot return nullptr here, as the three modifiers are in its table.
        if (m_injectedDown.erase(key) != 0 && isModifier(key) && !m_keySinceModifier) {
            m_typed += namedKey(key)->label;  // pressed and released alone
        }
        return;
    }
    if (isModifier(key)) {
        // The flag restarts only when nothing is held. After Ctrl down and A typed, a Shift tapped
        // with Ctrl still down writes no "{SHIFT}", and neither does Ctrl at its release.
        if (m_injectedDown.empty()) {
            m_keySinceModifier = false;
        }
        m_injectedDown.insert(key);
        return;
    }
    // A repeated press without a release leaves the set as it is but types the key again.
    m_injectedDown.insert(key);
    m_keySinceModifier = true;
    typeKey(event);
}

void SimKeyboard::typeKey(const platform::KeyEvent& event) {
    const bool shift = m_injectedDown.count(vk::kShift) != 0;
    const bool ctrl = m_injectedDown.count(vk::kControl) != 0;
    const bool alt = m_injectedDown.count(vk::kMenu) != 0;
    const std::uint8_t key = event.virtualKey;

    // The character that this key and this shift state give, if any.
    std::optional<char32_t> character;
    if (key == vk::kPacket) {
        character = event.character;
    } else {
        // Ctrl and Alt count towards the state only together, as AltGr. Ctrl alone with A
        // therefore still finds 'a', and the test after the search turns it into a chord.
        const std::uint8_t state =
            static_cast<std::uint8_t>((shift ? shift_state::kShift : 0) |
                                      (ctrl && alt ? shift_state::kCtrl | shift_state::kAlt : 0));
        // The map is ordered by code point, so if two characters share a key and state, the lower
        // one is taken.
        for (const auto& [ch, stroke] : m_characters) {
            if (ch >= 0x20 && stroke.virtualKey == key && stroke.shiftState == state) {
                character = ch;
                break;
            }
        }
    }

    // A character is typed as such with neither Ctrl nor Alt held, or with both when the layout
    // maps one to that state. A packet event matches no key, so with Ctrl or Alt it becomes a
    // chord even when both are held.
    if (character && (!(ctrl || alt) || (ctrl && alt && key != vk::kPacket))) {
        // Enter and Tab come here without a character because theirs lie below 0x20; Shift makes
        // no difference to them.
        m_typed += text::toUtf8(std::u32string(1, *character));
    } else if (!ctrl && !alt && (key == vk::kReturn || key == vk::kTab)) {
        m_typed += key == vk::kReturn ? "\n" : "\t";
    } else if (!ctrl && !alt && !shift) {
        m_typed += keyLabel(key, false);
    } else {
        // Ctrl+Shift+A builds "<", "^", "~", "A" and ">", giving "<^~A>".
        std::string chord = "<";
        chord += ctrl ? "^" : "";
        chord += alt ? "@" : "";
        chord += shift ? "~" : "";
        chord += key == vk::kPacket ? text::toUtf8(std::u32string(1, event.character))
                                    : keyLabel(key, true);
        m_typed += chord + ">";
    }
}

std::string SimKeyboard::keyLabel(std::uint8_t virtualKey, bool forChord) const {
    if (const NamedKey* named = namedKey(virtualKey)) {
        return named->label;
    }
    // Unnamed keys are labelled by their unshifted ASCII character, capital in a chord: the A key
    // gives "A" there and "a" otherwise. A key without one falls through to its code in hex, such
    // as "{VK FF}".
    for (const auto& [ch, stroke] : m_characters) {
        if (ch >= 0x20 && ch < 0x7F && stroke.virtualKey == virtualKey && stroke.shiftState == 0) {
            const char c = static_cast<char>(ch);
            return std::string(1, forChord && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    char name[16];
    std::snprintf(name, sizeof name, "{VK %02X}", virtualKey);
    return name;
}

}  // namespace keyloom::sim
