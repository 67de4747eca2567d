#include "core/triggers/hotkey_holder.h"

#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro.h"
#include "core/text/user_text.h"

namespace keyloom {

HotkeyHolder findHotkeyHolder(std::uint16_t value, HotkeyBank& bank, const HotkeyRouter& router,
                              const HeldElsewhere& heldElsewhere) {
    const DecodedHotkey key = decodeHotkey(value);
    if (value == 0 || key.virtualKey > kLastVirtualKey) {
        return {};
    }
    for (int slot = 1; slot <= HotkeyBank::kSize; ++slot) {
        const TEPHotKey& component = bank.hotkeyOfSlot(slot);
        if (component.HotKey() == value && component.registered()) {
            return {HotkeyHolder::Kind::kMacro, slot};
        }
    }
    if (router.holdsRegistered(value)) {
        return {HotkeyHolder::Kind::kKeyloom, 0};
    }
    if (heldElsewhere(key.modifiers(), static_cast<std::uint8_t>(key.virtualKey))) {
        return {HotkeyHolder::Kind::kOtherProgram, 0};
    }
    return {};
}

std::string hotkeyTakenReason(const HotkeyHolder& holder, const Catalogue& catalogue, int ownSlot) {
    switch (holder.kind) {
        case HotkeyHolder::Kind::kMacro:
            if (holder.slot == ownSlot) {
                return {};
            }
            return UserText::tr("These keys already run the macro \"%1\".",
                                {macroName(*catalogue.current(), holder.slot)});
        case HotkeyHolder::Kind::kOtherProgram:
            return UserText::tr(
                "Another program uses these keys, so they will not run this macro.");
        case HotkeyHolder::Kind::kNobody:
        case HotkeyHolder::Kind::kKeyloom:
            break;
    }
    return {};
}

}  // namespace keyloom
