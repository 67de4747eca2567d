#include "core/triggers/abbreviation_rules.h"

#include <algorithm>

#include "core/catalogue/macro.h"
#include "core/catalogue/slots.h"
#include "core/text/text.h"

namespace keyloom {
namespace {

bool isBlank(char32_t c) {
    return c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0x2007 || c == 0x202F ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x3000;
}

}  // namespace

std::string storedAbbreviation(std::string_view typed) {
    std::u32string characters = text::toUtf32(typed);
    const auto first = std::find_if_not(characters.begin(), characters.end(), isBlank);
    const auto last = std::find_if_not(characters.rbegin(), characters.rend(), isBlank).base();
    if (first >= last) {
        return {};
    }
    return text::toUtf8(std::u32string(first, last));
}

std::vector<OtherAbbreviation> otherSlotAbbreviations(const ProfileDocument& doc, int slot) {
    std::vector<OtherAbbreviation> others;
    const int entries = slotCount(doc);
    for (int other = 1; other <= entries; ++other) {
        std::string abbreviation = macroAbbreviation(doc, other);
        if (other != slot && !abbreviation.empty()) {
            others.push_back({listedMacroName(doc, other), std::move(abbreviation)});
        }
    }
    return others;
}

std::optional<std::string> abbreviationRefusal(std::string_view typed,
                                               const std::vector<OtherAbbreviation>& others) {
    const std::string stored = storedAbbreviation(typed);
    if (stored.empty()) {
        return std::nullopt;  // no abbreviation
    }
    const std::u32string characters = text::toUtf32(stored);
    if (characters.size() < 2) {
        return UserText::tr(kAbbreviationTooShortMessage);
    }
    if (std::any_of(characters.begin(), characters.end(), isBlank)) {
        return UserText::tr(kAbbreviationBlanksMessage);
    }
    const auto taken = std::find_if(others.begin(), others.end(), [&](const auto& other) {
        return other.abbreviation == stored;
    });
    if (taken != others.end()) {
        return UserText::tr(kAbbreviationTakenMessage, {taken->macroName});
    }
    return std::nullopt;
}

}  // namespace keyloom
