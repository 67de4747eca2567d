#pragma once
// A macro slot of the catalogue as one value: every part reads and writes a macro through
// these, never by key name. The per-slot readers beside readMacro serve the loops that visit
// every slot for one key (the hotkeys, the window triggers), at the cost of one lookup each.

#include <cstdint>
#include <string>

#include "core/catalogue/macro_files.h"
#include "core/catalogue/profile_document.h"

namespace keyloom {

struct Macro {
    std::string name;  // Name as stored, empty for a slot without one
    MacroType type = MacroType::kNone;
    std::int32_t hotKey = 0;  // HotKey as stored (see hotkey_value.h)
    // FileName: for a launch macro "command~~parameters~~folder" (see launch), for the others
    // the macro's own file in the Keyloom folder.
    std::string fileName;
    std::string trigger;       // the window title that starts the macro, empty for none
    std::int32_t speed = 1;    // Speed of a mouse and keyboard recording: 2 plays it fast
    std::string abbreviation;  // typed anywhere, it is erased and runs the macro; empty for none

    LaunchValue launch() const { return splitLaunchValue(fileName); }
    bool operator==(const Macro&) const = default;
};

// Slot `slot` as the document holds it now (defaults for keys it lacks).
Macro readMacro(const ProfileDocument& doc, int slot);

// Writes the whole macro into slot `slot` (call it inside Catalogue::edit): Name, Type (unless
// kNone), HotKey and Trigger; Abbreviation when it has one or the slot had one (a section
// without one stays as an older Keyloom writes it); FileName for a launch macro and those with a
// file of their own; Speed for a mouse and keyboard recording. Keys of the slot it does not write
// stay as they are. A new slot gets its keys in the order the program has always written them.
void writeMacro(ProfileDocument& doc, int slot, const Macro& macro);

std::string macroName(const ProfileDocument& doc, int slot, std::string_view defaultName = {});
// The Name as stored (empty for none), valid until the document changes: for the loops that
// compare every slot's name.
std::string_view storedMacroName(const ProfileDocument& doc, int slot);
// The name as the macro list shows it: "Macro" and the number for a slot without one.
std::string listedMacroName(const ProfileDocument& doc, int slot);
std::int32_t macroHotKey(const ProfileDocument& doc, int slot);
std::string macroTrigger(const ProfileDocument& doc, int slot);
std::string macroAbbreviation(const ProfileDocument& doc, int slot);

// FoundHandle: the windows the slot's trigger has started the macro for (window_trigger.h).
std::string foundHandles(const ProfileDocument& doc, int slot);
// Whether FoundHandle lists any window.
bool listsFoundHandles(const ProfileDocument& doc, int slot);
void writeFoundHandles(ProfileDocument& doc, int slot, std::string_view handles);

}  // namespace keyloom
