#include "core/catalogue/slots.h"

#include <algorithm>
#include <charconv>

#include "core/catalogue/settings.h"

namespace keyloom {

std::optional<int> slotOfSection(std::string_view sectionName) {
    // Every read of a slot's key comes here: the prefix is compared in place.
    constexpr std::string_view kPrefix = "MACRO";
    if (sectionName.size() <= kPrefix.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        const char c = sectionName[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != kPrefix[i]) {
            return std::nullopt;
        }
    }
    const std::string_view digits = sectionName.substr(kPrefix.size());
    if (digits.front() < '1' || digits.front() > '9') {
        return std::nullopt;  // no sign and no leading zero: "Macro05" is no slot
    }
    int slot = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return slot;
}

int slotCount(const ProfileDocument& doc) {
    const int entries = std::min(readSetting(doc, settings::kEntries), kMostSlots);
    return doc.lastSlotWithSection(entries);
}

}  // namespace keyloom
