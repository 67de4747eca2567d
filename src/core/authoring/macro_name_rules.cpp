#include "core/authoring/macro_name_rules.h"

#include <algorithm>

#include "core/authoring/wizard_flow.h"
#include "core/catalogue/macro_names.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {
namespace {

// The catalogue gives a value in a pair of quotes back without them, so such a name would
// read back as another one.
bool isQuoted(std::string_view stored) {
    return stored.size() >= 2 && (stored.front() == '\'' || stored.front() == '"') &&
           stored.back() == stored.front();
}

// A slash would lead into another folder, "." and ".." name folders, a double quote cannot
// pass the command line of a shortcut, and a control character cannot be stored in the
// catalogue (nor typed sensibly).
bool canNameFiles(std::string_view stored) {
    if (!namesFileInFolder(stored) || isQuoted(stored)) {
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
    const std::string stored = storedMacroName(typed);
    if (stored.empty()) {
        return UserText::tr(kNoNameMessage);
    }
    const bool taken = std::any_of(listedNames.begin(), listedNames.end(), [&](const auto& name) {
        return text::equalsIgnoringAsciiCase(storedMacroName(name), stored);
    });
    if (taken) {
        return UserText::tr(kExistingNameMessage);
    }
    if (!canNameFiles(stored)) {
        return UserText::tr(kNotAFileNameMessage);
    }
    return std::nullopt;
}

NameFieldText limitNameEdit(std::u32string_view before, std::u32string_view after,
                            std::size_t caret, std::size_t maxCharacters) {
    caret = std::min(caret, after.size());
    if (after.size() <= maxCharacters || after.size() <= before.size()) {
        return {std::u32string(after), caret};
    }
    // What follows the caret was there before; an edit of another shape is refused.
    const std::u32string_view tail = after.substr(caret);
    if (!before.ends_with(tail)) {
        return {std::u32string(before), std::min(caret, before.size())};
    }
    // The edit put in after[start, caret) where before had its own text.
    std::size_t start = 0;
    const std::size_t shared = std::min(caret, before.size() - tail.size());
    while (start < shared && before[start] == after[start]) {
        ++start;
    }
    const std::size_t kept = start + tail.size();
    const std::size_t room = kept < maxCharacters ? maxCharacters - kept : 0;
    const std::u32string_view added = after.substr(start, std::min(caret - start, room));
    std::u32string text(after.substr(0, start));
    text += added;
    text += tail;
    return {std::move(text), start + added.size()};
}

}  // namespace keyloom
