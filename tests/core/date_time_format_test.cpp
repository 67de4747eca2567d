// Regional date and time patterns applied to a fixed moment.

#include "core/playback/date_time_format.h"
#include "support/printable.h"

#include <gtest/gtest.h>

namespace keyloom {
namespace {

// Runs formatDateTime over tables of patterns and compares the text it returns. The first suite
// takes one invented pattern per case, mostly edge cases of quoting, 12-hour time and dropped
// fields, and applies it to 5 March 2007 at the hour the case gives. The second takes whole sets
// of locale patterns and applies them to 5 March 2026 at two times of day. Each test fills in its
// own std::tm and name tables, so no state passes between cases.
struct FormatCase {
    const char* pattern;
    int hour;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of its type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << testing::printable(c.pattern) << " at " << c.hour;
}

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateTimeFormatTest, FormatsTheMoment) {
    const FormatCase& c = GetParam();
    // Value-initialised, so the fields that are not set below are zero instead of indeterminate.
    std::tm time{};
    // tm_year counts from 1900, so 2007 is stored as 107, and yy has to bring it back to 07.
    time.tm_year = 2007 - 1900;
    time.tm_mon = 2;  // March
    time.tm_mday = 5;
    time.tm_wday = 1;  // Monday
    time.tm_hour = c.hour;
    time.tm_min = 7;
    time.tm_sec = 9;
    LocaleFormats formats;
    // Month names use the same index as tm_mon, so March is 2 in both.
    formats.monthNames[2] = "March";
    formats.shortMonthNames[2] = "Mar";
    // Day names start with Monday at 0, while tm_wday starts with Sunday at 0. The formatter has
    // to shift by one: Monday's tm_wday of 1 reads index 0.
    formats.dayNames[0] = "Monday";
    formats.shortDayNames[0] = "Mon";
    formats.amText = "am";
    formats.pmText = "pm";
    EXPECT_EQ(formatDateTime(c.pattern, time, formats), c.expected);
}

// A plain h counts to 12 only if the pattern also has an am/pm marker: hour 13 gives "1:07:09 pm"
// with ap but "13:07" without. Hour 0 becomes 12 AM and hour 12 stays 12 PM. A marker all in
// capitals gives "AM", a mixed one such as Ap gives "pm". Inside quotes a doubled quote writes one
// quote, and a quote left open runs to the end of the pattern.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimeFormatTest,
    ::testing::Values(
        FormatCase{"d/M/yy", 0, "5/3/07"}, FormatCase{"dd.MM.yyyy", 0, "05.03.2007"},
        FormatCase{"ddd d MMM", 0, "Mon 5 Mar"},
        FormatCase{"dddd, MMMM d, yyyy", 0, "Monday, March 5, 2007"}, FormatCase{"yyy", 0, "07"},
        FormatCase{"H:mm", 13, "13:07"}, FormatCase{"HH:mm:ss", 8, "08:07:09"},
        FormatCase{"h:mm:ss ap", 13, "1:07:09 pm"}, FormatCase{"hh:mm AP", 0, "12:07 AM"},
        FormatCase{"h:mm A", 12, "12:07 PM"}, FormatCase{"h:mm a", 11, "11:07 am"},
        FormatCase{"h:mm", 13, "13:07"}, FormatCase{"HH'h'mm", 9, "09h07"},
        FormatCase{"'It''s' H", 13, "It's 13"}, FormatCase{"'d' d", 0, "d 5"},
        FormatCase{"'open", 0, "open"}, FormatCase{"s.ss", 0, "9.09"},
        // Fields left out, with the separator that joined them.
        FormatCase{"HH:mm:ss t", 9, "09:07:09"}, FormatCase{"HH:mm:ss tttt", 9, "09:07:09"},
        FormatCase{"t HH:mm", 9, "09:07"}, FormatCase{"HH:mm:ss.zzz", 9, "09:07:09"},
        FormatCase{"y/M QqJjxX", 9, "3"}, FormatCase{"'at' t HH", 9, "at 09"},
        FormatCase{"h:mm Ap", 13, "1:07 pm"}, FormatCase{"h:mm aP", 1, "1:07 am"}));

// The patterns of real locales, as Qt gives them, at an afternoon and a morning moment.
struct LocaleCase {
    const char* locale;
    // Carries both the patterns and the names they draw on, which is why the test passes parts of
    // it as the first argument and the whole as the third.
    LocaleFormats formats;
    const char* shortDate;
    const char* longDate;
    const char* afternoon[2];  // short time, long time at 17:46:58
    const char* morning[2];    // at 09:05:07
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.locale;
}

