#include "core/authoring/macro_name_rules.h"

#include <algorithm>

#include "core/authoring/wizard_flow.h"
#include "core/catalogue/macro_names.h"
#include "core/text/text.h"

namespace keyloom {
namespace {

// A slash would lead into another folder, "." and ".." name folders, a double quote cannot
// pass the command line of a shortcut, and a control character cannot be stored in the
// catalogue (nor typed sensibly).
bool canNameFiles(std::string_view stored) {
    if (!namesFileInFolder(stored)) {
        return false;
    }
    const std::u32string characters = text::toUtf32(stored);
    return std::none_of(characters.begin(), characters.end(), [](char32_t c) {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        return control || c == U'"';
    });
}

}  // namespace

std::optional<std::string> nameRefusal(std::string_view typed,
                                       const std::vector<std::string>& listedNames) {
    const std::string stored = text::trimTrailingControl(typed);
    if (stored.empty()) {
        return kNoNameMessage;
    }
    const bool taken = std::any_of(listedNames.begin(), listedNames.end(), [&](const auto& name) {
        return text::equalsIgnoringAsciiCase(text::trimTrailingControl(name), stored);
    });
    if (taken) {
        return kExistingNameMessage;
    }
    if (!canNameFiles(stored)) {
        return kNotAFileNameMessage;
    }
    return std::nullopt;
}

}  // namespace keyloom
