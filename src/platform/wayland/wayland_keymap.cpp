/*
 * Keeps the keymap of the virtual keyboard: a fixed table of US base keys, and spare keycodes
 * handed to other keysyms on demand. Lookups scan the table in order and answer 0, an empty string
 * or nullopt when nothing fits. Characters the table lacks go through keycodeFor, the one method
 * that changes the map; when it sets `added`, the result of text() must reach the compositor
 * before that keycode is pressed, or the key still has its old meaning. Keycodes, virtual keys and
 * the modifier bits all refer to the same table, so they must change together.
 */
#include "platform/wayland/wayland_keymap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "core/text/text.h"

namespace keyloom::wayland {
namespace {

namespace vk = platform::vk;

// One physical key. With `shifted` at 0 the key gets a single level in the keymap, so holding
// Shift does not change its keysym.
struct BaseKey {
    std::uint32_t keycode;  // xkb numbering: evdev + 8, as on an X server's evdev keymap
    std::uint8_t virtualKey;
    xkb_keysym_t plain;
    xkb_keysym_t shifted;  // 0 for a key of one level
};

// Windows codes of the punctuation keys, by their US position: kOemPlus is the key that types =
// plain and + with Shift.
constexpr std::uint8_t kOemSemicolon = 0xBA;
constexpr std::uint8_t kOemPlus = 0xBB;
constexpr std::uint8_t kOemComma = 0xBC;
constexpr std::uint8_t kOemMinus = 0xBD;
constexpr std::uint8_t kOemPeriod = 0xBE;
constexpr std::uint8_t kOemSlash = 0xBF;
constexpr std::uint8_t kOemGrave = 0xC0;
constexpr std::uint8_t kOemOpenBracket = 0xDB;
constexpr std::uint8_t kOemBackslash = 0xDC;
constexpr std::uint8_t kOemCloseBracket = 0xDD;
constexpr std::uint8_t kOemQuote = 0xDE;

// A US keyboard at its evdev keycodes, with the Windows virtual key of each key.
constexpr BaseKey kBaseKeys[] = {
    {9, vk::kEscape, XKB_KEY_Escape, 0},
    {10, '1', XKB_KEY_1, XKB_KEY_exclam},
    {11, '2', XKB_KEY_2, XKB_KEY_at},
    {12, '3', XKB_KEY_3, XKB_KEY_numbersign},
    {13, '4', XKB_KEY_4, XKB_KEY_dollar},
    {14, '5', XKB_KEY_5, XKB_KEY_percent},
    {15, '6', XKB_KEY_6, XKB_KEY_asciicircum},
    {16, '7', XKB_KEY_7, XKB_KEY_ampersand},
    {17, '8', XKB_KEY_8, XKB_KEY_asterisk},
    {18, '9', XKB_KEY_9, XKB_KEY_parenleft},
    {19, '0', XKB_KEY_0, XKB_KEY_parenright},
    {20, kOemMinus, XKB_KEY_minus, XKB_KEY_underscore},
    {21, kOemPlus, XKB_KEY_equal, XKB_KEY_plus},
    {22, vk::kBack, XKB_KEY_BackSpace, 0},
    {23, vk::kTab, XKB_KEY_Tab, 0},
    {24, 'Q', XKB_KEY_q, XKB_KEY_Q},
    {25, 'W', XKB_KEY_w, XKB_KEY_W},
    {26, 'E', XKB_KEY_e, XKB_KEY_E},
    {27, 'R', XKB_KEY_r, XKB_KEY_R},
    {28, 'T', XKB_KEY_t, XKB_KEY_T},
    {29, 'Y', XKB_KEY_y, XKB_KEY_Y},
    {30, 'U', XKB_KEY_u, XKB_KEY_U},
    {31, 'I', XKB_KEY_i, XKB_KEY_I},
    {32, 'O', XKB_KEY_o, XKB_KEY_O},
    {33, 'P', XKB_KEY_p, XKB_KEY_P},
    {34, kOemOpenBracket, XKB_KEY_bracketleft, XKB_KEY_braceleft},
    {35, kOemCloseBracket, XKB_KEY_bracketright, XKB_KEY_braceright},
    {36, vk::kReturn, XKB_KEY_Return, 0},
    {37, vk::kControl, XKB_KEY_Control_L, 0},
    {38, 'A', XKB_KEY_a, XKB_KEY_A},
    {39, 'S', XKB_KEY_s, XKB_KEY_S},
    {40, 'D', XKB_KEY_d, XKB_KEY_D},
    {41, 'F', XKB_KEY_f, XKB_KEY_F},
    {42, 'G', XKB_KEY_g, XKB_KEY_G},
    {43, 'H', XKB_KEY_h, XKB_KEY_H},
    {44, 'J', XKB_KEY_j, XKB_KEY_J},
    {45, 'K', XKB_KEY_k, XKB_KEY_K},
    {46, 'L', XKB_KEY_l, XKB_KEY_L},
    {47, kOemSemicolon, XKB_KEY_semicolon, XKB_KEY_colon},
    {48, kOemQuote, XKB_KEY_apostrophe, XKB_KEY_quotedbl},
    {49, kOemGrave, XKB_KEY_grave, XKB_KEY_asciitilde},
    {50, vk::kShift, XKB_KEY_Shift_L, 0},
    {51, kOemBackslash, XKB_KEY_backslash, XKB_KEY_bar},
    {52, 'Z', XKB_KEY_z, XKB_KEY_Z},
    {53, 'X', XKB_KEY_x, XKB_KEY_X},
    {54, 'C', XKB_KEY_c, XKB_KEY_C},
    {55, 'V', XKB_KEY_v, XKB_KEY_V},
    {56, 'B', XKB_KEY_b, XKB_KEY_B},
    {57, 'N', XKB_KEY_n, XKB_KEY_N},
    {58, 'M', XKB_KEY_m, XKB_KEY_M},
    {59, kOemComma, XKB_KEY_comma, XKB_KEY_less},
    {60, kOemPeriod, XKB_KEY_period, XKB_KEY_greater},
    {61, kOemSlash, XKB_KEY_slash, XKB_KEY_question},
    {64, vk::kMenu, XKB_KEY_Alt_L, 0},
    {65, vk::kSpace, XKB_KEY_space, 0},
    {66, 0x14, XKB_KEY_Caps_Lock, 0},
    {67, vk::kF1, XKB_KEY_F1, 0},
    {68, vk::kF1 + 1, XKB_KEY_F2, 0},
    {69, vk::kF1 + 2, XKB_KEY_F3, 0},
    {70, vk::kF1 + 3, XKB_KEY_F4, 0},
    {71, vk::kF1 + 4, XKB_KEY_F5, 0},
    {72, vk::kF1 + 5, XKB_KEY_F6, 0},
    {73, vk::kF1 + 6, XKB_KEY_F7, 0},
    {74, vk::kF1 + 7, XKB_KEY_F8, 0},
    {75, vk::kF1 + 8, XKB_KEY_F9, 0},
    {76, vk::kF1 + 9, XKB_KEY_F10, 0},
    {95, vk::kF1 + 10, XKB_KEY_F11, 0},
    {96, vk::kF12, XKB_KEY_F12, 0},
    {107, vk::kSnapshot, XKB_KEY_Print, 0},
    {110, vk::kHome, XKB_KEY_Home, 0},
    {111, vk::kUp, XKB_KEY_Up, 0},
    {112, vk::kPrior, XKB_KEY_Prior, 0},
    {113, vk::kLeft, XKB_KEY_Left, 0},
    {114, vk::kRight, XKB_KEY_Right, 0},
    {115, vk::kEnd, XKB_KEY_End, 0},
    {116, vk::kDown, XKB_KEY_Down, 0},
    {117, vk::kNext, XKB_KEY_Next, 0},
    {118, vk::kInsert, XKB_KEY_Insert, 0},
    {119, vk::kDelete, XKB_KEY_Delete, 0},
    {127, 0x13, XKB_KEY_Pause, 0},
    {133, 0x5B, XKB_KEY_Super_L, 0},
    {135, 0x5D, XKB_KEY_Menu, 0},
};

// Keycodes that no base key uses, for the added keysyms.
constexpr std::uint32_t kFirstSpare = 136;
// Must not exceed the `maximum` that text() declares. 136 to 255 gives 120 keysyms at once before
// one has to be replaced.
constexpr std::uint32_t kLastSpare = 255;

// Null for spare keycodes and for gaps in the table, such as 62. The pointer refers to the
// constant table, so it stays valid.
const BaseKey* baseKeyAt(std::uint32_t keycode) {
    for (const auto& key : kBaseKeys) {
        if (key.keycode == keycode) {
            return &key;
        }
    }
    return nullptr;
}

// The spelling the keymap compiler reads back. A keysym without a name of its own comes as its
// code point, such as U1F600.
std::string keysymName(xkb_keysym_t keysym) {
    std::array<char, 64> name{};
    xkb_keysym_get_name(keysym, name.data(), name.size());
    return name.data();
}

// Keycode 10 gives `key <K10> { [ 1, exclam ] };`. The name in angle brackets must be one that
// text() declares among the keycodes.
std::string keyLine(std::uint32_t keycode, xkb_keysym_t plain, xkb_keysym_t shifted) {
    std::string line = "key <K" + std::to_string(keycode) + "> { [ " + keysymName(plain);
    if (shifted != 0) {
        line += ", " + keysymName(shifted);
    }
    return line + " ] };\n";
}

}  // namespace

// The context is kept for the object's life, since every text() compiles with it.
OwnKeymap::OwnKeymap() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

OwnKeymap::~OwnKeymap() {
    xkb_context_unref(m_context);
}

// 0 is free to mean "no such key" because xkb keycodes start at 8 here. Added keysyms have no
// virtual key and are not found this way.
std::uint32_t OwnKeymap::keycodeOf(std::uint8_t virtualKey) const {
    for (const auto& key : kBaseKeys) {
        if (key.virtualKey == virtualKey) {
            return key.keycode;
        }
    }
    return 0;
}

// Folds case first, so q and Q both give 'Q' (0x51). Shifted digits such as exclam, and letters
// outside A to Z, give 0.
std::uint8_t virtualKeyOfLetterOrDigit(xkb_keysym_t keysym) {
    const xkb_keysym_t upper = xkb_keysym_to_upper(keysym);
    if (upper >= XKB_KEY_A && upper <= XKB_KEY_Z) {
        return static_cast<std::uint8_t>('A' + (upper - XKB_KEY_A));
    }
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) {
        return static_cast<std::uint8_t>('0' + (keysym - XKB_KEY_0));
    }
    return 0;
}

