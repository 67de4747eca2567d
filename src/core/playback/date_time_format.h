#pragma once
// Formats a local date and time with a regional pattern in Qt's notation: d dd ddd dddd,
// M MM MMM MMMM, yy yyyy, h hh (12-hour when the pattern shows AM/PM) H HH, m mm, s ss,
// AP/A (upper-case marker) ap/a (lower-case marker) Ap/aP (the marker as the locale writes
// it), 'quoted text' and '' for a quote. Every other letter is a field this formatter leaves
// out (the time zone t, milliseconds z, letters Qt may add): it is never typed, and neither is
// the separator that joined it to the rest.

#include <ctime>
#include <string>
#include <string_view>

#include "core/host.h"

namespace keyloom {

enum class Seconds { kShown, kLeftOut };

// `seconds` kLeftOut drops the seconds as well: the short time is the hour and the minutes,
// whatever the locale's short pattern holds.
std::string formatDateTime(std::string_view pattern, const std::tm& time,
                           const LocaleFormats& formats, Seconds seconds = Seconds::kShown);

}  // namespace keyloom
