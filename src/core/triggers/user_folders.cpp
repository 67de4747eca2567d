/*
 * Resolves a TShellFolder to a path from the user's home, the XDG base directory variables and
 * user-dirs.dirs. shellFolderPath chooses the source: desktop and documents go through
 * userDirectory, which parses that file line by line, while the application and autostart folders
 * come straight from baseDirectory. The environment is reached only through the UserEnvironment
 * passed in, so a caller can supply its own. Whether the resulting folder exists is not checked.
 */
#include "core/triggers/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace keyloom {
namespace {

namespace fs = std::filesystem;

// A base directory variable; the base directory rules ignore one that is not absolute.
fs::path baseDirectory(const UserEnvironment& user, const std::string& variable,
                       const fs::path& defaultUnderHome) {
    // An empty value is not absolute either, so a variable set to nothing still gives the default.
    if (const auto value = user.variable(variable); value && fs::path(*value).is_absolute()) {
        return *value;
    }
    return fs::path(user.home) / defaultUnderHome;
}

void skipBlanks(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
}

// Moves `rest` on only when the prefix matches, so after a failed attempt the caller can test the
// same text for something else.
bool consume(std::string_view& rest, std::string_view prefix) {
    if (!rest.starts_with(prefix)) {
        return false;
    }
    rest.remove_prefix(prefix.size());
    return true;
}

// The folder of one `KEY="$HOME/relative"` or `KEY="/absolute"` line, as xdg-user-dirs writes
// them; nullopt for any other line.
std::optional<fs::path> userDirectoryOfLine(std::string_view line, std::string_view key,
                                            const std::string& home) {
    skipBlanks(line);
    // This is only a prefix match; the "=" required next turns away a longer key that begins the
    // same way.
    if (!consume(line, key)) {
        return std::nullopt;
    }
    skipBlanks(line);
    if (!consume(line, "=")) {
        return std::nullopt;
    }
    skipBlanks(line);
    if (!consume(line, "\"")) {
        return std::nullopt;
    }
    std::string folder;
    if (consume(line, "$HOME")) {
        if (!line.starts_with('/') && !line.starts_with('"')) {
            return std::nullopt;  // $HOMEWORK is no folder under $HOME
        }
        // The remaining text starts with a slash or the closing quote, so it can simply be
        // appended: with home /home/u, "$HOME/Docs" gives /home/u/Docs and "$HOME" gives /home/u.
        folder = home;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    // A backslash makes the next character literal, so an escaped quote does not end the value.
    // Without a closing quote the value runs to the end of the line.
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        folder += line[i];
    }
    // "/data/docs//" becomes "/data/docs"; the size test keeps a bare "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return fs::path(folder);
}

// An XDG user directory (DESKTOP, DOCUMENTS): the last line that sets it wins.
fs::path userDirectory(const UserEnvironment& user, std::string_view name,
                       const fs::path& defaultUnderHome) {
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    // If the file cannot be opened, the loop reads nothing and the default applies.
    std::ifstream file(baseDirectory(user, "XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::optional<fs::path> found;
    for (std::string line; std::getline(file, line);) {
        if (auto folder = userDirectoryOfLine(line, key, user.home)) {
            found = std::move(folder);
        }
    }
    return found ? *found : fs::path(user.home) / defaultUnderHome;
}

}  // namespace

UserEnvironment UserEnvironment::ofThisProcess() {
    // An unset HOME becomes "", which shellFolderPath answers with nullopt.
    const char* home = std::getenv("HOME");
    return UserEnvironment{home != nullptr ? home : "",
                           [](const std::string& name) -> std::optional<std::string> {
                               const char* value = std::getenv(name.c_str());
                               if (value == nullptr) {
                                   return std::nullopt;
                               }
                               return std::string(value);
                           }};
}

std::optional<fs::path> shellFolderPath(TShellFolder folder, const UserEnvironment& user) {
    // Checked before the switch, so without an absolute home even an absolute XDG_DATA_HOME gives
    // no folder.
    if (!fs::path(user.home).is_absolute()) {
        return std::nullopt;
    }
    switch (folder) {
        case TShellFolder::sfDesktop:
            return userDirectory(user, "DESKTOP", "Desktop");
        case TShellFolder::sfPersonal:
            return userDirectory(user, "DOCUMENTS", "Documents");
        case TShellFolder::sfStartMenu:
        case TShellFolder::sfPrograms:
        case TShellFolder::sfFavorites:
            return baseDirectory(user, "XDG_DATA_HOME", ".local/share") / "applications";
        case TShellFolder::sfStartup:
            return baseDirectory(user, "XDG_CONFIG_HOME", ".config") / "autostart";
        case TShellFolder::sfNone:
        case TShellFolder::sfFonts:
        case TShellFolder::sfRecent:
        case TShellFolder::sfSendTo:
        case TShellFolder::sfTemplates:
            break;
    }
    return std::nullopt;
}

}  // namespace keyloom
