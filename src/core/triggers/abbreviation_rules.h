#pragma once
// What a macro's abbreviation must be: empty (none), or at least two characters without blanks
// that no other macro uses. Abbreviations are stored trimmed and compared exactly: letter case
// counts, so ";Sig" and ";sig" are two abbreviations.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/profile_document.h"
#include "core/text/user_text.h"

namespace keyloom {

inline constexpr const char* kAbbreviationTooShortMessage = UserText::noop(
    "An abbreviation needs at least 2 characters.  Please type a longer one, or leave the field "
    "empty.");
inline constexpr const char* kAbbreviationBlanksMessage =
    UserText::noop("An abbreviation cannot hold blanks.  Please type one without them.");
inline constexpr const char* kAbbreviationTakenMessage =
    UserText::noop("The macro \"%1\" uses this abbreviation already, please type another.");

// The abbreviation as the catalogue keeps it: blanks at both ends removed.
std::string storedAbbreviation(std::string_view typed);

struct OtherAbbreviation {
    std::string macroName;
    std::string abbreviation;  // as stored
};

// The abbreviations of every slot but `slot` (0 for a new macro) that have one.
std::vector<OtherAbbreviation> otherSlotAbbreviations(const ProfileDocument& doc, int slot);

// The message that refuses `typed`, if it is refused; `others` are the other macros'.
std::optional<std::string> abbreviationRefusal(std::string_view typed,
                                               const std::vector<OtherAbbreviation>& others);

}  // namespace keyloom
