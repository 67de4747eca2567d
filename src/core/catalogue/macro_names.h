#pragma once
// Which names a macro may take. A macro's name also names its files in the Keyloom folder, and
// the command line looks macros up by name, so a name must stay a plain file name there and
// belong to one macro only.

#include <string_view>

#include "core/catalogue/catalogue.h"

namespace keyloom {

// Appended to a folder, the name cannot lead out of it: no "/" or NUL, not "." or "..".
bool namesFileInFolder(std::string_view name);

// A name (trailing blanks removed) that makes a usable file name and shortcut: it names a file
// in the folder, is not empty and holds no double quote (the command line drops them) and no
// control character.
bool isUsableMacroName(std::string_view trimmedName);

// Another slot than `slot` has this name, compared as the lookups compare: trailing blanks
// removed, ASCII letter case ignored. A slot without a name goes by its list caption.
bool nameTakenByAnotherSlot(const Catalogue& catalogue, int slot, std::string_view name);

}  // namespace keyloom
