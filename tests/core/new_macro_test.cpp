// Saving a new macro: the slot's keys in the order of its kind, the advanced macro's text
// file, a recording renamed to the final name, and what stays when the text file fails.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/authoring/new_macro.h"
#include "core/error.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using testing::TempDir;

// A new macro of this kind and name; the rest as the assistant leaves it by default.
NewMacro macroOf(MacroType kind, const std::string& name, std::uint16_t hotKey = 0,
                 const std::string& trigger = {}) {
    // Fields not named here keep whatever a default NewMacro holds, so a case states only what it
    // is about. launchOf, mouseOf and advancedOf all start from this builder and add the one value
    // of their kind.
    NewMacro macro;
    macro.kind = kind;
    macro.name = name;
    macro.hotKey = hotKey;
    macro.trigger = trigger;
    return macro;
}

// The LaunchValue holds program, parameters and folder in that order, as the cases show:
// {"mousepad", "-n", "/tmp"} is stored as mousepad~~-n~~/tmp.
NewMacro launchOf(const std::string& name, LaunchValue launch, std::uint16_t hotKey = 0,
                  const std::string& trigger = {}) {
    NewMacro macro = macroOf(MacroType::kLaunch, name, hotKey, trigger);
    macro.launch = std::move(launch);
    return macro;
}

// The speed choice ends up as the Speed key: true is expected as Speed=2 and false as Speed=1.
NewMacro mouseOf(const std::string& name, bool highSpeed, std::uint16_t hotKey = 0) {
    NewMacro macro = macroOf(MacroType::kRecordedMouse, name, hotKey);
    macro.highSpeed = highSpeed;
    return macro;
}

// The text goes to a .key file beside the catalogue and not into the slot, so the expected
// sections show only the file's name.
NewMacro advancedOf(const std::string& name, const std::string& text, std::uint16_t hotKey = 0) {
    NewMacro macro = macroOf(MacroType::kAdvanced, name, hotKey);
    macro.text = text;
    return macro;
}

// Takes the macro by value and returns it, so it can wrap any builder's result without touching
// another case's macro. The abbreviation is passed on untrimmed, blanks included.
NewMacro withAbbreviation(NewMacro macro, const std::string& abbreviation) {
    macro.abbreviation = abbreviation;
    return macro;
}

// The name is given without ".dat". It may differ from the macro's own name, which is what makes
// saving rename the recording.
NewMacro recordedUnder(NewMacro macro, const std::string& name) {
    macro.recordedUnder = name;
    return macro;
}

// One row of the save table. The section is compared as text, so the order of keys, empty values
// and the last line end all count.
struct SaveCase {
    const char* what;
    NewMacro macro;
    std::string section;  // the slot's section as the file holds it
};

// GoogleTest finds this through the argument's type and prints the short description in a failure
// instead of the bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.what;
}

// Key order depends on the kind: a launch writes FileName before Trigger, the other kinds after
// it. Speed comes last and only for mouse macros, and Abbreviation appears only when one is set,
// right after Trigger. Empty launch parts keep their separators, so {"x", "", ""} becomes x~~~~.
// Names lose blanks at both ends before they are stored or turned into a file name: "Typed  "
// gives Name=Typed and FileName=Typed.dat.
const SaveCase kSaveCases[] = {
    {"a launch", launchOf("Editor", {"mousepad", "-n", "/tmp"}, 32833, "Mail"),
     "[Macro3]\nName=Editor\nType=1\nHotKey=32833\nFileName=mousepad~~-n~~/tmp\nTrigger=Mail\n"},
    {"a launch without parameters or folder", launchOf("Web", {"https://example.org", "", ""}),
     "[Macro3]\nName=Web\nType=1\nHotKey=0\nFileName=https://example.org~~~~\nTrigger=\n"},
    {"keystrokes", macroOf(MacroType::kRecordedKeys, "Typed  ", 24641, "Editor"),
     "[Macro3]\nName=Typed\nType=2\nHotKey=24641\nTrigger=Editor\nFileName=Typed.dat\n"},
    {"mouse and keyboard at high speed", mouseOf("Clicks", true),
     "[Macro3]\nName=Clicks\nType=3\nHotKey=0\nTrigger=\nFileName=Clicks.dat\nSpeed=2\n"},
    {"mouse and keyboard at recorded speed", mouseOf("Clicks", false, 49223),
     "[Macro3]\nName=Clicks\nType=3\nHotKey=49223\nTrigger=\nFileName=Clicks.dat\nSpeed=1\n"},
    {"an advanced macro", advancedOf("Greeting \t", "hello<<ENTER>>", 49223),
     "[Macro3]\nName=Greeting\nType=4\nHotKey=49223\nTrigger=\nFileName=Greeting.key\n"},
    {"an abbreviation, trimmed", withAbbreviation(advancedOf("Sig", "Regards"), " ;Sig "),
     "[Macro3]\nName=Sig\nType=4\nHotKey=0\nTrigger=\nAbbreviation=;Sig\nFileName=Sig.key\n"},
    {"a launch's abbreviation", withAbbreviation(launchOf("Web", {"x", "", ""}), "@@"),
     "[Macro3]\nName=Web\nType=1\nHotKey=0\nFileName=x~~~~\nTrigger=\nAbbreviation=@@\n"},
    {"blanks before the name", advancedOf("  Lead Blank", "", 49223),
     "[Macro3]\nName=Lead Blank\nType=4\nHotKey=49223\nTrigger=\nFileName=Lead Blank.key\n"},
};

