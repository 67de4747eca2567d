#include "core/catalogue/macro_names.h"

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/slots.h"
#include "core/text/text.h"

namespace keyloom {

std::string storedMacroName(std::string_view typed) {
    return text::trimControl(typed);
}

bool namesFileInFolder(std::string_view name) {
    return name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::string> otherSlotNames(const ProfileDocument& doc, int slot) {
    using namespace catalogue_keys;
    const int entries = slotCount(doc);
    std::vector<std::string> names;
    for (int other = 1; other <= entries; ++other) {
        if (other != slot) {
            names.push_back(
                doc.readString(macroSection(other), kName, "Macro" + std::to_string(other)));
        }
    }
    return names;
}

std::vector<std::string> otherSlotNames(const Catalogue& catalogue, int slot) {
    return otherSlotNames(*catalogue.current(), slot);
}

std::optional<int> nextSlotNamed(const Catalogue& catalogue, std::string_view wanted, int from) {
    using namespace catalogue_keys;
    const auto snapshot = catalogue.current();
    const ProfileDocument& doc = *snapshot;
    const int entries = slotCount(doc);
    for (int slot = from; slot <= entries; ++slot) {
        if (text::equalsIgnoringAsciiCase(doc.readString(macroSection(slot), kName), wanted)) {
            return slot;
        }
    }
    return std::nullopt;
}

}  // namespace keyloom
