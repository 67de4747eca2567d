#pragma once
// Types text as the program's keystroke sender does (TSendKey, one character per call, so the
// host pumps its events after each character and "^", "@", "~", "{" and "}" are plain
// characters), then tells the injector the typing is over. Characters the layout skips are
// not typed.

#include <cstdint>
#include <string_view>

#include "core/host.h"
#include "platform/platform.h"

namespace keyloom::testing {

void typeText(platform::KeyboardLayout& layout, platform::KeyInjector& injector, Host& host,
              std::u32string_view text);

// One press or release of a virtual key (the character for vk::kPacket).
void injectKey(platform::KeyboardLayout& layout, platform::KeyInjector& injector,
               std::uint8_t virtualKey, bool release, char32_t character = 0);

}  // namespace keyloom::testing