// Entries=2 makes slot 3 the next one, which is why the expected sections start with [Macro3]. The
// refusal tests also use this text as the expected unchanged file.
constexpr const char* kTwoSlots = "[Main]\nEntries=2\n[Macro1]\nName=A\n[Macro2]\nName=B\n";

class SaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveTest, WritesTheSlotsKeysInTheOrderOfItsKind) {
    TempDir dir;
    dir.write("macros.ini", kTwoSlots);
    // Both recordings are laid down for every row, since a recorded macro without its journal is
    // refused. They carry the trimmed final names, so no rename is needed.
    for (const char* recording : {"Typed.dat", "Clicks.dat"}) {
        dir.write(recording, "journal");
    }
    Catalogue catalogue(dir.file("macros.ini"));
    // The folder is joined to file names as plain text, so it has to end in a slash.
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(saveNewMacro(catalogue, folder, GetParam().macro), 3);
    // The whole file is compared: Entries goes from 2 to 3, the old slots stay as they were and
    // the new section follows them.
    EXPECT_EQ(dir.read("macros.ini"),
              "[Main]\nEntries=3\n[Macro1]\nName=A\n[Macro2]\nName=B\n" + GetParam().section);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SaveTest, ::testing::ValuesIn(kSaveCases));

// No macros.ini is written first, so this also covers a catalogue that starts out empty: the first
// macro gets slot 1 and the second must count it to get slot 2.
TEST(SaveNewMacro, TwoMacrosOneAfterTheOtherTakeTheNextTwoSlots) {
    TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(saveNewMacro(catalogue, folder, advancedOf("One", "")), 1);
    EXPECT_EQ(saveNewMacro(catalogue, folder, launchOf("Two", {"xterm", "", ""})), 2);
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 2);
    EXPECT_EQ(catalogue.readString("Macro1", "Name"), "One");
    EXPECT_EQ(catalogue.readString("Macro2", "Name"), "Two");
}

TEST(SaveNewMacro, TheTextFileHoldsExactlyTheTextUnderTheStoredName) {
    const std::pair<const char*, std::string> texts[] = {
        {"a line end of its own stays one", "Dear Sir,\n\nYours<<ENTER>>\n"},
        {"no line end is added", "hello<<ENTER>>"},
        {"an empty text is an empty file", ""},
        {"characters beyond ASCII are UTF-8", "Grüße 😀 שלום"},
    };
    // A new directory for each text keeps one pass from meeting the name taken by the pass before.
    for (const auto& [what, text] : texts) {
        TempDir dir;
        Catalogue catalogue(dir.file("macros.ini"));
        // The tab in front and the two blanks behind must be gone from the file name, while the
        // text itself is never trimmed.
        saveNewMacro(catalogue, dir.path().string() + "/", advancedOf("\tGrüße 😀  ", text));
        EXPECT_EQ(dir.read("Grüße 😀.key"), text) << what;
    }
}

// The slot is written whole or not at all: a text file that cannot be created leaves no slot
// without its file.
TEST(SaveNewMacro, ATextFileThatCannotBeCreatedWritesNoSlot) {
    TempDir dir;
    dir.write("macros.ini", kTwoSlots);
    Catalogue catalogue(dir.file("macros.ini"));
    // The directory "missing" is never made, so creating the text file fails while macros.ini
    // itself stays writable.
    const std::string folder = dir.path().string() + "/missing/";
    // The message is checked as well as the type, so the error is caught by hand. FAIL() returns
    // from the test without throwing, so the handler below does not swallow it.
    try {
        saveNewMacro(catalogue, folder, advancedOf("Greeting", "hi", 49223));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + folder + "Greeting.key");
    }
    EXPECT_EQ(dir.read("macros.ini"), kTwoSlots);
}

// A recorded macro is saved only with its recording: one that failed or was never made (the
// stop key pressed with nothing recording) leaves no journal, and no slot is written.
TEST(SaveNewMacro, ARecordedMacroWithoutItsRecordingWritesNoSlot) {
    // The third macro names a recording "Draft" that does not exist either, so the check must also
    // cover a journal that would first have to be renamed.
    for (const NewMacro& macro :
         {macroOf(MacroType::kRecordedKeys, "Typed"), mouseOf("Clicks", false),
          recordedUnder(macroOf(MacroType::kRecordedKeys, "Typed"), "Draft")}) {
        TempDir dir;
        dir.write("macros.ini", kTwoSlots);
        Catalogue catalogue(dir.file("macros.ini"));
        EXPECT_THROW(saveNewMacro(catalogue, dir.path().string() + "/", macro), Error)
            << macro.name;
        EXPECT_EQ(dir.read("macros.ini"), kTwoSlots) << macro.name;
    }
}

