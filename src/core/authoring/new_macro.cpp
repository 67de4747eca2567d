#include "core/authoring/new_macro.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/authoring/macro_name_rules.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/file_system.h"
#include "core/catalogue/macro_names.h"
#include "core/error.h"
#include "core/text/user_text.h"
#include "core/triggers/abbreviation_rules.h"

namespace keyloom {
namespace {

constexpr std::string_view kLaunchSeparator = "~~";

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

// Only a macro that has one gets the key: the others' sections stay as an older Keyloom
// writes them.
void writeAbbreviation(ProfileDocument& doc, const std::string& section, std::string_view typed) {
    const std::string stored = storedAbbreviation(typed);
    if (!stored.empty()) {
        doc.writeString(section, catalogue_keys::kAbbreviation, stored);
    }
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
    if (choice < 0 || choice >= static_cast<int>(std::size(kFolders))) {
        return TShellFolder::sfNone;
    }
    return kFolders[choice];
}

int saveNewMacro(Catalogue& catalogue, const std::string& folder, const NewMacro& macro) {
    using namespace catalogue_keys;
    const std::string stored = storedMacroName(macro.name);
    const std::string file = macroFileName(stored, macro.kind);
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
            slot = doc.readInteger(kMain, kEntries, 0) + 1;
            doc.writeInteger(kMain, kEntries, slot);
            const std::string section = macroSection(slot);
            doc.writeString(section, kName, stored);
            doc.writeInteger(section, kType, macro.kind);
            doc.writeString(section, kHotKey, std::to_string(macro.hotKey));
            if (macro.kind == kLaunch) {
                const LaunchValue& launch = macro.launch;
                doc.writeString(section, kFileName,
                                launch.command + std::string(kLaunchSeparator) + launch.parameters +
                                    std::string(kLaunchSeparator) + launch.folder);
                doc.writeString(section, kTrigger, macro.trigger);
                writeAbbreviation(doc, section, macro.abbreviation);
                return;
            }
            doc.writeString(section, kTrigger, macro.trigger);
            writeAbbreviation(doc, section, macro.abbreviation);
            if (macro.kind == kAdvanced) {
                writeMacroText(folder + file, macro.text);
                textWritten = true;
            } else {
                renamedFrom = renameRecording(folder, macro, file);
                // A recording that failed, or was never made, left no journal: a macro
                // without one would play nothing.
                std::error_code ignored;
                if (!std::filesystem::is_regular_file(folder + file, ignored)) {
                    throw Error(UserText::tr("Cannot open file %1", {folder + file}));
                }
            }
            doc.writeString(section, kFileName, file);
            if (macro.kind == kRecordedMouse) {
                doc.writeInteger(section, kSpeed, macro.highSpeed ? 2 : 1);
            }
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
