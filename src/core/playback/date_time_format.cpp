/*
 * Turns a regional date or time pattern into text in three passes over a list of pieces. parse
 * splits the pattern into literal text and letter fields, leaveOut drops the fields that are not
 * shown along with their separators, and render writes each remaining field from the given time.
 * Whether hours count to twelve is settled between the last two passes, because the marker that
 * decides it may stand after the hour.
 */
#include "core/playback/date_time_format.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/text/text.h"

namespace keyloom {
namespace {

// A pattern is a sequence of fields (a letter repeated) and literal text.
struct Piece {
    char letter = 0;  // 0: literal text
    std::size_t count = 0;
    std::string text;  // literal text; for a marker field its letters ("AP", "aP")
    // Quoted text stays apart from unquoted text and keeps its separators when a field beside it
    // is left out.
    bool quoted = false;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How many of a run of `run` equal letters one field takes.
std::size_t fieldLength(char letter, std::size_t run) {
    switch (letter) {
        case 'd':
        case 'M':
            return std::min<std::size_t>(run, 4);
        case 'y':
            // The caller reads what is left of a longer run as a new field: yyy becomes yy and
            // then a single y, which isShown leaves out, and ddddd becomes dddd and then d.
            return run >= 4 ? 4 : run >= 2 ? 2 : 1;
        case 'h':
        case 'H':
        case 'm':
        case 's':
            return std::min<std::size_t>(run, 2);
        default:
            return run;
    }
}

std::vector<Piece> parse(std::string_view pattern) {
    std::vector<Piece> pieces;
    // Joins neighbouring literals of the same kind, so that ", " is one piece and leaveOut can
    // trim all of it by looking at a single neighbour.
    const auto literal = [&pieces](std::string text, bool quoted) {
        if (!pieces.empty() && pieces.back().letter == 0 && pieces.back().quoted == quoted) {
            pieces.back().text += text;
        } else {
            pieces.push_back({0, 0, std::move(text), quoted});
        }
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Quoted text is copied as it stands; '' gives a quote, inside quotes or not.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal("'", false);
                i += 2;
                continue;
            }
            std::string text;
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != '\'') {
                    text += pattern[i];
                } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    text += '\'';
                    ++i;
                } else {
                    break;
                }
            }
            // Steps over the closing quote. Without one, the text has run to the end of the
            // pattern and i passes its size, which still ends the outer loop.
            ++i;
            literal(std::move(text), true);
            continue;
        }
        if (!isLetter(c)) {
            literal(std::string(1, c), false);
            ++i;
            continue;
        }
        // A lone A or a fails this test and becomes an ordinary field with empty text; marker then
        // picks the case from its letter.
        if ((c == 'A' || c == 'a') && i + 1 < pattern.size() &&
            (pattern[i + 1] == 'P' || pattern[i + 1] == 'p')) {
            pieces.push_back({c, 2, std::string(pattern.substr(i, 2)), false});
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        const std::size_t used = fieldLength(c, run);
        pieces.push_back({c, used, {}, false});
        i += used;
    }
    return pieces;
}

bool isShown(const Piece& field, Seconds seconds) {
    switch (field.letter) {
        case 'd':
        case 'M':
        case 'h':
        case 'H':
        case 'm':
        case 'A':
        case 'a':
            return true;
        case 'y':
            return field.count >= 2;
        case 's':
            return seconds == Seconds::kShown;
        default:
            return false;
    }
}

