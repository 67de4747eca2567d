#pragma once
// Deleting a macro: its files go, every later slot moves down by one with all of its keys, the
// old last section is erased and the slot count drops by one. The renumbering is one locked
// edit of the catalogue, so another running copy sees the old or the new numbering, never a mix.

#include <functional>
#include <string>

#include "core/catalogue/catalogue.h"

namespace keyloom {

// Deletes slot `slot`, whose row in the macro list shows `rowCaption`. The macro's ".key" and
// ".dat" files are named after that caption, in `programDirectory` (the Keyloom folder with its
// trailing separator); one that is missing or cannot go is passed over. Nothing outside that
// folder is deleted: a caption holding "/" (or a NUL), or "." or "..", names no file there. A
// file that another slot still names in its FileName stays, for that macro still plays it.
// A slot above Entries (deleted meanwhile by another copy) changes nothing in the catalogue.
// `renumbered`, when given, is told the slot once the later slots have moved down (for state
// kept per slot in memory, such as the window trigger's).
void DeleteMacro(Catalogue& catalogue, const std::string& programDirectory, int slot,
                 const std::string& rowCaption,
                 const std::function<void(int slot)>& renumbered = {});

}  // namespace keyloom
