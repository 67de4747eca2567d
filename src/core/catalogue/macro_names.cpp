#include "core/catalogue/macro_names.h"

#include "core/catalogue/macro.h"
#include "core/catalogue/slots.h"
#include "core/text/text.h"

namespace keyloom {

std::string storedMacroName(std::string_view typed) {
    return text::trimControl(typed);
}

bool namesFileInFolder(std::string_view name) {
    // The explicit length 2 keeps the NUL in the search set; built from the literal alone, the
    // view would end at "/".
    return name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::string> otherSlotNames(const ProfileDocument& doc, int slot) {
    const int entries = slotCount(doc);
    std::vector<std::string> names;
    for (int other = 1; other <= entries; ++other) {
        if (other != slot) {
            names.push_back(listedMacroName(doc, other));
        }
    }
    return names;
}

std::vector<std::string> otherSlotNames(const Catalogue& catalogue, int slot) {
    return otherSlotNames(*catalogue.current(), slot);
}

std::optional<int> nextSlotNamed(const Catalogue& catalogue, std::string_view wanted, int from) {
    const auto snapshot = catalogue.current();
    const ProfileDocument& doc = *snapshot;
    const int entries = slotCount(doc);
    for (int slot = from; slot <= entries; ++slot) {
        if (text::equalsIgnoringAsciiCase(storedMacroName(doc, slot), wanted)) {
            return slot;
        }
    }
    return std::nullopt;
}

}  // namespace keyloom
