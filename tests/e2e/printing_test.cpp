// The printed macro list on a real print queue (a cups-pdf queue of the private print server
// that with-cups-pdf starts) and in a PDF file, read back as text. (The print dialog and a
// failing printer's error report: print_dialog_test.py.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Ctrl+F5, none, Shift+Ctrl+F12, Ctrl+A: two hotkey texts of at most 8 characters, one longer.
constexpr const char* kCatalogue =
    "[Main]\nEntries=4\nFirstRun=0\n"
    "[Macro1]\nName=Short\nType=4\nHotKey=16500\n"
    "[Macro2]\nName=No hotkey\nType=4\n"
    "[Macro3]\nName=Long\nType=4\nHotKey=24699\n"
    "[Macro4]\nName=Letter\nType=1\nHotKey=16449\n";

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

// The PDF the queue made, once its job is done: cups-pdf creates the file before it fills it.
std::string printedPdf(const std::string& folder, const std::string& queue) {
    std::string pdf;
    const bool done = eventually(
        [&] {
            if (!runCommand({"lpstat", "-o", queue}).empty()) {
                return false;
            }
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".pdf" && fs::file_size(entry.path()) > 0) {
                    pdf = entry.path().string();
                    return true;
                }
            }
            return false;
        },
        60s);
    EXPECT_TRUE(done) << "no PDF of the print job came to " << folder;
    return pdf;
}

TEST(PrintMacroList, TheQueuesPdfHoldsTheHeaderTheRuleAndOneLinePerHotkeyInListOrder) {
    const std::string queue = environment("KEYLOOM_TEST_PRINTER");
    const std::string pdfFolder = environment("KEYLOOM_TEST_PDF_DIR");
    ASSERT_FALSE(queue.empty()) << "run through with-cups-pdf";
    TempDir dir;
    dir.write("macros.ini", kCatalogue);

    Process tool({PRINT_MACRO_LIST_TOOL, dir.file("macros.ini"), "--printer", queue}, {},
                 dir.file("tool.out"));
    ASSERT_EQ(tool.waitFor(60s), 0) << "the print did not end well";
    const std::string pdf = printedPdf(pdfFolder, queue);
    ASSERT_FALSE(pdf.empty());

    const auto lines = textLines(runCommand({"pdftotext", "-layout", pdf, "-"}));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"HOTKEY", "MACRO NAME"}, {"_________________________________", ""},
        {"Ctrl+F5", "Short"},     {"Shift+Ctrl+F12", "Long"},
        {"Ctrl+A", "Letter"},
    };
    ASSERT_EQ(lines.size(), expected.size()) << runCommand({"pdftotext", "-layout", pdf, "-"});
    const std::size_t nameColumn = lines[0].find("MACRO NAME");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [left, name] = expected[i];
        EXPECT_EQ(lines[i].rfind(left, 0), 0u) << lines[i];
        if (!name.empty()) {
            // The tab stops put every name under the header's "MACRO NAME".
            EXPECT_EQ(lines[i].substr(nameColumn), name) << lines[i];
        }
    }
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
    Process tool({PRINT_MACRO_LIST_TOOL, dir.file("macros.ini"), "--file", dir.file("list.pdf")},
                 {}, dir.file("tool.out"));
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
