#include "platform/x11/x11_virtual_keys.h"

#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace keyloom::x11 {
namespace {

namespace vk = platform::vk;

constexpr std::uint8_t kOemSemicolon = 0xBA;  // VK_OEM_1
constexpr std::uint8_t kOemPlus = 0xBB;
constexpr std::uint8_t kOemComma = 0xBC;
constexpr std::uint8_t kOemMinus = 0xBD;
constexpr std::uint8_t kOemPeriod = 0xBE;
constexpr std::uint8_t kOemSlash = 0xBF;         // VK_OEM_2
constexpr std::uint8_t kOemGrave = 0xC0;         // VK_OEM_3
constexpr std::uint8_t kOemOpenBracket = 0xDB;   // VK_OEM_4
constexpr std::uint8_t kOemBackslash = 0xDC;     // VK_OEM_5
constexpr std::uint8_t kOemCloseBracket = 0xDD;  // VK_OEM_6
constexpr std::uint8_t kOemQuote = 0xDE;         // VK_OEM_7
constexpr std::uint8_t kOem102 = 0xE2;           // the extra key beside left Shift

// Several keysyms may share a virtual key, but a keysym should appear once, since the first match
// wins. The keypad is listed with and without Num Lock, so the same key keeps its code either way:
// XK_KP_7 and XK_KP_Home both give 0x67.
constexpr std::pair<KeySym, std::uint8_t> kKeysymKeys[] = {
    {XK_BackSpace, vk::kBack},
    {XK_Tab, vk::kTab},
    {XK_ISO_Left_Tab, vk::kTab},
    {XK_Return, vk::kReturn},
    {XK_KP_Enter, vk::kReturn},
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, vk::kEscape},
    {XK_space, vk::kSpace},
    {XK_Prior, vk::kPrior},
    {XK_Next, vk::kNext},
    {XK_End, vk::kEnd},
    {XK_Home, vk::kHome},
    {XK_Left, vk::kLeft},
    {XK_Up, vk::kUp},
    {XK_Right, vk::kRight},
    {XK_Down, vk::kDown},
    {XK_Print, vk::kSnapshot},
    {XK_Insert, vk::kInsert},
    {XK_Delete, vk::kDelete},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
    {XK_KP_0, 0x60},
    {XK_KP_1, 0x61},
    {XK_KP_2, 0x62},
    {XK_KP_3, 0x63},
    {XK_KP_4, 0x64},
    {XK_KP_5, 0x65},
    {XK_KP_6, 0x66},
    {XK_KP_7, 0x67},
    {XK_KP_8, 0x68},
    {XK_KP_9, 0x69},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    {XK_Shift_L, vk::kShift},
    {XK_Shift_R, vk::kShift},
    {XK_Control_L, vk::kControl},
    {XK_Control_R, vk::kControl},
    {XK_Alt_L, vk::kMenu},
    {XK_Alt_R, vk::kMenu},
    {XK_Meta_L, vk::kMenu},
    {XK_Meta_R, vk::kMenu},
    {XK_ISO_Level3_Shift, vk::kMenu},  // AltGr is the right Alt key
    {XK_KP_Insert, 0x60},              // keypad keys without Num Lock
    {XK_KP_End, 0x61},
    {XK_KP_Down, 0x62},
    {XK_KP_Next, 0x63},
    {XK_KP_Left, 0x64},
    {XK_KP_Begin, 0x65},
    {XK_KP_Right, 0x66},
    {XK_KP_Home, 0x67},
    {XK_KP_Up, 0x68},
    {XK_KP_Prior, 0x69},
    {XK_KP_Delete, 0x6E},
    {XK_KP_Space, vk::kSpace},
};

// US keyboard, X keycodes of the evdev keymap: the digit row, the three letter rows and the
// punctuation keys.
constexpr std::pair<unsigned, std::uint8_t> kUsKeycodes[] = {
    {10, '1'},
    {11, '2'},
    {12, '3'},
    {13, '4'},
    {14, '5'},
    {15, '6'},
    {16, '7'},
    {17, '8'},
    {18, '9'},
    {19, '0'},
    {20, kOemMinus},
    {21, kOemPlus},
    {24, 'Q'},
    {25, 'W'},
    {26, 'E'},
    {27, 'R'},
    {28, 'T'},
    {29, 'Y'},
    {30, 'U'},
    {31, 'I'},
    {32, 'O'},
    {33, 'P'},
    {34, kOemOpenBracket},
    {35, kOemCloseBracket},
    {38, 'A'},
    {39, 'S'},
    {40, 'D'},
    {41, 'F'},
    {42, 'G'},
    {43, 'H'},
    {44, 'J'},
    {45, 'K'},
    {46, 'L'},
    {47, kOemSemicolon},
    {48, kOemQuote},
    {49, kOemGrave},
    {51, kOemBackslash},
    {52, 'Z'},
    {53, 'X'},
    {54, 'C'},
    {55, 'V'},
    {56, 'B'},
    {57, 'N'},
    {58, 'M'},
    {59, kOemComma},
    {60, kOemPeriod},
    {61, kOemSlash},
    {94, kOem102},
};

