#include "core/playback/script_file.h"

#include <utility>

#include "core/catalogue/file_system.h"
#include "core/error.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {

namespace {

// The script last loaded, for a macro that runs again (a hotkey pressed once more): it is used
// again as long as the file's identity, size and times stay the same.
struct LoadedScript {
    std::string path;
    fs::FileStamp stamp;
    std::u32string script;
};

LoadedScript& lastLoaded() {
    static LoadedScript loaded;
    return loaded;
}

std::u32string scriptOf(std::string bytes) {
    if (const auto nul = bytes.find('\0'); nul != std::string::npos) {
        bytes.resize(nul);
    }
    const std::u32string decoded =
        text::toUtf32(text::isValidUtf8(bytes) ? bytes : text::windows1252ToUtf8(bytes));

    std::u32string script;
    script.reserve(decoded.size() + decoded.size() / 16 + 2);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= decoded.size(); ++i) {
        const bool end = i == decoded.size();
        if (!end && decoded[i] != U'\r' && decoded[i] != U'\n') {
            continue;
        }
        if (end && lineStart == i) {
            break;  // no unterminated last line
        }
        script.append(decoded, lineStart, i - lineStart);
        script += U"\r\n";
        if (!end && decoded[i] == U'\r' && i + 1 < decoded.size() && decoded[i + 1] == U'\n') {
            ++i;
        }
        lineStart = i + 1;
    }
    return script;
}

}  // namespace

std::u32string loadScriptFile(const std::string& path) {
    LoadedScript& last = lastLoaded();
    if (const fs::FileStatus status = fs::statusOf(path);
        status.found == fs::Found::kFile && path == last.path && status.stamp == last.stamp) {
        return last.script;
    }
    // A folder or another file that is not a regular one cannot be read.
    fs::FileContents contents = fs::readFile(path);
    if (contents.found != fs::Found::kFile) {
        throw Error(UserText::tr("Cannot open file %1", {path}));
    }
    last = LoadedScript{path, contents.stamp, scriptOf(std::move(contents.bytes))};
    return last.script;
}

}  // namespace keyloom
