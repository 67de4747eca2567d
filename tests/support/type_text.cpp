#include "support/type_text.h"

#include <vector>

namespace keyloom::testing {

namespace vk = platform::vk;
namespace shift_state = platform::shift_state;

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
    for (char32_t ch : text) {
        const auto stroke = layout.keyForCharacter(ch);
        if (!stroke) {
            continue;
        }
        std::vector<std::uint8_t> modifiers;
        if (stroke->shiftState & shift_state::kCtrl) {
            modifiers.push_back(vk::kControl);
            if (stroke->shiftState & shift_state::kAlt) {
                modifiers.push_back(vk::kMenu);
            }
        }
        if (stroke->shiftState & shift_state::kShift) {
            modifiers.push_back(vk::kShift);
        }
        for (auto modifier : modifiers) {
            injectKey(layout, injector, modifier, false);
        }
        injectKey(layout, injector, stroke->virtualKey, false, ch);
        injectKey(layout, injector, stroke->virtualKey, true, ch);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
            injectKey(layout, injector, *it, true);
        }
        host.processPendingEvents();
    }
    injector.typingFinished();
}

}  // namespace keyloom::testing
