#include "core/catalogue/delete_macro.h"

#include <filesystem>
#include <system_error>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/slots.h"

namespace keyloom {

using namespace catalogue_keys;

namespace {

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

void DeleteMacro(Catalogue& catalogue, const std::string& programDirectory, int slot,
                 const std::string& rowCaption, const std::function<void(int slot)>& renumbered) {
    removeQuietly(programDirectory + rowCaption + ".key");
    removeQuietly(programDirectory + rowCaption + ".dat");

    catalogue.edit([slot](ProfileDocument& doc) {
        const int entries = doc.readInteger(kMain, kEntries, 0);
        // One pass over the sections, whatever the number of slots that move.
        doc.renameSections([&](std::string_view name) -> std::optional<std::string> {
            const auto moved = slotOfSection(name);
            if (!moved || *moved < slot || *moved > entries) {
                return std::string(name);
            }
            if (*moved == slot) {
                return std::nullopt;
            }
            return macroSection(*moved - 1);
        });
        doc.writeInteger(kMain, kEntries, entries - 1);
    });
    if (renumbered) {
        renumbered(slot);
    }
}

}  // namespace keyloom
