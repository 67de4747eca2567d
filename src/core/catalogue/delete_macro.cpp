#include "core/catalogue/delete_macro.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/macro_names.h"
#include "core/catalogue/slots.h"

namespace keyloom {

using namespace catalogue_keys;

namespace {

// The FileName of every slot but `slot`: two macros of one name share their files.
std::set<std::string> filesOfOtherSlots(const Catalogue& catalogue, int slot) {
    const ProfileDocument& doc = catalogue.current();
    const int entries = slotCount(doc);
    std::set<std::string> names;
    for (int other = 1; other <= entries; ++other) {
        if (other != slot) {
            names.insert(doc.readString(macroSection(other), kFileName));
        }
    }
    return names;
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

void DeleteMacro(Catalogue& catalogue, const std::string& programDirectory, int slot,
                 const std::string& rowCaption, const std::function<void(int slot)>& renumbered) {
    if (namesFileInFolder(rowCaption)) {
        const std::set<std::string> kept = filesOfOtherSlots(catalogue, slot);
        for (const char* extension : {".key", ".dat"}) {
            const std::string file = rowCaption + extension;
            if (!kept.contains(file)) {
                removeQuietly(programDirectory + file);
            }
        }
    }

    bool moved = false;
    catalogue.edit([slot, &moved](ProfileDocument& doc) {
        const int entries = doc.readInteger(kMain, kEntries, 0);
        // A slot that another copy has deleted meanwhile is gone: nothing else moves.
        if (slot < 1 || slot > entries) {
            return;
        }
        // One pass over the sections, whatever the number of slots that move.
        doc.renameSections([&](std::string_view name) -> std::optional<std::string> {
            const auto section = slotOfSection(name);
            if (!section || *section < slot || *section > entries) {
                return std::string(name);
            }
            if (*section == slot) {
                return std::nullopt;
            }
            return macroSection(*section - 1);
        });
        doc.writeInteger(kMain, kEntries, entries - 1);
        moved = true;
    });
    if (moved && renumbered) {
        renumbered(slot);
    }
}

}  // namespace keyloom
