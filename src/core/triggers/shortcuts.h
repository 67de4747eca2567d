#pragma once
// Shortcut_Create: a shortcut file for a catalogue slot in one of the user's well-known
// folders, starting the program beside the running one so that it runs that macro and ends.

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/triggers/shell_folder.h"
#include "core/triggers/user_folders.h"

namespace keyloom {

struct ShortcutPlaces {
    UserEnvironment user;
    std::string programFolder;  // the running program's folder, with its trailing separator
    std::string keyloomFolder;  // where the catalogue and the macro files are
};

// The program's icon file: the installed one for a program installed under a prefix
// (PREFIX/bin beside PREFIX/share/icons), else the copy beside a program in the build tree.
std::string programIconFile(const std::string& programFolder);

// Writes the shortcut of slot `slot` (its Name, "Error" when it has none) into `folder`,
// replacing one of the same name. Throws Error "Erreur en écriture." when the folder has no
// counterpart here, the name leaves no file name or holds a character no launcher can, or the
// file cannot be written.
void Shortcut_Create(TShellFolder folder, int slot, const Catalogue& catalogue,
                     const ShortcutPlaces& places);

}  // namespace keyloom
