#pragma once
// Types text key by key as the keystroke sender does: for each character the modifiers of its
// shift state go down, the key is pressed and released, the modifiers come up, and the host
// pumps its events once. Characters the layout skips are not typed.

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
