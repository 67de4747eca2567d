#include "core/catalogue/delete_macro.h"

#include <filesystem>
#include <system_error>

#include "core/catalogue/catalogue_keys.h"

namespace keyloom {

using namespace catalogue_keys;

namespace {

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

void DeleteMacro(Catalogue& catalogue, const std::string& programDirectory, int slot,
                 const std::string& rowCaption) {
    removeQuietly(programDirectory + rowCaption + ".key");
    removeQuietly(programDirectory + rowCaption + ".dat");

    catalogue.edit([slot](ProfileDocument& doc) {
        const int entries = doc.readInteger(kMain, kEntries, 0);
        for (int c = slot; c <= entries - 1; ++c) {
            doc.renameSection(macroSection(c + 1), macroSection(c));
        }
        doc.eraseSection(macroSection(entries));
        doc.writeInteger(kMain, kEntries, entries - 1);
    });
}

}  // namespace keyloom