// ASCII blanks and punctuation only. Letters, digits and the bytes of non-ASCII characters stop
// the trimming, so a UTF-8 character is not cut apart.
bool isSeparator(char c) {
    return c == ' ' || (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
           (c >= '[' && c <= '`' && c != '\'') || (c >= '{' && c <= '~');
}

// Removes the fields left out, each with the separator that joined it to the text before it
// (or, at the start, to the text after it).
void leaveOut(std::vector<Piece>& pieces, Seconds seconds) {
    std::vector<Piece> kept;
    bool trimNext = false;
    for (auto& piece : pieces) {
        if (piece.letter == 0) {
            // The flag is cleared by the first literal, quoted or not, so only text directly after
            // the dropped field is trimmed.
            if (std::exchange(trimNext, false) && !piece.quoted) {
                piece.text.erase(
                    piece.text.begin(),
                    std::find_if_not(piece.text.begin(), piece.text.end(), isSeparator));
            }
            kept.push_back(std::move(piece));
        } else if (isShown(piece, seconds)) {
            trimNext = false;
            kept.push_back(std::move(piece));
        } else if (kept.empty()) {
            // Nothing has been kept yet, so there is no text before the field to trim; the
            // separator after it goes instead. Several dropped fields in a row leave the flag set.
            trimNext = true;
        } else if (kept.back().letter == 0 && !kept.back().quoted) {
            std::string& text = kept.back().text;
            while (!text.empty() && isSeparator(text.back())) {
                text.pop_back();
            }
        }
    }
    pieces = std::move(kept);
}

std::string asciiLower(std::string s) {
    for (auto& c : s) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return s;
}

// Pads with zeros up to the width but does not shorten: 7 at width 2 gives "07", 12 at width 1
// gives "12".
std::string number(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

std::string marker(const Piece& field, const std::tm& time, const LocaleFormats& formats) {
    const std::string& text = time.tm_hour < 12 ? formats.amText : formats.pmText;
    if (field.text == "Ap" || field.text == "aP") {
        return text;  // the locale's own case
    }
    return field.letter == 'A' ? text::asciiUpper(text) : asciiLower(text);
}

std::string render(const Piece& field, const std::tm& time, const LocaleFormats& formats,
                   bool twelveHour) {
    // tm_wday counts from Sunday as 0, so Sunday becomes 6 and Monday 0.
    const int weekday = (time.tm_wday + 6) % 7;  // names are Monday first
    const std::size_t n = field.count;
    switch (field.letter) {
        case 'd':
            return n == 1   ? std::to_string(time.tm_mday)
                   : n == 2 ? number(time.tm_mday, 2)
                   : n == 3 ? formats.shortDayNames[weekday]
                            : formats.dayNames[weekday];
        case 'M':
            // tm_mon counts from 0, so the numbers add one while the names use it directly as an
            // index; it must lie within 0 to 11.
            return n == 1   ? std::to_string(time.tm_mon + 1)
                   : n == 2 ? number(time.tm_mon + 1, 2)
                   : n == 3 ? formats.shortMonthNames[time.tm_mon]
                            : formats.monthNames[time.tm_mon];
        case 'y':
            // tm_year counts from 1900: 124 gives "2024" for four letters and "24" for two.
            return n == 4 ? number(time.tm_year + 1900, 4) : number((time.tm_year + 1900) % 100, 2);
        case 'h':
            // On the twelve-hour clock, hours 0 and 12 both give 12, and 13 gives (13 + 11) % 12 +
            // 1 = 1. Without a marker, h counts to 23 just as H does.
            return number(twelveHour ? (time.tm_hour + 11) % 12 + 1 : time.tm_hour, n);
        case 'H':
            return number(time.tm_hour, n);
        case 'm':
            return number(time.tm_min, n);
        case 's':
            return number(time.tm_sec, n);
        case 'A':
        case 'a':
            return marker(field, time, formats);
        default:
            return {};
    }
}

}  // namespace

std::string formatDateTime(std::string_view pattern, const std::tm& time,
                           const LocaleFormats& formats, Seconds seconds) {
    std::vector<Piece> pieces = parse(pattern);
    leaveOut(pieces, seconds);
    // Looks at the pieces, not at the pattern, so an A inside quoted text does not switch to
    // twelve hours.
    const bool twelveHour = std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
        return piece.letter == 'A' || piece.letter == 'a';
    });
    std::string out;
    for (const auto& piece : pieces) {
        out += piece.letter == 0 ? piece.text : render(piece, time, formats, twelveHour);
    }
    return out;
}

}  // namespace keyloom
