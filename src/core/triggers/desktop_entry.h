#pragma once
// A shortcut file as a freedesktop Desktop Entry: a launcher that starts the program with
// /Open:"NAME" /Close, so that it runs that macro and then ends. Whatever the name holds, it
// reaches the program as part of that one argument and is never read as a field code.

#include <string>
#include <string_view>

#include "core/triggers/shell_folder.h"

namespace keyloom {

struct ShortcutEntry {
    std::string macroName;
    std::string program;        // absolute path of the program to start
    std::string workingFolder;  // the folder it starts in
    std::string icon;           // path of the icon file
};

// The file's whole text.
std::string desktopEntryText(const ShortcutEntry& entry);

// Whether a text can stand in a launcher: a control character other than tab, line feed and
// carriage return (which have escapes) makes the file invalid.
bool fitsInDesktopEntry(std::string_view text);

// One argument of an Exec line: in double quotes, with the characters that are special there
// escaped, when it holds anything the launcher would otherwise split or interpret.
std::string execArgument(std::string_view argument);

// The shortcut's file name for a macro: the part of the name after its last "/" and
// ".desktop"; in the applications and autostart folders with "keyloom-" before it, so that a
// macro named like an installed program never hides that program's own launcher. Empty when
// the name leaves nothing to name the file after.
std::string shortcutFileName(TShellFolder folder, std::string_view macroName);

}  // namespace keyloom
