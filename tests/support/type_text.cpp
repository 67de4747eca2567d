#include "support/type_text.h"

#include <string>

#include "core/playback/send_key.h"

namespace keyloom::testing {

void injectKey(platform::KeyboardLayout& layout, platform::KeyInjector& injector,
               std::uint8_t virtualKey, bool release, char32_t character) {
    platform::KeyEvent event;
    event.virtualKey = virtualKey;
    event.scanCode = layout.scanCode(virtualKey);
    event.extended = (event.scanCode & 0xE0) != 0;
    event.release = release;
    event.character = character;
    injector.injectKey(event);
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
    injector.typingFinished();
}

}  // namespace keyloom::testing
