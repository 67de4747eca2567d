#include "core/catalogue/macro_list.h"

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro.h"
#include "core/catalogue/slots.h"

namespace keyloom {
namespace {

int imageForType(int type) {
    switch (type) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 1;
        default:
            return MacroRow::kNoImage;
    }
}

}  // namespace

std::vector<MacroRow> macroListRows(const Catalogue& catalogue,
                                    const platform::KeyboardLayout& layout) {
    using namespace catalogue_keys;
    const auto snapshot = catalogue.current();
    const ProfileDocument& doc = *snapshot;
    const int entries = slotCount(doc);
    std::vector<MacroRow> rows;
    rows.reserve(static_cast<std::size_t>(entries));
    for (int slot = 1; slot <= entries; ++slot) {
        const std::string section = macroSection(slot);
        MacroRow row;
        row.image = imageForType(doc.readInteger(section, kType, 1));
        row.type = static_cast<MacroType>(doc.readInteger(section, kType, 0));
        row.name = listedMacroName(doc, slot);
        row.hotkeyText =
            hotkeyText(static_cast<std::uint16_t>(doc.readInteger(section, kHotKey, 0)), layout);
        row.trigger = doc.readString(section, kTrigger);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace keyloom