// An added key gives 0, for which modifierMask is 0 too, so pressing one leaves the modifier state
// alone.
std::uint8_t OwnKeymap::virtualKeyAt(std::uint32_t keycode) const {
    const BaseKey* key = baseKeyAt(keycode);
    return key != nullptr ? key->virtualKey : 0;
}

// 'a' gives virtual key 'A' without Shift, '!' gives '1' with Shift. `ch` must not be 0: keysyms
// without a character, such as Shift_L, convert to 0 and would match. keyForCharacter turns
// control characters away before it calls this, and sends what is not found here as a packet key.
std::optional<platform::KeyStroke> OwnKeymap::strokeOf(char32_t ch) const {
    for (const auto& key : kBaseKeys) {
        if (xkb_keysym_to_utf32(key.plain) == ch && key.plain != XKB_KEY_Escape &&
            key.plain != XKB_KEY_BackSpace && key.plain != XKB_KEY_Tab &&
            key.plain != XKB_KEY_Return) {
            return platform::KeyStroke{key.virtualKey, 0};
        }
        if (key.shifted != 0 && xkb_keysym_to_utf32(key.shifted) == ch) {
            return platform::KeyStroke{key.virtualKey, platform::shift_state::kShift};
        }
    }
    return std::nullopt;
}

// Base and spare keycodes never overlap, so at most one of the two lookups can succeed.
xkb_keysym_t OwnKeymap::plainKeysymAt(std::uint32_t keycode) const {
    if (const BaseKey* key = baseKeyAt(keycode)) {
        return key->plain;
    }
    auto it = m_added.find(keycode);
    return it != m_added.end() ? it->second.keysym : 0;
}

