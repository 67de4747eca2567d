// Regional date and time patterns applied to a fixed moment.

#include "core/playback/date_time_format.h"
#include "support/printable.h"

#include <gtest/gtest.h>

namespace keyloom {
namespace {

struct FormatCase {
    const char* pattern;
    int hour;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << testing::printable(c.pattern) << " at " << c.hour;
}

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateTimeFormatTest, FormatsTheMoment) {
    const FormatCase& c = GetParam();
    std::tm time{};
    time.tm_year = 2007 - 1900;
    time.tm_mon = 2;  // March
    time.tm_mday = 5;
    time.tm_wday = 1;  // Monday
    time.tm_hour = c.hour;
    time.tm_min = 7;
    time.tm_sec = 9;
    LocaleFormats formats;
    formats.monthNames[2] = "March";
    formats.shortMonthNames[2] = "Mar";
    formats.dayNames[0] = "Monday";
    formats.shortDayNames[0] = "Mon";
    formats.amText = "am";
    formats.pmText = "pm";
    EXPECT_EQ(formatDateTime(c.pattern, time, formats), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimeFormatTest,
    ::testing::Values(FormatCase{"d/M/yy", 0, "5/3/07"}, FormatCase{"dd.MM.yyyy", 0, "05.03.2007"},
                      FormatCase{"ddd d MMM", 0, "Mon 5 Mar"},
                      FormatCase{"dddd, MMMM d, yyyy", 0, "Monday, March 5, 2007"},
                      FormatCase{"yyy", 0, "07y"}, FormatCase{"H:mm", 13, "13:07"},
                      FormatCase{"HH:mm:ss", 8, "08:07:09"},
                      FormatCase{"h:mm:ss ap", 13, "1:07:09 pm"},
                      FormatCase{"hh:mm AP", 0, "12:07 AM"}, FormatCase{"h:mm A", 12, "12:07 PM"},
                      FormatCase{"h:mm a", 11, "11:07 am"}, FormatCase{"h:mm", 13, "13:07"},
                      FormatCase{"HH'h'mm", 9, "09h07"}, FormatCase{"'It''s' H", 13, "It's 13"},
                      FormatCase{"'d' d", 0, "d 5"}, FormatCase{"'open", 0, "open"},
                      FormatCase{"s.ss", 0, "9.09"}));

}  // namespace
}  // namespace keyloom
