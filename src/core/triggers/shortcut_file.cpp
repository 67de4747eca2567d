#include "core/triggers/shortcut_file.h"

#include <fstream>
#include <random>
#include <system_error>

#include "core/error.h"
#include "core/text/user_text.h"

namespace keyloom {

namespace fs = std::filesystem;

void writeShortcutFile(const fs::path& file, const std::string& text) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // A half-written launcher is never seen: the text goes to a hidden file beside it first,
    // named apart from any other copy's that writes at the same time.
    const fs::path partial =
        file.parent_path() / (".keyloom-shortcut-" + std::to_string(std::random_device()()));
    bool written = false;
    if (!error) {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        written = static_cast<bool>(out << text) && static_cast<bool>(out.flush());
    }
    if (written) {
        fs::permissions(partial,
                        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, error);
        written = !error;
    }
    if (written) {
        fs::rename(partial, file, error);
        written = !error;
    }
    if (!written) {
        fs::remove(partial, error);
        throw Error(UserText::tr(kShortcutWriteError));
    }
}

}  // namespace keyloom
