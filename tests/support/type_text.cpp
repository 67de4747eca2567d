/*
 * Feeds test input to a key injector in two ways: whole text through TSendKey, or a single key
 * event built by makeKeyEvent and handed over directly. Only the text path ends with
 * typingFinished.
 */
#include "support/type_text.h"

#include <string>

#include "core/playback/send_key.h"

namespace keyloom::testing {

void injectKey(platform::KeyboardLayout& layout, platform::KeyInjector& injector,
               std::uint8_t virtualKey, bool release, char32_t character) {
    injector.injectKey(makeKeyEvent(layout, virtualKey, release, character));
}

void typeText(platform::KeyboardLayout& layout, platform::KeyInjector& injector, Host& host,
              std::u32string_view text) {
    TSendKey sender(layout, injector, host);
    const bool tokensOnly = sender.TokensOnly();
    sender.setTokensOnly(true);  // "^", "@" and "~" typed as characters
    for (char32_t ch : text) {
        sender.Send(std::u32string(1, ch));  // a single character is never a brace
    }
    sender.setTokensOnly(tokensOnly);
    // Comes after the last character, and is also called for empty text.
    injector.typingFinished();
}

}  // namespace keyloom::testing
