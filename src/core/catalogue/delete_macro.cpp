#include "core/catalogue/delete_macro.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/macro_names.h"
#include "core/catalogue/settings.h"
#include "core/catalogue/slots.h"

namespace keyloom {

using namespace catalogue_keys;

namespace {

// The FileName of every slot but `slot`: two macros of one name share their files.
std::set<std::string> filesOfOtherSlots(const ProfileDocument& doc, int slot) {
    const int entries = slotCount(doc);
    std::set<std::string> names;
    for (int other = 1; other <= entries; ++other) {
        if (other != slot) {
            names.insert(doc.readString(macroSection(other), kFileName));
        }
    }
    return names;
}

// The deleted macro's files that no other slot names.
std::vector<std::string> filesToDelete(const ProfileDocument& doc, const ShownMacro& shown) {
    std::vector<std::string> files;
    if (!namesFileInFolder(shown.name)) {
        return files;
    }
    const std::set<std::string> kept = filesOfOtherSlots(doc, shown.slot);
    for (const char* extension : {".key", ".dat"}) {
        const std::string file = shown.name + extension;
        if (!kept.contains(file)) {
            files.push_back(file);
        }
    }
    return files;
}

}  // namespace

void DeleteMacro(Catalogue& catalogue, const std::string& programDirectory, const ShownMacro& shown,
                 const std::function<void(int slot)>& renumbered) {
    std::vector<std::string> files;
    catalogue.edit([&](ProfileDocument& doc) {
        expectShownMacro(doc, shown);
        files = filesToDelete(doc, shown);
        const int entries = readSetting(doc, settings::kEntries);
        // One pass over the sections, whatever the number of slots that move.
        doc.renameSections([&](std::string_view name) -> std::optional<std::string> {
            const auto section = slotOfSection(name);
            if (!section || *section < shown.slot || *section > entries) {
                return std::string(name);
            }
            if (*section == shown.slot) {
                return std::nullopt;
            }
            return macroSection(*section - 1);
        });
        writeSetting(doc, settings::kEntries, entries - 1);
    });
    for (const std::string& file : files) {
        std::error_code ignored;
        std::filesystem::remove(programDirectory + file, ignored);
    }
    if (renumbered) {
        renumbered(shown.slot);
    }
}

}  // namespace keyloom
