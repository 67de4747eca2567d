// A huge printed macro list in a PDF file, read back as text. (The list window's print to a
// print queue and a failing printer's error report: atspi/print_macro_list_test.py.)

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

// The lines of the text with something on them.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \f") != std::string::npos) {
            lines.push_back(line.substr(line.find_first_not_of('\f')));
        }
    }
    return lines;
}

// How many lines begin with this text.
std::size_t linesStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// 10,000 slots with names of 1,000 characters, with tabs, in right-to-left script, empty or
// missing, and hotkeys out of range: the listing comes out whole, the long names continued on
// the next lines and the pages.
TEST(PrintMacroList, AHugeCatalogueOfOddNamesPrintsWhole) {
    constexpr int kSlots = 10000;
    std::string catalogue = "[Main]\nEntries=" + std::to_string(kSlots) + "\nFirstRun=0\n";
    for (int n = 1; n <= kSlots; ++n) {
        catalogue += "[Macro" + std::to_string(n) + "]\nType=4\n";
        switch (n % 4) {
            case 0:
                catalogue += "Name=" + std::string(1000, 'N') + "\nHotKey=16500\n";
                break;
            case 1:
                catalogue += "Name=Tab\there\nHotKey=24699\n";
                break;
            case 2:
                catalogue += "Name=\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D macro\nHotKey=16449\n";
                break;
            default:
                catalogue += n % 8 == 3 ? "Name=\nHotKey=99999999\n" : "HotKey=-5\n";
        }
    }
    TempDir dir;
    dir.write("macros.ini", catalogue);
    Process tool({PRINT_MACRO_LIST_TOOL, dir.file("macros.ini"), dir.file("list.pdf")}, {},
                 dir.file("tool.out"));
    ASSERT_EQ(tool.waitFor(120s), 0) << dir.read("tool.out");

    const auto lines = textLines(runCommand({"pdftotext", "-layout", dir.file("list.pdf"), "-"}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("HOTKEY", 0), 0u);
    EXPECT_EQ(linesStartingWith(lines, "Ctrl+F5 "), kSlots / 4u);
    EXPECT_EQ(linesStartingWith(lines, "Shift+Ctrl+F12 "), kSlots / 4u);
    EXPECT_EQ(linesStartingWith(lines, "Ctrl+A "), kSlots / 4u);
    // A 1,000-character name does not fit on one line of a page: it goes on below.
    EXPECT_GE(linesStartingWith(lines, std::string(40, 'N')), kSlots / 4u);
    const std::string info = runCommand({"pdfinfo", dir.file("list.pdf")});
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    EXPECT_GT(std::stoi(info.substr(info.find("Pages:") + 6)), 100) << info;
}

}  // namespace
}  // namespace keyloom::testing
