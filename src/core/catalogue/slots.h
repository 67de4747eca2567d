#pragma once
// Which macro slots the catalogue holds. Main/Entries is typed by hand as often as not, so no
// loop trusts it alone: a slot after the last one with a section of its own reads as nothing
// but defaults, and visiting it (two thousand million times, say) would change nothing.

#include <optional>
#include <string_view>

#include "core/catalogue/profile_document.h"

namespace keyloom {

// More slots than any catalogue holds: a larger Entries is taken as this many.
constexpr int kMostSlots = 1'000'000;

// The slot of a section named "Macro" and the number (as macroSection writes it), or nullopt.
std::optional<int> slotOfSection(std::string_view sectionName);

// The slots to visit: 1..Entries, but none after the last slot with a section and at most
// kMostSlots.
int slotCount(const ProfileDocument& doc);

}  // namespace keyloom
