#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_files.h"
#include "core/error.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using namespace std::string_view_literals;

struct ReadCase {
    const char* what;
    std::string_view file;
    const char* section;
    const char* key;
    const char* expectedString;  // readString with default "dflt"
    int expectedInteger;         // readInteger with default -7
};

const ReadCase kReadCases[] = {
    {"plain value", "[Main]\nEntries=3\n", "Main", "Entries", "3", 3},
    {"section and key ignore case", "[MACRO1]\nFILENAME=a.key\n", "Macro1", "FileName", "a.key",
     -7},
    {"blanks around key and value", "[Main]\n  Entries =  12  \n", "Main", "Entries", "12", 12},
    {"matching double quotes dropped", "[M]\nk=\" padded \"\n", "M", "k", " padded ", -7},
    {"matching single quotes dropped", "[M]\nk='x'\n", "M", "k", "x", -7},
    {"unmatched quotes kept", "[M]\nk=\"x'\n", "M", "k", "\"x'", -7},
    {"missing key gives default", "[M]\nk=1\n", "M", "other", "dflt", -7},
    {"missing section gives default", "[M]\nk=1\n", "N", "k", "dflt", -7},
    {"key of another section not seen", "[A]\nk=1\n[B]\n", "B", "k", "dflt", -7},
    {"first of duplicate keys wins", "[M]\nk=1\nk=2\n", "M", "k", "1", 1},
    {"CR LF line ends", "[M]\r\nk=5\r\n", "M", "k", "5", 5},
    {"hex with 0x", "[M]\nHotKey=0x4041\n", "M", "HotKey", "0x4041", 16449},
    {"hex with $", "[M]\nk=$10\n", "M", "k", "$10", 16},
    {"negative decimal", "[M]\nk=-2000\n", "M", "k", "-2000", -2000},
    {"bare 0x is no number", "[M]\nk=0x\n", "M", "k", "0x", -7},
    {"text is no number", "[M]\nk=12abc\n", "M", "k", "12abc", -7},
    {"empty value reads empty, integer default", "[M]\nk=\n", "M", "k", "", -7},
    {"out of 32-bit range", "[M]\nk=4294967296\n", "M", "k", "4294967296", -7},
    {"value with equals signs", "[M]\nk=a=b\n", "M", "k", "a=b", -7},
    {"binary junk is survived", "\x01\xff[\x00=\n[M]\nk=9\n\xfe\xfe"sv, "M", "k", "9", 9},
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.what;
}

class CatalogueRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CatalogueRead, ReadsAsPrivateProfileFiles) {
    const ReadCase& c = GetParam();
    testing::TempDir dir;
    dir.write("macros.ini", std::string(c.file));
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_EQ(catalogue.readString(c.section, c.key, "dflt"), c.expectedString) << c.what;
    EXPECT_EQ(catalogue.readInteger(c.section, c.key, -7), c.expectedInteger) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueRead, ::testing::ValuesIn(kReadCases));

TEST(Catalogue, ValuesComeBackWithAtMost1023Characters) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.writeString("Macro1", "FoundHandle", std::string(2000, '7'));
    EXPECT_EQ(catalogue.readString("Macro1", "FoundHandle").size(), 1023u);
}

TEST(Catalogue, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 0);
    EXPECT_TRUE(catalogue.readBool("Main", "FirstRun", true));
    catalogue.writeBool("Main", "FirstRun", false);
    EXPECT_EQ(dir.read("macros.ini"), "[Main]\nFirstRun=0\n");
    EXPECT_FALSE(catalogue.readBool("Main", "FirstRun", true));
}

TEST(Catalogue, WritesReplaceInPlaceAddKeysToTheirSectionAndKeepOtherLines) {
    testing::TempDir dir;
    dir.write("macros.ini", "; note\n[Main]\nEntries=1\n\n[Macro1]\nName=Mail\n");
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.writeInteger("main", "entries", 2);
    catalogue.writeString("Main", "FirstRun", "0");
    catalogue.writeString("Macro2", "Name", "New");
    EXPECT_EQ(dir.read("macros.ini"),
              "; note\n[Main]\nentries=2\nFirstRun=0\n\n[Macro1]\nName=Mail\n[Macro2]\nName=New\n");
}

