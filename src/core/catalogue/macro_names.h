#pragma once
// Names of macros as the catalogue holds them, and the files they may name: a macro's name
// also names its files in the Keyloom folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace keyloom {

// A typed name as the catalogue gives it back: blanks (codes 0 to 32) at both ends removed.
// Every check of a name and every write of one, and the macro's file name, use this form.
std::string storedMacroName(std::string_view typed);

// Appended to a folder, the name cannot lead out of it: no "/" or NUL, not "." or "..".
bool namesFileInFolder(std::string_view name);

// The names of every slot but `slot`, as the macro list shows them ("Macro" and the number for
// a slot without a name).
std::vector<std::string> otherSlotNames(const ProfileDocument& doc, int slot);
std::vector<std::string> otherSlotNames(const Catalogue& catalogue, int slot);

// The first slot from `from` on whose Name equals `wanted`, ASCII letter case ignored: one look
// at the file, however many slots it passes over. A lookup by name calls it again after each
// slot it runs, and so sees what that run changed.
std::optional<int> nextSlotNamed(const Catalogue& catalogue, std::string_view wanted, int from);

}  // namespace keyloom
