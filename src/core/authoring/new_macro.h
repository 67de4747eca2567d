#pragma once
// Storing what the Macro Assistant gathered as a new catalogue slot, and writing an advanced
// macro's text file.

#include <cstdint>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_files.h"
#include "core/triggers/shell_folder.h"

namespace keyloom {

struct NewMacro {
    MacroType kind = MacroType::kAdvanced;
    std::string name;  // as typed; stored without blanks at its ends
    std::uint16_t hotKey = 0;
    std::string trigger;       // as typed
    std::string abbreviation;  // as typed; stored trimmed
    LaunchValue launch;        // a launch: command line, parameters and start folder as typed
    bool highSpeed = false;
    std::string text;  // an advanced macro's text (UTF-8)
    // A recording: the stored name it was recorded under, when that is not the final name.
    std::string recordedUnder;
};

// Takes slot Entries + 1 and writes its keys in the order of the kind, all in one locked write
// of the catalogue; writes an advanced macro's text file, or makes a recording made under
// another name the file of the final name, under the same lock. Returns the slot. Throws Error
// "Unable to write to ..." or "Cannot create file ...", "Cannot open file ..." for a recorded
// macro whose recording is not there, or the name's or the abbreviation's refusal when another
// copy has taken it meanwhile; then the catalogue is as it was and no file is left behind.
int saveNewMacro(Catalogue& catalogue, const std::string& folder, const NewMacro& macro);

// The folder of the shortcut list's item `choice` ("No Shortcut", "On Desktop", "On Start
// Menu", "On Programs Menu", "In StartUp Folder", "In Favorites Folder", "In Personal Folder"):
// sfNone for "No Shortcut" and for anything else.
TShellFolder shortcutFolder(int choice);

// Creates or replaces the file with exactly `text`: no line end is added. The old file stays
// whole until the new one is complete (a full disk loses nothing), and the file is its owner's
// alone, also when it was readable by others before. Throws Error "Cannot create file <path>",
// also for a file its owner made read-only.
void writeMacroText(const std::string& path, const std::string& text);

}  // namespace keyloom