// Unshifted US characters only: ':' or '+' finds nothing here, although ';' and '=' do.
constexpr std::pair<char32_t, std::uint8_t> kUsPunctuation[] = {
    {U';', kOemSemicolon},  {U'=', kOemPlus},         {U',', kOemComma},  {U'-', kOemMinus},
    {U'.', kOemPeriod},     {U'/', kOemSlash},        {U'`', kOemGrave},  {U'[', kOemOpenBracket},
    {U'\\', kOemBackslash}, {U']', kOemCloseBracket}, {U'\'', kOemQuote},
};

// In order of preference, as the caller takes the first code still free: the US punctuation codes
// come before the rest. A 0 inside the table would end the caller's search early.
constexpr std::uint8_t kSpareOem[] = {
    kOemSemicolon, kOemPlus,
    kOemComma,     kOemMinus,
    kOemPeriod,    kOemSlash,
    kOemGrave,     kOemOpenBracket,
    kOemBackslash, kOemCloseBracket,
    kOemQuote,     0xDF,
    kOem102,       0xE1,
    0xE3,          0xE4,
    0xE6,          0xE9,
    0xEA,          0xEB,
};

constexpr KeySym kUnicodeKeysymBase = 0x1000000;

struct KeysymCharacter {
    KeySym keysym;
    char32_t character;
};

// Legacy keysyms and their characters (generated from keysymdef.h by the build).
constexpr KeysymCharacter kKeysymCharacters[] = {
#include "x11_keysym_characters.inc"
};

// The table by keysym, for a look-up in log time: building a keyboard's maps looks up every
// keysym of every key, most of them (the function and modifier keys) in vain. A keysym listed
// twice has the same character both times.
const std::vector<KeysymCharacter>& keysymCharactersByKeysym() {
    static const std::vector<KeysymCharacter> byKeysym = [] {
        std::vector<KeysymCharacter> table(std::begin(kKeysymCharacters),
                                           std::end(kKeysymCharacters));
        std::sort(table.begin(), table.end(),
                  [](const auto& a, const auto& b) { return a.keysym < b.keysym; });
        return table;
    }();
    return byKeysym;
}

// Linear search. 0 can mean "not found" because no table maps anything to virtual key 0.
template <typename Table, typename Key>
std::uint8_t lookUp(const Table& table, Key key) {
    for (const auto& [from, to] : table) {
        if (from == key) {
            return to;
        }
    }
    return 0;
}

}  // namespace

std::uint8_t virtualKeyOfKeysym(KeySym keysym) {
    // The function key keysyms are consecutive, as are their virtual keys, so an offset is enough:
    // XK_F5 gives kF1 + 4.
    if (keysym >= XK_F1 && keysym <= XK_F24) {
        return static_cast<std::uint8_t>(platform::vk::kF1 + (keysym - XK_F1));
    }
    return lookUp(kKeysymKeys, keysym);
}

// The keyboard puts such a key first among the keycodes of its virtual key, and the first one is
// injected. AltGr shares vk::kMenu with left Alt but is not listed here, so Alt is typed with the
// left key when the layout has one.
bool isLeftModifier(KeySym keysym) {
    return keysym == XK_Shift_L || keysym == XK_Control_L || keysym == XK_Alt_L;
}

std::uint8_t alphanumericVirtualKey(char32_t ch) {
    if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9')) {
        return static_cast<std::uint8_t>(ch);
    }
    if (ch >= U'a' && ch <= U'z') {
        return static_cast<std::uint8_t>(ch - U'a' + U'A');
    }
    return 0;
}

std::uint8_t usPunctuationVirtualKey(char32_t ch) {
    return lookUp(kUsPunctuation, ch);
}

// Goes by position, whatever the layout prints there: keycode 24 gives 'Q' even where that key
// types 'a'. X11Keyboard also takes a nonzero answer as the sign of a main block key, so adding
// keycodes here changes which key wins for a character.
std::uint8_t usVirtualKeyAtKeycode(unsigned keycode) {
    return lookUp(kUsKeycodes, keycode);
}

// The 0 past the end is what stops a caller that counts the index upwards.
std::uint8_t spareOemVirtualKey(unsigned index) {
    return index < std::size(kSpareOem) ? kSpareOem[index] : 0;
}

char32_t characterOfKeysym(KeySym keysym) {
    if (keysym > kUnicodeKeysymBase && keysym <= kUnicodeKeysymBase + 0x10FFFF) {
        return static_cast<char32_t>(keysym - kUnicodeKeysymBase);
    }
    const auto& table = keysymCharactersByKeysym();
    const auto entry =
        std::lower_bound(table.begin(), table.end(), keysym,
                         [](const KeysymCharacter& e, KeySym wanted) { return e.keysym < wanted; });
    return entry != table.end() && entry->keysym == keysym ? entry->character : 0;
}

KeySym keysymOfCharacter(char32_t ch) {
    for (const auto& entry : kKeysymCharacters) {
        if (entry.character == ch) {
            return entry.keysym;
        }
    }
    return kUnicodeKeysymBase + ch;
}

}  // namespace keyloom::x11
