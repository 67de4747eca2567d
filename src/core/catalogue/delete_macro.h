#pragma once
// Deleting a macro: every later slot moves down by one with all of its keys, the old last
// section is erased, the slot count drops by one, and the macro's files go. The renumbering is
// one locked edit of the catalogue, so another running copy sees the old or the new numbering,
// never a mix.

#include <functional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/shown_macro.h"

namespace keyloom {

// Deletes the macro the list showed as `shown`. When its slot no longer holds that macro
// (another copy changed the list meanwhile) nothing is deleted and CatalogueChanged is thrown.
// The macro's ".key" and ".dat" files are named after its name, in `programDirectory` (the
// Keyloom folder with its trailing separator); one that is missing or cannot go is passed
// over, and they go only once the catalogue no longer lists the macro. Nothing outside that
// folder is deleted: a name holding "/" (or a NUL), or "." or "..", names no file there. A
// file that another slot still names in its FileName stays, for that macro still plays it.
// `renumbered`, when given, is told the slot once the later slots have moved down (for state
// kept per slot in memory, such as the window trigger's).
void DeleteMacro(Catalogue& catalogue, const std::string& programDirectory, const ShownMacro& shown,
                 const std::function<void(int slot)>& renumbered = {});

}  // namespace keyloom
