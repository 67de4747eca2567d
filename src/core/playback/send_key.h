#pragma once
// The keystroke sender: turns a key string (characters, the prefixes "^" Ctrl, "@" Alt and
// "~" Shift, and key names in braces such as "{ENTER}") into key events for the window that
// has the keyboard focus. Its pending modifiers and `TokensOnly` are process-wide, so a prefix
// given in one call applies to the key typed by the next call, from any instance.

#include <string_view>

#include "core/host.h"
#include "platform/platform.h"

namespace keyloom {

// One key event as the layout gives it: its scan code, and the extended flag that any of the
// bits 0xE0 in the scan code's low byte sets.
platform::KeyEvent makeKeyEvent(const platform::KeyboardLayout& layout, std::uint8_t virtualKey,
                                bool release, char32_t character = 0);

class TSendKey final {
public:
    TSendKey(platform::KeyboardLayout& layout, platform::KeyInjector& injector, Host& host);

    // Types `keys` (only its first 255 characters are read) and then pumps pending events
    // once. Returns -1 for an empty string (nothing happens), else 0. Throws Error "No Closing
    // brackets" or "Invalid token" for a malformed brace; keys typed before it stay typed.
    int Send(std::u32string_view keys);

    // When true, "^", "@" and "~" are typed as characters; braces keep their meaning.
    bool TokensOnly() const;
    void setTokensOnly(bool tokensOnly);

    // Back to the start state of the process (no modifier pending, TokensOnly false): tests
    // and fuzzers begin every case there, and a stopped macro leaves nothing pending.
    static void resetProcessState();

private:
    void typeCharacter(char32_t ch);
    void typeKey(std::uint8_t virtualKey, std::uint8_t shiftState, char32_t character = 0);
    void keyEvent(std::uint8_t virtualKey, bool release, char32_t character = 0);

    platform::KeyboardLayout& m_layout;
    platform::KeyInjector& m_injector;
    Host& m_host;
};

}  // namespace keyloom