// Fills in only the names that a Thursday in March needs: index 3 counts from Monday, index 2 from
// January. The short day name is left alone because no locale pattern below uses ddd.
LocaleFormats localeFormats(const char* shortDate, const char* longDate, const char* shortTime,
                            const char* longTime, const char* thursday, const char* march,
                            const char* shortMarch, const char* am = "AM", const char* pm = "PM") {
    LocaleFormats formats;
    formats.shortDate = shortDate;
    formats.longDate = longDate;
    formats.shortTime = shortTime;
    formats.longTime = longTime;
    formats.dayNames[3] = thursday;
    formats.monthNames[2] = march;
    formats.shortMonthNames[2] = shortMarch;
    formats.amText = am;
    formats.pmText = pm;
    return formats;
}

class LocalePatternTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocalePatternTest, DatesAndTimesHoldOnlyTheirFields) {
    const LocaleCase& c = GetParam();
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2;  // March
    time.tm_mday = 5;
    time.tm_wday = 4;  // Thursday
    EXPECT_EQ(formatDateTime(c.formats.shortDate, time, c.formats), c.shortDate);
    EXPECT_EQ(formatDateTime(c.formats.longDate, time, c.formats), c.longDate);
    const struct {
        int hour, minute, second;
        // Points into the case's own pair of strings, short time first and long time second.
        const char* const* expected;
    } moments[] = {{17, 46, 58, c.afternoon}, {9, 5, 7, c.morning}};
    for (const auto& moment : moments) {
        time.tm_hour = moment.hour;
        time.tm_min = moment.minute;
        time.tm_sec = moment.second;
        // Leaving the seconds out also removes the separator before them: the "C" row's HH:mm:ss
        // at 17:46:58 gives "17:46". Patterns that have no seconds, such as "h:mm AP", come out
        // unchanged. The long time below keeps its seconds and loses only the t field with the
        // blank before it.
        EXPECT_EQ(formatDateTime(c.formats.shortTime, time, c.formats, Seconds::kLeftOut),
                  moment.expected[0]);
        EXPECT_EQ(formatDateTime(c.formats.longTime, time, c.formats), moment.expected[1]);
    }
}

// The function at the end names each test after its locale. GoogleTest accepts only letters,
// digits and underscores there and wants each name once, so a new row needs a form like de_DE, not
// de-DE. Characters that are no pattern letters, such as those between the Japanese fields, pass
// through without quotes.
INSTANTIATE_TEST_SUITE_P(
    Qt64, LocalePatternTest,
    ::testing::Values(LocaleCase{"C",
                                 localeFormats("d MMM yyyy", "dddd, d MMMM yyyy", "HH:mm:ss",
                                               "HH:mm:ss t", "Thursday", "March", "Mar"),
                                 "5 Mar 2026",
                                 "Thursday, 5 March 2026",
                                 {"17:46", "17:46:58"},
                                 {"09:05", "09:05:07"}},
                      LocaleCase{"en_US",
                                 localeFormats("M/d/yy", "dddd, MMMM d, yyyy", "h:mm AP",
                                               "h:mm:ss AP t", "Thursday", "March", "Mar"),
                                 "3/5/26",
                                 "Thursday, March 5, 2026",
                                 {"5:46 PM", "5:46:58 PM"},
                                 {"9:05 AM", "9:05:07 AM"}},
                      LocaleCase{"de_DE",
                                 localeFormats("dd.MM.yy", "dddd, d. MMMM yyyy", "HH:mm",
                                               "HH:mm:ss t", "Donnerstag", "März", "März"),
                                 "05.03.26",
                                 "Donnerstag, 5. März 2026",
                                 {"17:46", "17:46:58"},
                                 {"09:05", "09:05:07"}},
                      LocaleCase{"fr_FR",
                                 localeFormats("dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm",
                                               "HH:mm:ss t", "jeudi", "mars", "mars"),
                                 "05/03/2026",
                                 "jeudi 5 mars 2026",
                                 {"17:46", "17:46:58"},
                                 {"09:05", "09:05:07"}},
                      LocaleCase{
                          "ja_JP",
                          localeFormats("yyyy/MM/dd", "yyyy年M月d日dddd", "H:mm", "H時mm分ss秒 t",
                                        "木曜日", "3月", "3月", "午前", "午後"),
                          "2026/03/05",
                          "2026年3月5日木曜日",
                          {"17:46", "17時46分58秒"},
                          {"9:05", "9時05分07秒"}}),
    [](const auto& info) { return std::string(info.param.locale); });

}  // namespace
}  // namespace keyloom
