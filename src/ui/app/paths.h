#pragma once
// Where Keyloom keeps its files: $XDG_CONFIG_HOME/keyloom (default ~/.config/keyloom), for the
// catalogue and every macro's own file.

#include <string>

namespace keyloom::ui {

// Where the folder is, with a trailing separator; nothing is created.
std::string keyloomFolderPath();
// The folder, created if needed, with a trailing separator.
std::string keyloomFolder();

}  // namespace keyloom::ui
