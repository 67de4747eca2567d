/*
 * Finds how far a loop over the slots has to go, from the section names and the stored entry
 * count. slotCount puts each section name through slotOfSection and keeps the highest slot within
 * the count, so Entries 5 with sections Macro2 and Macro7 gives 2.
 */
#include "core/catalogue/slots.h"

#include <algorithm>
#include <charconv>

#include "core/catalogue/catalogue_keys.h"
#include "core/text/text.h"

namespace keyloom {

std::optional<int> slotOfSection(std::string_view sectionName) {
    constexpr std::string_view kPrefix = "Macro";
    // A bare "Macro" is turned away here, so digits has a first character to test below.
    if (sectionName.size() <= kPrefix.size() ||
        !text::equalsIgnoringAsciiCase(sectionName.substr(0, kPrefix.size()), kPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = sectionName.substr(kPrefix.size());
    if (digits.front() < '1' || digits.front() > '9') {
        return std::nullopt;  // no sign and no leading zero: "Macro05" is no slot
    }
    int slot = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    // Turns away trailing text, as in "Macro12a", and numbers too large for an int.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return slot;
}

int slotCount(const ProfileDocument& doc) {
    using namespace catalogue_keys;
    const int entries = std::min(doc.readInteger(kMain, kEntries, 0), kMostSlots);
    int lastWithSection = 0;
    for (const std::string_view name : doc.sectionNames()) {
        if (const auto slot = slotOfSection(name); slot && *slot <= entries) {
            lastWithSection = std::max(lastWithSection, *slot);
        }
    }
    return lastWithSection;
}

}  // namespace keyloom
