#include "core/catalogue/shown_macro.h"

#include "core/catalogue/catalogue_keys.h"

namespace keyloom {

ShownMacro macroInSlot(const ProfileDocument& doc, int slot) {
    using namespace catalogue_keys;
    if (slot < 1 || slot > doc.readInteger(kMain, kEntries, 0)) {
        return ShownMacro{slot, {}, -1};
    }
    const std::string section = macroSection(slot);
    return ShownMacro{slot, doc.readString(section, kName, "Macro" + std::to_string(slot)),
                      doc.readInteger(section, kType, 0)};
}

void expectShownMacro(const ProfileDocument& doc, const ShownMacro& shown) {
    const ShownMacro now = macroInSlot(doc, shown.slot);
    if (now.type == -1 || now != shown) {
        throw CatalogueChanged();
    }
}

}  // namespace keyloom