// Another copy took the name after the assistant checked it: the new macro is refused, and
// the other macro's file is not written over.
TEST(SaveNewMacro, ANameTakenMeanwhileIsRefusedAndLeavesTheOtherMacrosFile) {
    // The names differ only in letter case, "Mail" against "mail", so the refusal shows that names
    // are compared without regard to case.
    TempDir dir;
    dir.write("macros.ini", "[Main]\nEntries=1\n[Macro1]\nName=Mail\nType=4\nFileName=Mail.key\n");
    dir.write("Mail.key", "theirs");
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_THROW(saveNewMacro(catalogue, dir.path().string() + "/", advancedOf("mail", "mine")),
                 Error);
    EXPECT_EQ(dir.read("Mail.key"), "theirs");
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 1);
}

// The name M2 is free, so only the abbreviation ;m can cause the refusal.
TEST(SaveNewMacro, AnAbbreviationTakenMeanwhileIsRefused) {
    TempDir dir;
    dir.write("macros.ini", "[Main]\nEntries=1\n[Macro1]\nName=Mail\nAbbreviation=;m\n");
    Catalogue catalogue(dir.file("macros.ini"));
    const std::string folder = dir.path().string() + "/";
    EXPECT_THROW(saveNewMacro(catalogue, folder, withAbbreviation(advancedOf("M2", "x"), ";m")),
                 Error);
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 1);
    // The refusal must leave no text file behind, as no slot would point to it.
    EXPECT_FALSE(std::filesystem::exists(folder + "M2.key"));
}

TEST(SaveNewMacro, ARecordingMadeUnderAnotherNameBecomesTheFinalNamesFile) {
    struct RenameCase {
        const char* what;
        std::string recordedUnder;
        std::string stale;  // a file of the final name left by a cancelled recording
    };
    // An empty stale value means that no file of the final name exists beforehand. The last row
    // turns typed.dat into Typed.dat, so a comparison that ignores case must not skip the rename.
    const RenameCase cases[] = {
        {"renamed", "Draft", ""},
        {"renamed over a cancelled recording of the final name", "Draft", "old journal"},
        {"renamed when only the letter case differs", "typed", ""},
    };
    for (const RenameCase& c : cases) {
        TempDir dir;
        dir.write(c.recordedUnder + ".dat", "journal");
        if (!c.stale.empty()) {
            dir.write("Typed.dat", c.stale);
        }
        Catalogue catalogue(dir.file("macros.ini"));
        saveNewMacro(catalogue, dir.path().string() + "/",
                     recordedUnder(macroOf(MacroType::kRecordedKeys, "Typed "), c.recordedUnder));
        // Reading "journal" and not "old journal" shows that the recording replaced the leftover
        // file, and the next check shows that it was moved and not copied.
        EXPECT_EQ(dir.read("Typed.dat"), "journal") << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.recordedUnder + ".dat"))) << c.what;
        EXPECT_EQ(catalogue.readString("Macro1", "FileName"), "Typed.dat") << c.what;
    }
}

TEST(SaveNewMacro, EachShortcutChoiceNamesItsFolder) {
    // The index is the choice: 3 stands for sfPrograms. Choice 0 means no shortcut, and 7 lies
    // past the last folder and must give sfNone too.
    const TShellFolder expected[] = {
        TShellFolder::sfNone,     TShellFolder::sfDesktop, TShellFolder::sfStartMenu,
        TShellFolder::sfPrograms, TShellFolder::sfStartup, TShellFolder::sfFavorites,
        TShellFolder::sfPersonal, TShellFolder::sfNone,
    };
    // The loop starts below the valid range. The conditional keeps -1 from being used as an index
    // into the array.
    for (int choice = -1; choice < 8; ++choice) {
        EXPECT_EQ(shortcutFolder(choice), choice < 0 ? TShellFolder::sfNone : expected[choice])
            << choice;
    }
}

// "Clicks  " trims to the name it was recorded under, so source and target are the same file. A
// save that cleared the target before renaming would lose the recording here.
TEST(SaveNewMacro, ARecordingUnderTheFinalNameStaysWhereItIs) {
    TempDir dir;
    dir.write("Clicks.dat", "journal");
    Catalogue catalogue(dir.file("macros.ini"));
    saveNewMacro(catalogue, dir.path().string() + "/",
                 recordedUnder(mouseOf("Clicks  ", false), "Clicks"));
    EXPECT_EQ(dir.read("Clicks.dat"), "journal");
}

}  // namespace
}  // namespace keyloom
