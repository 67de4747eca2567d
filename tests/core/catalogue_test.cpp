/*
 * Checks how a catalogue file is read, changed, locked and replaced, on real files in temporary
 * folders. The Catalogue tests set up the file's bytes, call a reader or writer, then compare the
 * whole file, so a line lost or moved shows as well as a wrong value. Where the content cannot
 * tell what happened, they look at the inode, the mode or the link itself. A lock taken on a
 * second descriptor, or a rename made by the test, plays the part of another copy of the program.
 * The slot look-ups, launch values and macro file names are checked without any file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_files.h"
#include "core/catalogue/profile_document.h"
#include "core/error.h"
#include "core/triggers/instance_lock.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using namespace std::string_view_literals;
using namespace std::chrono_literals;

// The mask drops the file type bits, which st_mode also carries, so the result compares directly
// with a value such as 0600. stat follows links, so for a link this is the mode of its target. The
// struct starts zeroed: a path that cannot be looked up gives 0, which matches no mode expected
// here.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// One file text and one key, read both as a string and as an integer, so a row also settles
// whether its text counts as a number.
struct ReadCase {
    const char* what;
    // A view and not a C string, because one row holds a NUL byte: its sv literal keeps the full
    // length, where a char pointer would end at the NUL.
    std::string_view file;
    const char* section;
    const char* key;
    const char* expectedString;  // readString with default "dflt"
    // No row stores -7, so -7 here means that the reader fell back to the default.
    int expectedInteger;         // readInteger with default -7
};

// Numbers follow from the text: 0x4041 is 16384 + 65 = 16449, and $10 is 16. 4294967296 is 2 to
// the power 32, which must give the default and not wrap round to 0. Blanks are trimmed outside
// the quotes and kept inside them, which is how a value can start or end with a blank.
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
    {"CR CR LF line ends", "[M]\r\r\nk=5\r\r\n", "M", "k", "5", 5},
    {"a value ends at its first CR", "[M]\nk=5\rjunk\n", "M", "k", "5", 5},
    {"hex with 0x", "[M]\nHotKey=0x4041\n", "M", "HotKey", "0x4041", 16449},
    {"hex with $", "[M]\nk=$10\n", "M", "k", "$10", 16},
    {"negative decimal", "[M]\nk=-2000\n", "M", "k", "-2000", -2000},
    {"bare 0x is no number", "[M]\nk=0x\n", "M", "k", "0x", -7},
    {"text is no number", "[M]\nk=12abc\n", "M", "k", "12abc", -7},
    {"empty value reads empty, integer default", "[M]\nk=\n", "M", "k", "", -7},
    {"out of 32-bit range", "[M]\nk=4294967296\n", "M", "k", "4294967296", -7},
    {"value with equals signs", "[M]\nk=a=b\n", "M", "k", "a=b", -7},
    {"byte-order mark before the first section", "\xEF\xBB\xBF[Main]\nEntries=4\n", "Main",
     "Entries", "4", 4},
    {"binary junk is survived", "\x01\xff[\x00=\n[M]\nk=9\n\xfe\xfe"sv, "M", "k", "9", 9},
    // Slot sections are found by their number: the name's letter case and blanks still count
    // as for any section, a leading zero or a sign makes another name.
    {"slot section in another case", "[ macro12 ]\nk=4\n", "MACRO12", "k", "4", 4},
    {"slot section with a leading zero", "[Macro012]\nk=4\n", "Macro12", "k", "dflt", -7},
    {"a leading zero names its own section", "[Macro12]\nk=1\n[Macro012]\nk=2\n", "Macro012", "k",
     "2", 2},
    {"first of duplicate slot sections wins", "[Macro3]\nk=1\n[MACRO3]\nk=2\n", "Macro3", "k", "1",
     1},
    {"slot beyond the most slots", "[Macro2000000000]\nk=8\n", "Macro2000000000", "k", "8", 8},
    {"key found by more than its first letter", "[M]\nkey=1\nk=2\n", "M", "k", "2", 2},
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter of a failing
// test. Without it a row would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.what;
}

class CatalogueRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CatalogueRead, ReadsAsPrivateProfileFiles) {
    const ReadCase& c = GetParam();
    testing::TempDir dir;
    // Built from the view with its length, so the bytes after the NUL in the junk row are part of
    // the text too.
    dir.write("macros.ini", std::string(c.file));
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_EQ(catalogue.readString(c.section, c.key, "dflt"), c.expectedString) << c.what;
    EXPECT_EQ(catalogue.readInteger(c.section, c.key, -7), c.expectedInteger) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueRead, ::testing::ValuesIn(kReadCases));

// The readers that walk every slot look a slot's section up by its number: they read what a
// look-up by the section's name reads, in every way a file may spell or lack it.
TEST(ProfileDocumentSlots, ASlotsKeyReadsAsItsSectionsKeyByName) {
    // Each section is another way to spell or lack a slot. Slot 4 has two sections and FoundHandle
    // stands only in the second; slot 5 is there only with a leading zero; slot 7 has none. The
    // value of slot 6 is longer than the 1023 characters a catalogue gives back, so both look-ups
    // have to treat its length alike.
    const ProfileDocument doc = ProfileDocument::parse(
        "[Macro1]\nName=  \"quoted\"  \nHotKey=0x41\n"
        "[ macro2 ]\nname=lower case\n"
        "[Macro3]\nTrigger=\n"
        "[MACRO4]\nName=first\n[Macro4]\nName=second\nFoundHandle=5\n"
        "[Macro05]\nName=not slot 5\n"
        "[Macro0]\nName=not a slot\n"
        "[Macro1000001]\nName=beyond the slots\n"
        "[Macro6]\nName=" +
        std::string(1500, 'x') + "\n");
    // Slots 0, -1 and 1000001 lie outside the slot numbers, yet two of them have a section of that
    // name: the look-up by number must still agree with the one by name. The last row has blanks
    // around the key.
    const struct {
        int slot;
        std::string_view key;
    } cases[] = {
        {1, "Name"},       {1, "HotKey"},      {1, "Trigger"}, {2, "NAME"},   {3, "Trigger"},
        {4, "Name"},       {4, "FoundHandle"}, {5, "Name"},    {0, "Name"},   {-1, "Name"},
        {1000001, "Name"}, {6, "Name"},        {7, "Name"},    {1, " Name "},
    };
    for (const auto& c : cases) {
        const std::string section = "Macro" + std::to_string(c.slot);
        const std::string byName = doc.readString(section, c.key, "missing");
        const auto bySlot = doc.readSlotValue(c.slot, c.key);
        // An absent slot value becomes the same word that the look-up by name was given as its
        // default, so two misses compare equal. A key that is there but empty, such as Trigger in
        // slot 3, stays distinct from a miss.
        EXPECT_EQ(bySlot ? std::string(*bySlot) : "missing", byName) << section << " " << c.key;
    }
}

TEST(Catalogue, ValuesComeBackWithAtMost1023Characters) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    // The long value is not refused: 2000 characters are written without an error, and the limit
    // shows when they are read.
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
    // The default passed is true, so false can only have come from the file.
    EXPECT_FALSE(catalogue.readBool("Main", "FirstRun", true));
}

TEST(Catalogue, WritesReplaceInPlaceAddKeysToTheirSectionAndKeepOtherLines) {
    testing::TempDir dir;
    dir.write("macros.ini", "; note\n[Main]\nEntries=1\n\n[Macro1]\nName=Mail\n");
    Catalogue catalogue(dir.file("macros.ini"));
    // Section and key are found whatever their letter case. The replaced line takes the caller's
    // spelling of the key, while the section's header line stays as it was.
    catalogue.writeInteger("main", "entries", 2);
    catalogue.writeString("Main", "FirstRun", "0");
    catalogue.writeString("Macro2", "Name", "New");
    // FirstRun goes right after the last key of its section, ahead of the blank line, so the gap
    // before the next section survives. A section not there yet is added at the end of the file.
    EXPECT_EQ(dir.read("macros.ini"),
              "; note\n[Main]\nentries=2\nFirstRun=0\n\n[Macro1]\nName=Mail\n[Macro2]\nName=New\n");
}

// A catalogue edited on Windows keeps its line ends, on the lines written and on those added.
TEST(Catalogue, WritesKeepTheFilesLineEnds) {
    for (const std::string end : {"\n", "\r\n", "\r\r\n"}) {
        testing::TempDir dir;
        // Joins the lines with the line end under test, so the input and the expected result
        // differ in their lines and never in how they end.
        const auto file = [&end](std::initializer_list<const char*> lines) {
            std::string text;
            for (const char* line : lines) {
                text += line + end;
            }
            return text;
        };
        dir.write("macros.ini", file({"[Main]", "Entries=1", "", "[Macro1]", "Name=Mail"}));
        Catalogue catalogue(dir.file("macros.ini"));
        EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 1);
        // Covers the three ways a line gets written: replacing one, adding a key to a section, and
        // adding a new section. Each has to pick up the file's own line end.
        catalogue.edit([](ProfileDocument& doc) {
            doc.writeInteger("Main", "Entries", 2);
            doc.writeBool("Main", "FirstRun", false);
            doc.writeString("Macro2", "Name", "New");
        });
        EXPECT_EQ(dir.read("macros.ini"), file({"[Main]", "Entries=2", "FirstRun=0", "", "[Macro1]",
                                                "Name=Mail", "[Macro2]", "Name=New"}))
            << ::testing::PrintToString(end);
    }
}

TEST(Catalogue, EraseSectionRemovesItWhole) {
    testing::TempDir dir;
    dir.write("macros.ini", "[Macro1]\nName=a\n[Macro2]\nName=b\nType=4\n[Main]\nEntries=2\n");
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.eraseSection("MACRO2");
    EXPECT_EQ(catalogue.readString("Macro2", "Name", "gone"), "gone");
    // The header goes together with both of its keys, and the sections before and after it close
    // up unchanged.
    EXPECT_EQ(dir.read("macros.ini"), "[Macro1]\nName=a\n[Main]\nEntries=2\n");
}

TEST(Catalogue, ValueWithLineBreakIsRefusedWithTheWriteError) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    try {
        // Stored as it is, the text after the break would become a line of its own in the file and
        // could pass for a key or a section.
        catalogue.writeString("Macro1", "Name", "two\nlines");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.file("macros.ini"));
    }
    // The refusal comes before anything is stored: the key still reads as its default.
    EXPECT_EQ(catalogue.readString("Macro1", "Name", "none"), "none");
}

TEST(Catalogue, UnwritableFolderGivesTheWriteError) {
    testing::TempDir dir;
    // A write creates a missing file but not a missing folder.
    Catalogue catalogue(dir.file("missing-folder/macros.ini"));
    EXPECT_THROW(catalogue.writeInteger("Main", "Entries", 1), Error);
}

TEST(Catalogue, ReadsSeeWritesOfOtherWritersAtOnce) {
    testing::TempDir dir;
    Catalogue mine(dir.file("macros.ini"));
    // This read finds no file at all, so the first round below also checks that a file appearing
    // later is noticed.
    EXPECT_EQ(mine.readString("Main", "Entries"), "");
    // Another copy of the program replaces the file (same size each time).
    for (int i = 0; i < 20; ++i) {
        // One digit each time keeps the file at 17 bytes, so its size gives no hint that it
        // changed. Writing aside and renaming puts each new file in place whole.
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
    // All three sections are added inside one edit, which hands the callback the document to
    // change. An empty value still gets its key line.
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
    // 0600 is also the mode a newly created catalogue gets; the 0640 check further down is the one
    // that tells a kept mode from that default.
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
    // A write that replaces the file by a rename would leave another inode under the name. The
    // same inode shows that an equal value, even under another spelling of section and key, causes
    // no replacement.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(Catalogue, AByteOrderMarkIsReadPastAndWrittenBack) {
    testing::TempDir dir;
    dir.write("macros.ini", "\xEF\xBB\xBF[Main]\nEntries=4\n");
    Catalogue catalogue(dir.file("macros.ini"));
    catalogue.writeBool("Main", "FirstRun", false);
    // Main is recognised behind the mark, so the key joins that section instead of starting a
    // second one, and the mark remains the first thing in the file.
    EXPECT_EQ(dir.read("macros.ini"), "\xEF\xBB\xBF[Main]\nEntries=4\nFirstRun=0\n");
}

// Another user who could read the catalogue would see every launch command; one who could
// open a lock file could hold it and stall every copy.
TEST(Catalogue, FilesItCreatesOrLocksAreForTheirOwnerAlone) {
    testing::TempDir dir;
    const std::string path = dir.file("macros.ini");
    // These files exist before the catalogue is used, so setting a mode at creation is not enough:
    // whoever opens them must also tighten the mode they have. The catalogue itself is left out,
    // and the write below creates it.
    for (const char* leftOpen : {".lock", ".running", ".running.gate"}) {
        dir.write(std::string("macros.ini") + leftOpen, "");
        chmod((path + leftOpen).c_str(), 0644);  // as an older copy left them
    }
    Catalogue catalogue(path);
    catalogue.writeBool("Main", "FirstRun", false);
    // Its lock file and the gate file beside it are checked while the lock is held.
    const InstanceLock running(path + ".running", {});
    for (const char* file : {"", ".lock", ".running", ".running.gate"}) {
        EXPECT_EQ(modeOf(path + file), 0600u) << "macros.ini" << file;
    }

    // The mode the user gave an existing catalogue stays.
    chmod(path.c_str(), 0640);
    // The value changes from 0 to 1 so that the file is really rewritten. An equal value would
    // leave it alone, and the mode check would prove nothing.
    catalogue.writeBool("Main", "FirstRun", true);
    EXPECT_EQ(modeOf(path), 0640u);
}

TEST(Catalogue, AWriteGivesUpWhenAnotherCopyHoldsTheLockTooLong) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    const int holder = open(dir.file("macros.ini.lock").c_str(), O_RDWR | O_CREAT, 0600);
    // flock belongs to the open file description, so this descriptor shuts out the catalogue's own
    // one even though both are in the same process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const auto began = std::chrono::steady_clock::now();
    // Runs on its own thread so that the test can stop waiting. The future's destructor blocks
    // until the write has ended, which is why the lock must be let go before an assertion can
    // leave the test.
    auto write = std::async(std::launch::async, [&] {
        try {
            catalogue.writeInteger("Main", "Entries", 1);
            return false;
        } catch (const Error&) {
            return true;
        }
    });
    const bool ended = write.wait_for(15s) == std::future_status::ready;
    close(holder);  // lets a write that still waits go on, so the test ends either way
    ASSERT_TRUE(ended) << "the write still waited for the lock after 15 s";
    EXPECT_TRUE(write.get()) << "the write did not fail with the write error";
    EXPECT_GE(std::chrono::steady_clock::now() - began, 1s) << "it did not wait at all";
    // The failed attempt leaves the catalogue object usable: with the lock free, the next write
    // goes through.
    catalogue.writeInteger("Main", "Entries", 2);
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 2);
}

// A catalogue kept as a symbolic link (as dotfile managers keep it): writes replace the file the
// link leads to, atomically, and the link stays.
TEST(Catalogue, ASymbolicLinkIsFollowedAndKept) {
    struct LinkCase {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, target
        std::string file;                                        // where the catalogue is
        bool fileExists;
    };
    testing::TempDir dir;
    std::filesystem::create_directory(dir.file("dotfiles"));
    // A relative target counts from the folder of its link. In the chain, macros.ini leads to
    // dotfiles/link, whose target macros.ini therefore means dotfiles/macros.ini and not the first
    // link again.
    const LinkCase cases[] = {
        {"relative link", {{"macros.ini", "dotfiles/macros.ini"}}, "dotfiles/macros.ini", true},
        {"absolute link",
         {{"macros.ini", dir.file("dotfiles/macros.ini")}},
         "dotfiles/macros.ini",
         true},
        {"chain of links",
         {{"macros.ini", "dotfiles/link"}, {"dotfiles/link", "macros.ini"}},
         "dotfiles/macros.ini",
         true},
        {"link to a file not made yet",
         {{"macros.ini", "dotfiles/new.ini"}},
         "dotfiles/new.ini",
         false},
    };
    for (const auto& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("dotfiles"))) {
            std::filesystem::remove(entry.path());
        }
        // Removes the link and not what it leads to, even when the target is already gone. Left in
        // place, it would make the next round's create_symlink fail.
        std::filesystem::remove(dir.file("macros.ini"));
        if (c.fileExists) {
            dir.write(c.file, "[Main]\nEntries=1\n");
        }
        for (const auto& [name, target] : c.links) {
            std::filesystem::create_symlink(target, dir.file(name));
        }
        Catalogue catalogue(dir.file("macros.ini"));
        catalogue.writeBool("Main", "FirstRun", false);
        // This looks at the name itself without following it. A rename onto the link's own name
        // would have put a plain file here.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("macros.ini"))) << c.what;
        EXPECT_EQ(dir.read(c.file),
                  c.fileExists ? "[Main]\nEntries=1\nFirstRun=0\n" : "[Main]\nFirstRun=0\n")
            << c.what;
    }
}

// A file that is there but cannot be read reads as defaults, and is never replaced by a write
// (which would lose every macro in it). A link that leads round in a circle cannot be opened,
// whoever runs the test.
TEST(Catalogue, AFileThatCannotBeReadIsNotWrittenOver) {
    testing::TempDir dir;
    // The link names itself, so opening it fails for root too, which a mode of 000 would not
    // ensure. It differs from a link to a file not made yet, which a write is expected to create.
    std::filesystem::create_symlink("macros.ini", dir.file("macros.ini"));
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_TRUE(catalogue.readBool("Main", "FirstRun", true));
    EXPECT_THROW(catalogue.writeBool("Main", "FirstRun", false), Error);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("macros.ini")));
}

// A rename would replace even a file its owner made read-only, and root may write any file: the
// write fails instead, and the file stays as it is.
TEST(Catalogue, AFileItsOwnerMadeReadOnlyIsNotWrittenOver) {
    for (const mode_t mode : {0444, 0400}) {
        testing::TempDir dir;
        const std::string path = dir.file("macros.ini");
        dir.write("macros.ini", "[Main]\nEntries=0\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        struct stat before {};
        stat(path.c_str(), &before);
        Catalogue catalogue(path);
        try {
            catalogue.writeBool("Main", "FirstRun", false);
            // Records the failure and goes on, so the checks of inode, mode and content still run
            // and show what the write did.
            ADD_FAILURE() << "no error for mode " << std::oct << mode;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
        }
        struct stat after {};
        stat(path.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(modeOf(path), mode);
        EXPECT_EQ(dir.read("macros.ini"), "[Main]\nEntries=0\n");
    }
}

// A write cut short (the program killed in it) leaves its temporary file, as big as the
// catalogue. Only those go, and only while no write can be under way.
TEST(Catalogue, LeftoversOfWritesCutShortAreRemovedUnderTheLock) {
    testing::TempDir dir;
    const std::string path = dir.file("macros.ini");
    dir.write("macros.ini", "[Main]\nEntries=1\n");
    // The names to remove are the catalogue's own name, the marker .keyloom- and exactly six
    // letters or digits.
    const std::vector<std::string> leftovers = {"macros.ini.keyloom-Ab3dE9",
                                                "macros.ini.keyloom-000000"};
    // Near misses of that pattern: no marker, five or seven characters after it, a dash among the
    // six, or the name of another file in front.
    const std::vector<std::string> kept = {
        "macros.ini",
        "macros.ini.lock",
        "macros.ini.bak",
        "macros.ini.backup",
        "macros.ini.Ab3dE9",
        "macros.ini.keyloom-Ab3dE",
        "macros.ini.keyloom-Ab3dE9x",
        "macros.ini.keyloom-Ab-dE9",
        "other.ini.keyloom-Ab3dE9",
        "Mail.key.keyloom-Ab3dE9",
    };
    for (const auto& name : leftovers) {
        dir.write(name, std::string(100000, 'x'));
    }
    for (const auto& name : kept) {
        if (name != "macros.ini") {
            dir.write(name, "the user's");
        }
    }
    // Folder and Link00 also have six fitting characters, so the name alone would condemn both
    // entries. They stay because they are not regular files.
    std::filesystem::create_directory(dir.file("macros.ini.keyloom-Folder"));
    std::filesystem::create_symlink("macros.ini", dir.file("macros.ini.keyloom-Link00"));
    Catalogue catalogue(path);

    // Another copy holds the lock, as while it writes: nothing is removed.
    const int holder = open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    // With the lock held elsewhere this returns without an error and leaves the files for a later
    // call.
    catalogue.removeLeftoverTemporaryFiles();
    close(holder);
    for (const auto& name : leftovers) {
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << " went under a lock";
    }

    catalogue.removeLeftoverTemporaryFiles();
    for (const auto& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("macros.ini.keyloom-Folder")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("macros.ini.keyloom-Link00")));
    EXPECT_EQ(dir.read("macros.ini"), "[Main]\nEntries=1\n");
}

struct LaunchCase {
    const char* value;
    LaunchValue expected;
};

TEST(LaunchValue, SplitsCommandParametersAndFolder) {
    // The first two ~~ separate the parts, and a part that is absent reads as empty. A single ~ is
    // ordinary text, as in the web address. In cmd~~p~~f~~g the third ~~ is no separator, so the
    // folder is f~~g.
    const LaunchCase cases[] = {
        {"/usr/bin/touch~~/tmp/x~~/tmp", {"/usr/bin/touch", "/tmp/x", "/tmp"}},
        {"gedit~~~~", {"gedit", "", ""}},
        {"https://example.org/a~b", {"https://example.org/a~b", "", ""}},
        {"cmd~~a b~~", {"cmd", "a b", ""}},
        {"cmd~~only parameters", {"cmd", "only parameters", ""}},
        {"cmd~~p~~f~~g", {"cmd", "p", "f~~g"}},
    };
    for (const auto& c : cases) {
        const LaunchValue v = splitLaunchValue(c.value);
        EXPECT_EQ(v.command, c.expected.command) << c.value;
        EXPECT_EQ(v.parameters, c.expected.parameters) << c.value;
        EXPECT_EQ(v.folder, c.expected.folder) << c.value;
    }
}

// Tabs count as blanks at either end, while the blank inside Daily Report stays. The type picks
// the extension: .key for an advanced macro, .dat for both kinds of recording.
TEST(MacroFiles, FileNameIsTheNameWithoutBlanksAtItsEnds) {
    EXPECT_EQ(macroFileName("Daily Report  \t", MacroType::kAdvanced), "Daily Report.key");
    EXPECT_EQ(macroFileName(" \tLead Blank", MacroType::kAdvanced), "Lead Blank.key");
    EXPECT_EQ(macroFileName("Mouse", MacroType::kRecordedMouse), "Mouse.dat");
    EXPECT_EQ(macroFileName("Keys", MacroType::kRecordedKeys), "Keys.dat");
}

}  // namespace
}  // namespace keyloom
