#pragma once
// Who keeps a combination from working as a macro's hotkey: a macro of the bank (the lower slot
// wins), another key of Keyloom's own, or another program on the desktop.

#include <cstdint>
#include <functional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/hotkey_router.h"

namespace keyloom {

struct HotkeyHolder {
    enum class Kind { kNobody, kMacro, kKeyloom, kOtherProgram };
    Kind kind = Kind::kNobody;
    int slot = 0;  // the bank's slot, for kMacro
    bool operator==(const HotkeyHolder&) const = default;
};

// Whether another program holds a combination (registration modifiers, virtual key).
using HeldElsewhere = std::function<bool(unsigned modifiers, std::uint8_t virtualKey)>;

// Our own registrations are looked up first: the desktop is asked only about a combination
// none of ours holds, since asking it about one of ours would meet our own grab.
HotkeyHolder findHotkeyHolder(std::uint16_t value, HotkeyBank& bank, const HotkeyRouter& router,
                              const HeldElsewhere& heldElsewhere);

// Why the combination will not run the macro in `ownSlot` (0 for a macro still to be made),
// for the user; "" when nothing stands in its way. Keyloom's other keys (the recording stop
// key) are let go when their window closes, so they do not count.
std::string hotkeyTakenReason(const HotkeyHolder& holder, const Catalogue& catalogue, int ownSlot);

}  // namespace keyloom
