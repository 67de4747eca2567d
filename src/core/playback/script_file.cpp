#include "core/playback/script_file.h"

#include <fstream>
#include <iterator>

#include "core/error.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {

std::u32string loadScriptFile(const std::string& path) {
    std::string bytes;
    try {
        // A folder opens but cannot be read: the reading throws.
        std::ifstream file(path, std::ios::binary);
        if (file) {
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        if (!file || file.bad()) {
            throw Error(UserText::tr("Cannot open file %1", {path}));
        }
    } catch (const std::ios_base::failure&) {
        throw Error(UserText::tr("Cannot open file %1", {path}));
    }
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

}  // namespace keyloom
