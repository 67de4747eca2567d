#pragma once
// Where a user's well-known folders are on a freedesktop system: the desktop and documents
// folders from user-dirs.dirs (as xdg-user-dirs writes it), the applications and autostart
// folders under the XDG data and config homes.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/triggers/shell_folder.h"

namespace keyloom {

struct UserEnvironment {
    std::string home;
    // An environment variable's value; nullopt when it is not set.
    std::function<std::optional<std::string>(const std::string& name)> variable;

    // This process's own: $HOME and its environment.
    static UserEnvironment ofThisProcess();
};

// The folder's path; nullopt for a folder this desktop has no counterpart of (fonts, recent
// files, send-to, templates, none) and when the user's home is unknown.
//   desktop                          XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
//   personal                         XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
//   start menu, programs, favorites  $XDG_DATA_HOME/applications (~/.local/share/applications)
//   startup                          $XDG_CONFIG_HOME/autostart (~/.config/autostart)
std::optional<std::filesystem::path> shellFolderPath(TShellFolder folder,
                                                     const UserEnvironment& user);

}  // namespace keyloom
