#include "core/catalogue/macro_names.h"

#include <algorithm>
#include <string>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/slots.h"
#include "core/text/text.h"

namespace keyloom {

bool namesFileInFolder(std::string_view name) {
    return name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool isUsableMacroName(std::string_view trimmedName) {
    const bool plain = std::none_of(trimmedName.begin(), trimmedName.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return c == '"' || code < 32 || code == 127;
    });
    return plain && !trimmedName.empty() && namesFileInFolder(trimmedName);
}

bool nameTakenByAnotherSlot(const Catalogue& catalogue, int slot, std::string_view name) {
    using namespace catalogue_keys;
    const std::string wanted = text::trimTrailingControl(name);
    const ProfileDocument& doc = catalogue.current();
    const int entries = slotCount(doc);
    for (int other = 1; other <= entries; ++other) {
        if (other == slot) {
            continue;
        }
        const std::string otherName =
            doc.readString(macroSection(other), kName, "Macro" + std::to_string(other));
        if (text::equalsIgnoringAsciiCase(text::trimTrailingControl(otherName), wanted)) {
            return true;
        }
    }
    return false;
}

}  // namespace keyloom
