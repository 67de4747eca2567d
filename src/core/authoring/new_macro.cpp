#include "core/authoring/new_macro.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/file_system.h"
#include "core/error.h"
#include "core/text/text.h"

namespace keyloom {
namespace {

constexpr std::string_view kLaunchSeparator = "~~";

// The recording was made under the name then typed; the slot names the file of the final
// name, so the file follows. Like every rename of a macro file, a failure is silent.
void renameRecording(const std::string& folder, const NewMacro& macro, const std::string& file) {
    if (macro.recordedUnder.empty()) {
        return;
    }
    const std::string recorded = macroFileName(macro.recordedUnder, macro.kind);
    if (recorded == file) {
        return;
    }
    std::error_code ignored;
    std::filesystem::rename(folder + recorded, folder + file, ignored);
}

}  // namespace

void writeMacroText(const std::string& path, const std::string& text) {
    if (!fs::replaceFile(path, text, fs::ReplacedMode::kOwnerOnly)) {
        throw Error("Cannot create file " + path);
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
    const std::string stored = text::trimTrailingControl(macro.name);
    const std::string file = macroFileName(stored, macro.kind);
    renameRecording(folder, macro, file);

    // The next slot is taken in one locked write, so that two copies never take the same one.
    int slot = 0;
    catalogue.edit([&slot](ProfileDocument& doc) {
        slot = doc.readInteger(kMain, kEntries, 0) + 1;
        doc.writeInteger(kMain, kEntries, slot);
    });
    const std::string section = macroSection(slot);
    catalogue.writeString(section, kName, stored);
    catalogue.writeInteger(section, kType, macro.kind);
    catalogue.writeString(section, kHotKey, std::to_string(macro.hotKey));
    if (macro.kind == kLaunch) {
        const LaunchValue& launch = macro.launch;
        catalogue.writeString(section, kFileName,
                              launch.command + std::string(kLaunchSeparator) + launch.parameters +
                                  std::string(kLaunchSeparator) + launch.folder);
        catalogue.writeString(section, kTrigger, macro.trigger);
        return slot;
    }
    catalogue.writeString(section, kTrigger, macro.trigger);
    if (macro.kind == kAdvanced) {
        writeMacroText(folder + file, macro.text);
    }
    catalogue.writeString(section, kFileName, file);
    if (macro.kind == kRecordedMouse) {
        catalogue.writeInteger(section, kSpeed, macro.highSpeed ? 2 : 1);
    }
    return slot;
}

}  // namespace keyloom
