/*
 * Checks how macros and settings are turned into the text of an ini-style catalogue and back. Most
 * tests parse a literal string into a ProfileDocument, so no file is involved, and compare what
 * the readers return or what serialize() gives. Two tables, one of macros to write and one of
 * settings to read, drive the tests that loop over cases. The last two tests go through a
 * Catalogue on a file in a temporary folder, to cover saving and the snapshots that current()
 * hands out.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro.h"
#include "core/catalogue/settings.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

ProfileDocument documentOf(std::string text) {
    return ProfileDocument::parse(std::move(text));
}

// The keys are spelled "name", "TYPE" and "Filename" on purpose: a lookup that minds case would
// miss them and give defaults. Slot 1 has no Speed line, so the 1 expected for it is the default.
TEST(MacroValue, ReadsEveryKeyOfTheSlotAndDefaultsForTheMissing) {
    const ProfileDocument doc = documentOf(
        "[Main]\nEntries=2\n"
        "[Macro1]\nname=Ed\nTYPE=1\nFilename=gedit~~-s~~/tmp\nHotKey=0x4041\nTrigger=Mail\n"
        "abbreviation=;ed\n"
        "[Macro2]\nType=7\n");
    const Macro launch = readMacro(doc, 1);
    EXPECT_EQ(launch,
              (Macro{"Ed", MacroType::kLaunch, 0x4041, "gedit~~-s~~/tmp", "Mail", 1, ";ed"}));
    // launch() splits the stored file name at "~~": "gedit~~-s~~/tmp" gives the command, its
    // parameters and its folder.
    EXPECT_EQ(launch.launch().command, "gedit");
    EXPECT_EQ(launch.launch().parameters, "-s");
    EXPECT_EQ(launch.launch().folder, "/tmp");
    // A number the program does not make stays what the file says; nothing is a type of it.
    const Macro unknown = readMacro(doc, 2);
    EXPECT_EQ(static_cast<int>(unknown.type), 7);
    EXPECT_FALSE(isKnownType(unknown.type));
    // Slot 3 has no section at all, and reads as a default-constructed macro instead of failing.
    EXPECT_EQ(readMacro(doc, 3), Macro{});
}

struct WriteCase {
    const char* what;
    // Filled by position: name, type, hot key, file name, trigger, speed, abbreviation.
    Macro macro;
    const char* written;  // the new slot's lines, in file order
};

// The position of FileName depends on the type: before Trigger for a launch, after it for the
// others that have one. A speed of 2 is written only for the mouse macro, and an empty
// abbreviation gets no line.
const WriteCase kWriteCases[] = {
    {"launch",
     {"Ed", MacroType::kLaunch, 65, "gedit~~~~", "Mail", 2, ""},
     "Name=Ed\nType=1\nHotKey=65\nFileName=gedit~~~~\nTrigger=Mail\n"},
    {"keystrokes: no Speed",
     {"K", MacroType::kRecordedKeys, 0, "K.dat", "", 2, ""},
     "Name=K\nType=2\nHotKey=0\nTrigger=\nFileName=K.dat\n"},
    {"mouse and keyboard with its Speed",
     {"M", MacroType::kRecordedMouse, 0, "M.dat", "", 2, ""},
     "Name=M\nType=3\nHotKey=0\nTrigger=\nFileName=M.dat\nSpeed=2\n"},
    {"advanced",
     {"A", MacroType::kAdvanced, 0, "A.key", "T", 1, ""},
     "Name=A\nType=4\nHotKey=0\nTrigger=T\nFileName=A.key\n"},
    {"advanced with an abbreviation after its Trigger",
     {"A", MacroType::kAdvanced, 0, "A.key", "", 1, ";sig"},
     "Name=A\nType=4\nHotKey=0\nTrigger=\nAbbreviation=;sig\nFileName=A.key\n"},
    {"no type: neither Type nor FileName",
     {"X", MacroType::kNone, 0, "x.dat", "", 1, ""},
     "Name=X\nHotKey=0\nTrigger=\n"},
};

TEST(MacroValue, WritesANewSlotInTheOrderOfItsType) {
    for (const auto& c : kWriteCases) {
        ProfileDocument doc = documentOf("[Main]\nEntries=1\n");
        writeMacro(doc, 1, c.macro);
        EXPECT_EQ(doc.serialize(), std::string("[Main]\nEntries=1\n[Macro1]\n") + c.written)
            << c.what;
    }
}

// FileName stands before HotKey here, unlike in a new mouse slot, so a rewrite that used the
// new-slot order would show. The CRLF line ends and the FoundHandle line, which is no part of
// Macro, must survive too.
TEST(MacroValue, RewritingAMacroChangesOnlyItsKeysInPlace) {
    const std::string before =
        "[Macro1]\r\nFoundHandle=12\r\nName=Old\r\nType=3\r\nFileName=Old.dat\r\nSpeed=1\r\n"
        "HotKey=0\r\nTrigger=\r\n";
    ProfileDocument doc = documentOf(before);
    Macro macro = readMacro(doc, 1);
    writeMacro(doc, 1, macro);
    // Has to come before the edits below, which do change the document.
    EXPECT_FALSE(doc.changed()) << "the same macro written back changes nothing";
    macro.name = "New";
    macro.fileName = "New.dat";
    macro.speed = 2;
    writeMacro(doc, 1, macro);
    EXPECT_EQ(doc.serialize(),
              "[Macro1]\r\nFoundHandle=12\r\nName=New\r\nType=3\r\nFileName=New.dat\r\nSpeed=2\r\n"
              "HotKey=0\r\nTrigger=\r\n");
    EXPECT_EQ(readMacro(doc, 1), macro);
    EXPECT_EQ(foundHandles(doc, 1), "12");
}

// Covers the other number form, "$20" for hexadecimal 32, and the blanks around " Title ", which
// are dropped.
TEST(MacroValue, TheSlotReadersReadWhatReadMacroReads) {
    ProfileDocument doc =
        documentOf("[Macro4]\nName=N\nHotKey=$20\nTrigger= Title \nFoundHandle=1,2\n");
    EXPECT_EQ(macroName(doc, 4), "N");
    // Slot 5 does not exist, so the caller's fallback name comes back.
    EXPECT_EQ(macroName(doc, 5, "Macro5"), "Macro5");
    EXPECT_EQ(macroHotKey(doc, 4), 0x20);
    EXPECT_EQ(macroTrigger(doc, 4), "Title");
    EXPECT_EQ(foundHandles(doc, 4), "1,2");
    writeFoundHandles(doc, 4, "");
    EXPECT_EQ(foundHandles(doc, 4), "");
}

// The file's own spelling of each setting, and what a catalogue without it reads.
struct SettingCase {
    const char* line;  // in its section, as a hand-written file has it
    std::string (*read)(const ProfileDocument&);
    const char* stored;
    const char* byDefault;
};

// Taking the setting as a template argument makes each instantiation a plain function that fits
// SettingCase::read, whatever the setting's value type.
template <const auto& setting>
std::string readAsText(const ProfileDocument& doc) {
    // The branch must be chosen at compile time, as std::to_string has no overload for a string. A
    // false setting becomes "0".
    if constexpr (std::is_same_v<std::decay_t<decltype(setting)>, TextSetting>) {
        return readSetting(doc, setting);
    } else {
        return std::to_string(readSetting(doc, setting));
    }
}

const SettingCase kSettingCases[] = {
    {"[Main]\nEntries=5", readAsText<settings::kEntries>, "5", "0"},
    {"[Main]\nFirstRun=0", readAsText<settings::kFirstRun>, "0", "1"},
    {"[Main]\nSearchInterval=250", readAsText<settings::kSearchInterval>, "250", "1000"},
    {"[Main]\nShow Hints=0", readAsText<settings::kShowHints>, "0", "1"},
    {"[Main]\nWaitForSeparator=|", readAsText<settings::kWaitForSeparator>, "|", "~~"},
    {"[Position]\nWidth=500", readAsText<settings::kWidth>, "500", "421"},
    {"[Position]\nHeight=400", readAsText<settings::kHeight>, "400", "343"},
    {"[Position]\nTop=7", readAsText<settings::kTop>, "7", "0"},
    {"[Position]\nLeft=9", readAsText<settings::kLeft>, "9", "0"},
};

TEST(Settings, EachReadsItsKeyOfTheFileAndItsDefault) {
    for (const auto& c : kSettingCases) {
        EXPECT_EQ(c.read(documentOf(std::string(c.line) + "\n")), c.stored) << c.line;
        // An empty document has neither section nor key, so only the default can answer.
        EXPECT_EQ(c.read(ProfileDocument{}), c.byDefault) << c.line;
    }
}

TEST(Settings, AWriteThroughTheCatalogueIsWhatTheNextReadGives) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    writeSetting(catalogue, settings::kWaitForSeparator, "##");
    writeSetting(catalogue, settings::kShowHints, false);
    writeSetting(catalogue, settings::kSearchInterval, 50);
    EXPECT_EQ(readSetting(catalogue, settings::kWaitForSeparator), "##");
    EXPECT_FALSE(readSetting(catalogue, settings::kShowHints));
    EXPECT_EQ(readSetting(catalogue, settings::kSearchInterval), 50);
    // The keys stand in the order of the three writes, and false is stored as 0. The folder
    // started empty, so the first write also creates the file and its section.
    EXPECT_EQ(dir.read("macros.ini"),
              "[Main]\nWaitForSeparator=##\nShow Hints=0\nSearchInterval=50\n");
}

// A view built from one look at the file keeps what it saw while the file changes under it.
TEST(Catalogue, ASnapshotStaysAsItWasRead) {
    testing::TempDir dir;
    dir.write("macros.ini", "[Main]\nEntries=1\n[Macro1]\nName=Before\n");
    Catalogue catalogue(dir.file("macros.ini"));
    // Held across the edit: the edit must leave the document behind this pointer alone, and only a
    // new call to current() may show the new name.
    const auto snapshot = catalogue.current();
    catalogue.edit([](ProfileDocument& doc) {
        Macro macro = readMacro(doc, 1);
        macro.name = "After";
        writeMacro(doc, 1, macro);
    });
    EXPECT_EQ(macroName(*catalogue.current(), 1), "After");
    EXPECT_EQ(macroName(*snapshot, 1), "Before");
}

}  // namespace
}  // namespace keyloom
