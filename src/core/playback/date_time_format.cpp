#include "core/playback/date_time_format.h"

#include <algorithm>

#include "core/text/text.h"

namespace keyloom {
namespace {

std::string asciiLower(std::string s) {
    for (auto& c : s) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return s;
}

std::string number(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

bool isMarker(std::string_view pattern, std::size_t pos) {
    return pattern[pos] == 'A' || pattern[pos] == 'a';
}

// Whether the pattern (outside quotes) shows a morning/afternoon marker.
bool hasMarker(std::string_view pattern) {
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'') {
            quoted = !quoted;
        } else if (!quoted && isMarker(pattern, i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string formatDateTime(std::string_view pattern, const std::tm& time,
                           const LocaleFormats& formats) {
    const bool twelveHour = hasMarker(pattern);
    const int weekday = (time.tm_wday + 6) % 7;  // names are Monday first
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Quoted text is copied as it stands; '' gives a quote, inside quotes or not.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != '\'') {
                    out += pattern[i];
                } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    out += '\'';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        std::size_t used = std::min<std::size_t>(run, c == 'd' || c == 'M' ? 4 : 2);
        switch (c) {
            case 'd':
                out += used == 1   ? std::to_string(time.tm_mday)
                       : used == 2 ? number(time.tm_mday, 2)
                       : used == 3 ? formats.shortDayNames[weekday]
                                   : formats.dayNames[weekday];
                break;
            case 'M':
                out += used == 1   ? std::to_string(time.tm_mon + 1)
                       : used == 2 ? number(time.tm_mon + 1, 2)
                       : used == 3 ? formats.shortMonthNames[time.tm_mon]
                                   : formats.monthNames[time.tm_mon];
                break;
            case 'y':
                if (run >= 4) {
                    used = 4;
                    out += number(time.tm_year + 1900, 4);
                } else if (run >= 2) {
                    used = 2;
                    out += number((time.tm_year + 1900) % 100, 2);
                } else {
                    out += c;
                }
                break;
            case 'h': {
                const int hour = twelveHour ? (time.tm_hour + 11) % 12 + 1 : time.tm_hour;
                out += number(hour, used);
                break;
            }
            case 'H':
                out += number(time.tm_hour, used);
                break;
            case 'm':
                out += number(time.tm_min, used);
                break;
            case 's':
                out += number(time.tm_sec, used);
                break;
            case 'A':
            case 'a': {
                // "AP", "A", "ap", "a": the marker in upper or lower case.
                used = i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p')
                           ? 2
                           : 1;
                const std::string& marker = time.tm_hour < 12 ? formats.amText : formats.pmText;
                out += c == 'A' ? text::asciiUpper(marker) : asciiLower(marker);
                break;
            }
            default:
                used = 1;
                out += c;
                break;
        }
        i += used;
    }
    return out;
}

}  // namespace keyloom