// An unknown virtual key becomes keycode 0, which has no keysym, and so ends as an empty string.
std::string OwnKeymap::keysymNameOf(std::uint8_t virtualKey) const {
    const xkb_keysym_t keysym = plainKeysymAt(keycodeOf(virtualKey));
    return keysym != 0 ? keysymName(keysym) : std::string();
}

std::string OwnKeymap::keyNameAt(std::uint32_t keycode) const {
    const xkb_keysym_t keysym = plainKeysymAt(keycode);
    if (keysym == 0) {
        return "";
    }
    // Named here because the character would be a blank and the keysym's own name is lower case.
    if (keysym == XKB_KEY_space) {
        return "Space";
    }
    if (const char32_t ch = xkb_keysym_to_utf32(xkb_keysym_to_upper(keysym)); ch > 0x20) {
        return text::toUtf8(std::u32string(1, ch));
    }
    // Keys that type no character, such as F1 or Home, go by their keysym name.
    return keysymName(keysym);
}

// Finds a key that types `keysym` without Shift: a base key, one added earlier, a free spare
// keycode, or the least recently used spare one. `inUse` lists the keycodes held down, which must
// keep their keysym until their release. `added` must not be null; it is true only when the map
// changed.
std::uint32_t OwnKeymap::keycodeFor(xkb_keysym_t keysym, const std::vector<std::uint32_t>& inUse,
                                    bool* added) {
    *added = false;
    // Only the plain level counts, as the caller presses no Shift for it: exclam gets a spare key
    // of its own although Shift+1 types it.
    for (const auto& key : kBaseKeys) {
        if (key.plain == keysym) {
            return key.keycode;
        }
    }
    // A running count that orders the added entries by last use. Base keys return before it, since
    // they are never replaced.
    ++m_uses;
    for (auto& [keycode, entry] : m_added) {
        if (entry.keysym == keysym) {
            entry.lastUse = m_uses;
            return keycode;
        }
    }
    std::uint32_t chosen = 0;
    for (std::uint32_t keycode = kFirstSpare; keycode <= kLastSpare && chosen == 0; ++keycode) {
        if (m_added.count(keycode) == 0) {
            chosen = keycode;
        }
    }
    if (chosen == 0) {  // every spare keycode holds a keysym: take the one used longest ago
        // Every entry's last use lies below the count just raised, so any key not held qualifies.
        // After 120 different keysyms the next one makes the count 121; keycode 136, last used at
        // 1, is taken, or 137 if 136 is held.
        std::uint64_t oldest = m_uses;
        for (const auto& [keycode, entry] : m_added) {
            const bool held = std::find(inUse.begin(), inUse.end(), keycode) != inUse.end();
            if (!held && entry.lastUse < oldest) {
                oldest = entry.lastUse;
                chosen = keycode;
            }
        }
        // All spare keys are held. The map stays as it was, and the caller sends nothing for
        // keycode 0.
        if (chosen == 0) {
            return 0;
        }
    }
    // Replaces the old keysym if the keycode had one; that keysym gets a new place when it is next
    // asked for.
    m_added[chosen] = Added{keysym, m_uses};
    *added = true;
    return chosen;
}

