#include "core/triggers/shortcuts.h"

#include "core/catalogue/macro.h"
#include "core/error.h"
#include "core/text/user_text.h"
#include "core/triggers/desktop_entry.h"
#include "core/triggers/shortcut_file.h"

namespace keyloom {

namespace fs = std::filesystem;

std::string programIconFile(const std::string& programFolder) {
    const fs::path installed = fs::path(programFolder) / ".." / "share" / "icons" / "hicolor" /
                               "scalable" / "apps" / "keyloom.svg";
    std::error_code error;
    // The error code keeps a failed lookup from throwing; it counts as not found, and the icon
    // beside the program is named without checking that it exists.
    if (fs::is_regular_file(installed, error)) {
        return installed.lexically_normal().string();
    }
    return (fs::path(programFolder) / "keyloom.svg").string();
}

void Shortcut_Create(TShellFolder folder, int slot, const Catalogue& catalogue,
                     const ShortcutPlaces& places) {
    const std::string name = macroName(*catalogue.current(), slot, "Error");
    const auto path = shellFolderPath(folder, places.user);
    const std::string fileName = shortcutFileName(folder, name);
    const ShortcutEntry entry{name, places.programFolder + "keyloom", places.keyloomFolder,
                              programIconFile(places.programFolder)};
    const bool fits = fitsInDesktopEntry(entry.macroName) && fitsInDesktopEntry(entry.program) &&
                      fitsInDesktopEntry(entry.workingFolder) && fitsInDesktopEntry(entry.icon);
    if (!path || fileName.empty() || !fits) {
        throw Error(UserText::tr(kShortcutWriteError));
    }
    writeShortcutFile(*path / fileName, desktopEntryText(entry));
}

}  // namespace keyloom
