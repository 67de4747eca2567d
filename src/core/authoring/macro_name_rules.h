#pragma once
// What a new macro's name must be: not empty, not another listed macro's name, able to name
// the macro's files and to pass through a shortcut's command line; and how many characters
// the name fields take.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/user_text.h"

namespace keyloom {

inline constexpr const char* kNotAFileNameMessage = UserText::noop(
    "A macro name cannot hold \"/\", a double quote or a control character, nor be \".\" or "
    "\"..\", nor begin and end with a quote.  Please type another name.");

// The message that refuses `typed`, if it is refused. Names are checked as they are stored
// (blanks at both ends removed) and compared ignoring the case of a to z, so " Mail " is taken
// by "mail". A name in a pair of quotes is refused: it would read back without them.
std::optional<std::string> nameRefusal(std::string_view typed,
                                       const std::vector<std::string>& listedNames);

// The name fields hold at most this many characters: the assistant's and the properties
// dialog's.
inline constexpr std::size_t kAssistantNameCharacters = 30;
inline constexpr std::size_t kPropertiesNameCharacters = 50;

struct NameFieldText {
    std::u32string text;
    std::size_t caret = 0;
    bool operator==(const NameFieldText&) const = default;
};

// A name field's text after an edit, kept within `maxCharacters`: the edit turned `before`
// into `after` and left the caret at `caret`, just behind what it put in. Only as much of that
// is kept as fits, so a key typed into a full field changes nothing and a paste is cut; the
// text that was there is never cut, so a longer stored name shown in the field stays whole.
NameFieldText limitNameEdit(std::u32string_view before, std::u32string_view after,
                            std::size_t caret, std::size_t maxCharacters);

}  // namespace keyloom
