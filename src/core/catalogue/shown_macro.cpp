#include "core/catalogue/shown_macro.h"

#include "core/catalogue/macro.h"
#include "core/catalogue/settings.h"

namespace keyloom {

ShownMacro macroInSlot(const ProfileDocument& doc, int slot) {
    if (slot < 1 || slot > readSetting(doc, settings::kEntries)) {
        return ShownMacro{slot, {}, kNoSlot};
    }
    return ShownMacro{slot, listedMacroName(doc, slot), readMacro(doc, slot).type};
}

void expectShownMacro(const ProfileDocument& doc, const ShownMacro& shown) {
    const ShownMacro now = macroInSlot(doc, shown.slot);
    if (now.type == kNoSlot || now != shown) {
        throw CatalogueChanged();
    }
}

}  // namespace keyloom