std::string OwnKeymap::text() const {
    std::string keycodes = "xkb_keycodes \"keyloom\" {\n minimum = 8;\n maximum = 255;\n";
    std::string symbols = "xkb_symbols \"keyloom\" {\n";
    for (const auto& key : kBaseKeys) {
        keycodes +=
            " <K" + std::to_string(key.keycode) + "> = " + std::to_string(key.keycode) + ";\n";
        symbols += keyLine(key.keycode, key.plain, key.shifted);
    }
    for (const auto& [keycode, entry] : m_added) {
        keycodes += " <K" + std::to_string(keycode) + "> = " + std::to_string(keycode) + ";\n";
        // A single level, so the character comes out the same whether or not Shift is held.
        symbols += keyLine(keycode, entry.keysym, 0);
    }
    keycodes += "};\n";
    // These names are keycodes of the base table: 50 is Shift, 66 Caps Lock, 37 Ctrl, 64 Alt, 133
    // Super. Moving one of those keys means changing it here as well.
    symbols +=
        " modifier_map Shift { <K50> };\n modifier_map Lock { <K66> };\n"
        " modifier_map Control { <K37> };\n modifier_map Mod1 { <K64> };\n"
        " modifier_map Mod4 { <K133> };\n};\n";
    const std::string source = "xkb_keymap {\n" + keycodes +
                               "xkb_types \"keyloom\" { include \"complete\" };\n"
                               "xkb_compatibility \"keyloom\" { include \"complete\" };\n" +
                               symbols + "};\n";
    // Compiled here, so that the compositor and its clients get a keymap without includes.
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(m_context, source.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    // An empty string tells of failure, for instance when the included "complete" sections cannot
    // be found on the system.
    if (!keymap) {
        return "";
    }
    // The library allocates this string with malloc and leaves it to the caller, hence std::free.
    std::unique_ptr<char, decltype(&std::free)> compiled(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return compiled ? std::string(compiled.get()) : std::string();
}

// Bits follow xkb's order of real modifiers: Shift 0, Lock 1, Control 2, Mod1 3. The keyboard ors
// them together, so Ctrl and Shift held make 4 | 1 = 5. Any other key gives 0, and no modifier
// update is sent for it.
std::uint32_t OwnKeymap::modifierMask(std::uint8_t virtualKey) const {
    // The real modifiers of the modifier_map lines above.
    switch (virtualKey) {
        case vk::kShift:
            return 1u << 0;
        case vk::kControl:
            return 1u << 2;
        case vk::kMenu:
            return 1u << 3;
        default:
            return 0;
    }
}

}  // namespace keyloom::wayland
