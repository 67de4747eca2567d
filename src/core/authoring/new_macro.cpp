#include "core/authoring/new_macro.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/authoring/macro_name_rules.h"
#include "core/catalogue/file_system.h"
#include "core/catalogue/macro.h"
#include "core/catalogue/macro_names.h"
#include "core/catalogue/settings.h"
#include "core/error.h"
#include "core/text/user_text.h"
#include "core/triggers/abbreviation_rules.h"

namespace keyloom {
namespace {

// The recording was made under the name then typed; the slot names the file of the final
// name, so the file follows. Like every rename of a macro file, a failure is silent. Returns
// the file it renamed, to put back if the slot cannot be written.
std::optional<std::string> renameRecording(const std::string& folder, const NewMacro& macro,
                                           const std::string& file) {
    if (macro.recordedUnder.empty()) {
        return std::nullopt;
    }
    const std::string recorded = macroFileName(macro.recordedUnder, macro.kind);
    if (recorded == file) {
        return std::nullopt;
    }
    std::error_code failed;
    std::filesystem::rename(folder + recorded, folder + file, failed);
    return failed ? std::nullopt : std::optional(recorded);
}

}  // namespace

void writeMacroText(const std::string& path, const std::string& text) {
    if (!fs::replaceFile(path, text, fs::ReplacedMode::kOwnerOnly)) {
        throw Error(UserText::tr("Cannot create file %1", {path}));
    }
}

TShellFolder shortcutFolder(int choice) {
    static constexpr TShellFolder kFolders[] = {
        TShellFolder::sfNone,     TShellFolder::sfDesktop, TShellFolder::sfStartMenu,
        TShellFolder::sfPrograms, TShellFolder::sfStartup, TShellFolder::sfFavorites,
        TShellFolder::sfPersonal,
    };
    // Guards the table index: 4 gives sfStartup, while -1 and 7 give sfNone.
    if (choice < 0 || choice >= static_cast<int>(std::size(kFolders))) {
        return TShellFolder::sfNone;
    }
    return kFolders[choice];
}

int saveNewMacro(Catalogue& catalogue, const std::string& folder, const NewMacro& macro) {
    const std::string name = storedMacroName(macro.name);
    const std::string file = macroFileName(name, macro.kind);
    // The whole slot is one locked write: another copy that adds or deletes a macro meanwhile
    // sees no slot, or all of it, and never renumbers a slot half written. The macro's file is
    // put in place under the same lock, once the name is known to be free.
    int slot = 0;
    bool textWritten = false;
    std::optional<std::string> renamedFrom;
    try {
        catalogue.edit([&](ProfileDocument& doc) {
            if (const auto refusal = nameRefusal(macro.name, otherSlotNames(doc, 0))) {
                throw Error(*refusal);
            }
            if (const auto refusal =
                    abbreviationRefusal(macro.abbreviation, otherSlotAbbreviations(doc, 0))) {
                throw Error(*refusal);
            }
            slot = readSetting(doc, settings::kEntries) + 1;
            writeSetting(doc, settings::kEntries, slot);
            Macro stored{.name = name,
                         .type = macro.kind,
                         .hotKey = macro.hotKey,
                         .fileName = {},
                         .trigger = macro.trigger,
                         .abbreviation = storedAbbreviation(macro.abbreviation)};
            if (macro.kind == MacroType::kLaunch) {
                stored.fileName = joinLaunchValue(macro.launch);
            } else if (macro.kind == MacroType::kAdvanced) {
                writeMacroText(folder + file, macro.text);
                textWritten = true;
                stored.fileName = file;
            } else {
                renamedFrom = renameRecording(folder, macro, file);
                // A recording that failed, or was never made, left no journal: a macro
                // without one would play nothing.
                std::error_code ignored;
                if (!std::filesystem::is_regular_file(folder + file, ignored)) {
                    throw Error(UserText::tr("Cannot open file %1", {folder + file}));
                }
                stored.fileName = file;
                stored.speed = macro.highSpeed ? 2 : 1;
            }
            writeMacro(doc, slot, stored);
        });
    } catch (...) {
        // No slot names the file: the text would be a stray file under a name still free, and
        // the recording goes back to the name the assistant knows it by.
        std::error_code ignored;
        if (textWritten) {
            std::filesystem::remove(folder + file, ignored);
        }
        if (renamedFrom) {
            std::filesystem::rename(folder + file, folder + *renamedFrom, ignored);
        }
        throw;
    }
    return slot;
}

}  // namespace keyloom