TEST(Catalogue, EraseSectionRemovesItWhole) {
    testing::TempDir dir;
    dir.write("macros.ini", "[Macro1]\nName=a\n[Macro2]\nName=b\nType=4\n[Main]\nEntries=2\n");
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.eraseSection("MACRO2");
    EXPECT_EQ(catalogue.readString("Macro2", "Name", "gone"), "gone");
    EXPECT_EQ(dir.read("macros.ini"), "[Macro1]\nName=a\n[Main]\nEntries=2\n");
}

TEST(Catalogue, ValueWithLineBreakIsRefusedWithTheWriteError) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    try {
        catalogue.writeString("Macro1", "Name", "two\nlines");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.file("macros.ini"));
    }
    EXPECT_EQ(catalogue.readString("Macro1", "Name", "none"), "none");
}

TEST(Catalogue, UnwritableFolderGivesTheWriteError) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("missing-folder/macros.ini"));
    EXPECT_THROW(catalogue.writeInteger("Main", "Entries", 1), Error);
}

TEST(Catalogue, ReadsSeeWritesOfOtherWritersAtOnce) {
    testing::TempDir dir;
    Catalogue mine(dir.file("macros.ini"));
    EXPECT_EQ(mine.readString("Main", "Entries"), "");
    // Another copy of the program replaces the file (same size each time).
    for (int i = 0; i < 20; ++i) {
        dir.write("macros.tmp", "[Main]\nEntries=" + std::to_string(i % 10) + "\n");
        std::rename(dir.file("macros.tmp").c_str(), dir.file("macros.ini").c_str());
        EXPECT_EQ(mine.readInteger("Main", "Entries", -1), i % 10);
    }
}

TEST(Catalogue, EditWritesManyKeysInOneStepAndKeepsTheFileMode) {
    testing::TempDir dir;
    dir.write("macros.ini", "[Main]\nEntries=3\n");
    chmod(dir.file("macros.ini").c_str(), 0600);
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.edit([](ProfileDocument& doc) {
        for (int n = 1; n <= 3; ++n) {
            doc.writeString("Macro" + std::to_string(n), "FoundHandle", "");
        }
    });
    EXPECT_EQ(dir.read("macros.ini"),
              "[Main]\nEntries=3\n[Macro1]\nFoundHandle=\n[Macro2]\nFoundHandle=\n"
              "[Macro3]\nFoundHandle=\n");
    struct stat info {};
    stat(dir.file("macros.ini").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Catalogue, WritingWhatIsStoredLeavesTheFileAlone) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.writeString("Macro1", "FoundHandle", "");
    struct stat before {};
    stat(dir.file("macros.ini").c_str(), &before);
    catalogue.writeString("macro1", "foundhandle", "");
    struct stat after {};
    stat(dir.file("macros.ini").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

struct LaunchCase {
    const char* value;
    LaunchValue expected;
};

TEST(LaunchValue, SplitsCommandParametersAndFolder) {
    const LaunchCase cases[] = {
        {"/usr/bin/touch~~/tmp/x~~/tmp", {"/usr/bin/touch", "/tmp/x", "/tmp", true}},
        {"gedit~~~~", {"gedit", "", "", true}},
        {"https://example.org/a~b", {"https://example.org/a~b", "", "", false}},
        {"cmd~~a b~~", {"cmd", "a b", "", true}},
        {"cmd~~only parameters", {"cmd", "only parameters", "", true}},
        {"cmd~~p~~f~~g", {"cmd", "p", "f~~g", true}},
    };
    for (const auto& c : cases) {
        const LaunchValue v = splitLaunchValue(c.value);
        EXPECT_EQ(v.command, c.expected.command) << c.value;
        EXPECT_EQ(v.parameters, c.expected.parameters) << c.value;
        EXPECT_EQ(v.folder, c.expected.folder) << c.value;
        EXPECT_EQ(v.hasSeparator, c.expected.hasSeparator) << c.value;
    }
}

TEST(MacroFiles, FileNameIsTheNameWithoutTrailingBlanks) {
    EXPECT_EQ(macroFileName("Daily Report  \t", kAdvanced), "Daily Report.key");
    EXPECT_EQ(macroFileName("Mouse", kRecordedMouse), "Mouse.dat");
    EXPECT_EQ(macroFileName("Keys", kRecordedKeys), "Keys.dat");
}

}  // namespace
}  // namespace keyloom
