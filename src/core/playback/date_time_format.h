#pragma once
// Formats a local date and time with a regional pattern in Qt's notation: d dd ddd dddd,
// M MM MMM MMMM, yy yyyy, h hh (12-hour when the pattern shows AM/PM) H HH, m mm, s ss,
// AP/A (upper-case marker) ap/a (lower-case marker), 'quoted text' and '' for a quote.

#include <ctime>
#include <string>
#include <string_view>

#include "core/host.h"

namespace keyloom {

std::string formatDateTime(std::string_view pattern, const std::tm& time,
                           const LocaleFormats& formats);

}  // namespace keyloom
