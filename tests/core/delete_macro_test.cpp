// Deleting a slot: later slots move down with every key, the last section goes, the files of
// the deleted macro go and no other file does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/delete_macro.h"
#include "support/big_catalogue.h"
#include "support/printable.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

struct DeleteCase {
    int slot;
    std::string expected;  // the file afterwards
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << "slot " << c.slot;
}

class DeleteMacroTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteMacroTest, RenumbersInOneEdit) {
    testing::TempDir dir;
    dir.write("macros.ini",
              "[Main]\nEntries=3\n"
              "[Macro1]\nName=A\nHotKey=1\n"
              "[Macro2]\nName=B\nFoundHandle=5,6\nTriggerRan=1\nExtra=\"kept as typed\"\n"
              "[Macro3]\nName=C\nTrigger=Report\n");
    for (const char* name : {"A.key", "A.dat", "B.key", "C.dat"}) {
        dir.write(name, "x");
    }
    Catalogue catalogue(dir.file("macros.ini"));
    const char* captions[] = {"", "A", "B", "C"};
    DeleteMacro(catalogue, dir.path().string() + "/",
                ShownMacro{GetParam().slot, captions[GetParam().slot], MacroType::kNone});
    EXPECT_EQ(dir.read("macros.ini"), GetParam().expected);
    for (const char* name : {"A.key", "A.dat", "B.key", "C.dat"}) {
        const bool deleted = name[0] == captions[GetParam().slot][0];
        EXPECT_EQ(std::filesystem::exists(dir.file(name)), !deleted) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, DeleteMacroTest,
    ::testing::Values(
        DeleteCase{1,
                   "[Main]\nEntries=2\n"
                   "[Macro1]\nName=B\nFoundHandle=5,6\nTriggerRan=1\nExtra=\"kept as typed\"\n"
                   "[Macro2]\nName=C\nTrigger=Report\n"},
        DeleteCase{2,
                   "[Main]\nEntries=2\n"
                   "[Macro1]\nName=A\nHotKey=1\n"
                   "[Macro2]\nName=C\nTrigger=Report\n"},
        DeleteCase{3,
                   "[Main]\nEntries=2\n"
                   "[Macro1]\nName=A\nHotKey=1\n"
                   "[Macro2]\nName=B\nFoundHandle=5,6\nTriggerRan=1\nExtra=\"kept as typed\"\n"}));

// A catalogue that this process wrote from nothing is renumbered as well as a parsed one, and
// every slot reads back afterwards.
TEST(DeleteMacro, AWrittenCatalogueReadsBackAfterTheRenumbering) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    for (int n = 1; n <= 3; ++n) {
        catalogue.edit([n](ProfileDocument& doc) {
            doc.writeInteger("Macro" + std::to_string(n), "HotKey", n);
            doc.writeInteger("Main", "Entries", n);
        });
    }
    DeleteMacro(catalogue, dir.path().string() + "/", ShownMacro{2, "Macro2", MacroType::kNone});
    EXPECT_EQ(catalogue.readInteger("Macro1", "HotKey", -1), 1);
    EXPECT_EQ(catalogue.readInteger("Macro2", "HotKey", -1), 3);
    EXPECT_EQ(catalogue.readInteger("Macro3", "HotKey", -1), -1);
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", -1), 2);
}

// Section names match in any letter case; names that are no slot's ("Macro02", "Macros"), and
// slots above Entries, stay as they are.
TEST(DeleteMacro, OnlyTheSlotsFromTheDeletedOneToEntriesMove) {
    testing::TempDir dir;
    dir.write("macros.ini",
              "[Main]\nEntries=3\n[MACRO1]\nName=A\n[Macro02]\nk=1\n[ macro2 ]\nName=B\n"
              "[Macros]\nk=2\n[macro3]\nName=C\n[Macro9]\nName=Z\n");
    Catalogue catalogue(dir.file("macros.ini"));
    DeleteMacro(catalogue, dir.path().string(), ShownMacro{1, "A", MacroType::kNone});
    EXPECT_EQ(dir.read("macros.ini"),
              "[Main]\nEntries=2\n[Macro02]\nk=1\n[Macro1]\nName=B\n[Macros]\nk=2\n"
              "[Macro2]\nName=C\n[Macro9]\nName=Z\n");
}

// A caption that could lead out of the Keyloom folder names no file: nothing is deleted,
// inside the folder or out of it, and the slot goes all the same.
struct CaptionCase {
    std::string caption;
    std::string fileThatStays;  // relative to the Keyloom folder
};

void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << testing::printable(c.caption);
}

class DeleteCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(DeleteCaptionTest, NamesNoFileOutsideTheFolder) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "keyloom" / "sub");
    dir.write("keyloom/macros.ini",
              "[Main]\nEntries=1\n[Macro1]\nName=" + GetParam().caption + "\n");
    dir.write("outside.key", "x");
    dir.write("keyloom/sub/x.key", "x");
    dir.write("keyloom/..key", "x");
    dir.write("keyloom/...key", "x");
    Catalogue catalogue(dir.file("keyloom/macros.ini"));
    DeleteMacro(catalogue, dir.file("keyloom") + "/",
                ShownMacro{1, GetParam().caption, MacroType::kNone});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keyloom" / GetParam().fileThatStays));
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Captions, DeleteCaptionTest,
                         ::testing::Values(CaptionCase{"../outside", "../outside.key"},
                                           CaptionCase{"sub/x", "sub/x.key"},
                                           CaptionCase{".", "..key"}, CaptionCase{"..", "...key"},
                                           CaptionCase{std::string("macros.ini\0", 11),
                                                       "macros.ini"}));

// Two macros of one name share their files: deleting one keeps a file that the other still
// names, and deleting the last one takes it.
TEST(DeleteMacro, KeepsAFileThatAnotherSlotStillNames) {
    testing::TempDir dir;
    dir.write("macros.ini",
              "[Main]\nEntries=2\n"
              "[Macro1]\nName=Same\nType=4\nFileName=Same.key\n"
              "[Macro2]\nName=Same\nType=4\nFileName=Same.key\n");
    dir.write("Same.key", "script");
    dir.write("Same.dat", "journal");
    Catalogue catalogue(dir.file("macros.ini"));
    DeleteMacro(catalogue, dir.path().string() + "/", ShownMacro{1, "Same", MacroType::kAdvanced});
    EXPECT_TRUE(std::filesystem::exists(dir.file("Same.key")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Same.dat")));
    DeleteMacro(catalogue, dir.path().string() + "/", ShownMacro{1, "Same", MacroType::kAdvanced});
    EXPECT_FALSE(std::filesystem::exists(dir.file("Same.key")));
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", -1), 0);
}

// A list out of date (another copy has deleted or renamed macros since it was built) deletes
// nothing, neither slot nor file: the slot it names may hold another macro by now.
TEST(DeleteMacro, AMacroNoLongerInItsSlotDeletesNothing) {
    const std::string before =
        "[Main]\nEntries=2\n[Macro1]\nName=Yankee\nType=4\nFileName=Yankee.key\n"
        "[Macro2]\nName=Zulu\nType=4\nFileName=Zulu.key\n";
    const std::pair<const char*, ShownMacro> stale[] = {
        {"the slot now holds the next macro", {2, "Yankee", MacroType::kAdvanced}},
        {"the slot is above Entries", {3, "Zulu", MacroType::kAdvanced}},
        {"the slot holds a macro of that name but another type",
         {1, "Yankee", MacroType::kRecordedKeys}},
        {"the slot holds a macro of another name", {1, "Xray", MacroType::kAdvanced}},
    };
    for (const auto& [what, shown] : stale) {
        testing::TempDir dir;
        dir.write("macros.ini", before);
        dir.write("Yankee.key", "y");
        dir.write("Zulu.key", "z");
        Catalogue catalogue(dir.file("macros.ini"));
        bool told = false;
        EXPECT_THROW(
            DeleteMacro(catalogue, dir.path().string() + "/", shown, [&](int) { told = true; }),
            CatalogueChanged)
            << what;
        EXPECT_EQ(dir.read("macros.ini"), before) << what;
        EXPECT_EQ(dir.read("Yankee.key"), "y") << what;
        EXPECT_EQ(dir.read("Zulu.key"), "z") << what;
        EXPECT_FALSE(told) << what;
    }
}

// The renumbering costs about one rewrite of the file, whatever the number of slots that move
// (it once renamed slot after slot, each a pass over the whole catalogue).
TEST(DeleteMacro, TakesAboutAsLongAsOneRewriteOfTheCatalogue) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSlots = 5000;
    testing::TempDir dir;
    dir.write("macros.ini", testing::catalogueWithSlots(kSlots));
    Catalogue catalogue(dir.file("macros.ini"));
    Clock::duration rewrite = Clock::duration::max();
    for (int round = 1; round <= 3; ++round) {
        const auto began = Clock::now();
        catalogue.writeInteger("Main", "Round", round);
        rewrite = std::min(rewrite, Clock::now() - began);
    }
    const auto began = Clock::now();
    DeleteMacro(catalogue, dir.path().string(), macroInSlot(*catalogue.current(), 1));
    const auto deletion = Clock::now() - began;
    EXPECT_EQ(catalogue.readString("Macro1", "Name"), "Macro number 2");
    EXPECT_EQ(catalogue.readString("Macro4999", "Name"), "Macro number 5000");
    EXPECT_LT(deletion, 10 * rewrite + std::chrono::milliseconds(100))
        << "deleting took " << std::chrono::duration<double>(deletion).count() << " s, a rewrite "
        << std::chrono::duration<double>(rewrite).count() << " s";
}

}  // namespace
}  // namespace keyloom
