// The printer's text layout with fixed metrics: tab stops, lines too wide, page breaks.

#include <gtest/gtest.h>

#include "core/printing/text_layout.h"
#include "support/printable.h"

namespace keyloom {
namespace {

// Every character 10 units wide but 'W' (25); lines 12 high; a page of 200 by 50 holds four
// lines, and a tab stop every 80 units.
class FixedMetrics final : public TextMetrics {
public:
    int advance(char32_t character) const override { return character == U'W' ? 25 : 10; }
    int averageCharWidth() const override { return 10; }
    int lineHeight() const override { return 12; }
};

constexpr PageSize kPage{200, 50};

}  // namespace

void PrintTo(const PlacedText& placed, std::ostream* out) {
    *out << "page " << placed.page << " (" << placed.x << ", " << placed.y << ") "
         << testing::printable(placed.text);
}

namespace {

struct LineCase {
    std::string line;
    std::vector<PlacedText> placed;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << testing::printable(c.line);
}

class TextLayoutLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLayoutLineTest, PlacesTheLineFromTheLeftEdge) {
    const FixedMetrics metrics;
    TextLayout layout(metrics, kPage);
    EXPECT_EQ(layout.placeLine(GetParam().line), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextLayoutLineTest,
    ::testing::Values(
        LineCase{"", {}}, LineCase{"abc", {{0, 0, 0, "abc"}}},
        // A tab goes to the next stop; at a stop already it goes on to the one after.
        LineCase{"a\tb", {{0, 0, 0, "a"}, {0, 80, 0, "b"}}}, LineCase{"\tb", {{0, 80, 0, "b"}}},
        LineCase{"aaaaaaaa\tb", {{0, 0, 0, "aaaaaaaa"}, {0, 160, 0, "b"}}},
        LineCase{"aaaaaaa\tb", {{0, 0, 0, "aaaaaaa"}, {0, 80, 0, "b"}}},
        // The printed list's header on a narrow page: its first tab goes from 120 to 160, the
        // second would go beyond the page.
        LineCase{"HOTKEY      \t\tMACRO NAME",
                 {{0, 0, 0, "HOTKEY      "}, {0, 0, 12, "MACRO NAME"}}},
        // A stop beyond the page width sends the writing to the next line's start.
        LineCase{"a\t\t\tb", {{0, 0, 0, "a"}, {0, 0, 12, "b"}}},
        // Exactly the page width fits; one more character goes to the next line.
        LineCase{std::string(20, 'a'), {{0, 0, 0, std::string(20, 'a')}}},
        LineCase{std::string(21, 'a'), {{0, 0, 0, std::string(20, 'a')}, {0, 0, 12, "a"}}},
        LineCase{std::string(19, 'a') + "W", {{0, 0, 0, std::string(19, 'a')}, {0, 0, 12, "W"}}},
        // Characters are kept whole and measured as characters, not bytes.
        LineCase{"\xC3\xA9t\xC3\xA9\tx", {{0, 0, 0, "\xC3\xA9t\xC3\xA9"}, {0, 80, 0, "x"}}},
        // A line longer than the page continues on the next page.
        LineCase{std::string(90, 'a'),
                 {{0, 0, 0, std::string(20, 'a')},
                  {0, 0, 12, std::string(20, 'a')},
                  {0, 0, 24, std::string(20, 'a')},
                  {0, 0, 36, std::string(20, 'a')},
                  {1, 0, 0, std::string(10, 'a')}}}));

TEST(TextLayout, ANewPageBeginsWhenTheNextLineWouldNotFit) {
    const FixedMetrics metrics;
    TextLayout layout(metrics, kPage);
    std::vector<PlacedText> placed;
    for (const char* line : {"1", "", "3", "4", "5", "6"}) {
        for (PlacedText& piece : layout.placeLine(line)) {
            placed.push_back(std::move(piece));
        }
    }
    const std::vector<PlacedText> expected{
        {0, 0, 0, "1"}, {0, 0, 24, "3"}, {0, 0, 36, "4"}, {1, 0, 0, "5"}, {1, 0, 12, "6"}};
    EXPECT_EQ(placed, expected);
}

// Whatever the metrics and page, every character is placed once and the writing moves on.
TEST(TextLayout, ACharacterWiderThanThePageStandsAloneOnItsLine) {
    const FixedMetrics metrics;
    TextLayout layout(metrics, PageSize{20, 5});
    const std::vector<PlacedText> expected{{0, 0, 0, "W"}, {1, 0, 0, "W"}, {2, 0, 0, "a"}};
    EXPECT_EQ(layout.placeLine("WWa"), expected);
}

}  // namespace
}  // namespace keyloom
