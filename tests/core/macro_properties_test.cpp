// The properties dialog's reads and its OK: the keys it writes per type and per change, the
// macro files it renames or replaces, its refusals (which write nothing), and the advanced
// macro text it edits through the assistant.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/authoring/macro_name_rules.h"
#include "core/authoring/macro_properties.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/delete_macro.h"
#include "core/error.h"
#include "core/triggers/abbreviation_rules.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using Files = std::map<std::string, std::string>;

constexpr const char* kCatalogue =
    "[Main]\nEntries=4\n"
    "[Macro1]\nName=Notes\nType=2\nHotKey=16449\nFileName=Notes.dat\n"
    "[Macro2]\nName=Mouse\nType=3\nHotKey=0\nFileName=Mouse.dat\nTrigger=Report\nSpeed=2\n"
    "[Macro3]\nName=Greeting\nType=4\nHotKey=32839\nFileName=Greeting.key\nAbbreviation=;hi\n"
    "[Macro4]\nName=Editor\nType=1\nFileName=gedit~~-s~~/tmp\n";

// A Keyloom folder with the catalogue above and the files of its macros.
class PropertiesFolder {
public:
    PropertiesFolder() {
        // The members are initialised before this body runs, so `catalogue` is created while its
        // file does not exist yet. The tests rely on it reading the file only later.
        dir.write("macros.ini", kCatalogue);
        for (const auto& [name, bytes] : initialFiles()) {
            dir.write(name, bytes);
        }
    }
    static Files initialFiles() {
        return {{"Notes.dat", "keys"}, {"Mouse.dat", "mouse"}, {"Greeting.key", "hello"}};
    }
    // Every file of the folder but the catalogue (and its lock), with its contents.
    Files files() const {
        Files found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // True for names that do not begin with "macros.ini", so anything stored beside the
            // catalogue under a longer name is left out as well.
            if (name.rfind("macros.ini", 0) != 0) {
                found[name] = dir.read(name);
            }
        }
        return found;
    }
    // The fallback "(none)" tells a key that is absent from one written with an empty value.
    std::string key(int slot, const char* key) const {
        return catalogue.readString("Macro" + std::to_string(slot), key, "(none)");
    }
    std::string folder() const { return dir.path().string() + "/"; }

    // The order of these three counts: the catalogue needs the folder's path, and the edit needs
    // both.
    testing::TempDir dir;
    Catalogue catalogue{dir.file("macros.ini")};
    MacroPropertiesEdit edit{catalogue, folder()};
};

// The fields as FormShow fills them.
PropertiesFields fieldsShown(const MacroProperties& shown) {
    return PropertiesFields{shown.name,   shown.hotKey,    shown.trigger,
                            shown.launch, shown.highSpeed, shown.abbreviation};
}

// `before` may be left empty when a case needs no preparation. `keys` lists only the entries worth
// checking, while `files` must name every file left in the folder.
struct ConfirmCase {
    const char* what;
    int slot;
    std::function<void(PropertiesFields&)> change;
    // Files made before OK; true for a new recording made in this opening.
    std::function<bool(PropertiesFolder&)> before;
    std::map<std::string, std::string> keys;  // key -> value afterwards
    Files files;                              // the folder afterwards
};

void PrintTo(const ConfirmCase& c, std::ostream* out) {
    *out << c.what;
}

class ConfirmTest : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmTest, WritesTheSlotAndKeepsItsFileAgreeing) {
    const ConfirmCase& c = GetParam();
    PropertiesFolder folder;
    // Opening the slot has to come first: confirm takes no slot number and works on the one shown
    // last.
    PropertiesFields fields = fieldsShown(folder.edit.show(c.slot));
    std::optional<std::string> newRecording;
    // An empty std::function throws when called, so it is tested first. The preparation runs after
    // the slot was shown and before OK, as a recording made in the open dialog would.
    if (c.before && c.before(folder)) {
        // The path is passed on even if no file was written there, which is how the case of a
        // recording that never reached the disk comes about.
        newRecording = folder.dir.file("~temp.dat");
    }
    c.change(fields);
    // An empty result means the change was accepted; a refusal would be returned here.
    EXPECT_EQ(folder.edit.confirm(fields, newRecording), std::nullopt);
    for (const auto& [key, value] : c.keys) {
        EXPECT_EQ(folder.key(c.slot, key.c_str()), value) << key;
    }
    // Comparing the whole folder also catches an old file left behind after a rename and a
    // temporary recording that was not moved away.
    EXPECT_EQ(folder.files(), c.files);
}

// Starts from the files every test folder begins with. Names in `gone` are taken out before
// `changes` are put in, so a rename is written as the new name with the old contents, plus the old
// name as gone.
Files filesWith(std::initializer_list<std::pair<const std::string, std::string>> changes,
                std::initializer_list<const char*> gone = {}) {
    Files files = PropertiesFolder::initialFiles();
    for (const char* name : gone) {
        files.erase(name);
    }
    for (const auto& [name, bytes] : changes) {
        files[name] = bytes;
    }
    return files;
}

// Makes a preparation step that writes a temporary recording and reports it by returning true.
// Only the pointer to the text is kept, which is enough for the string literals used below.
const auto reRecord = [](const char* bytes) {
    return [bytes](PropertiesFolder& folder) {
        folder.dir.write("~temp.dat", bytes);
        return true;
    };
};

INSTANTIATE_TEST_SUITE_P(
    PerTypeAndChange, ConfirmTest,
    ::testing::Values(
        ConfirmCase{"keystrokes, name only, trailing blanks dropped",
                    1,
                    [](PropertiesFields& f) { f.name = "Letters \t"; },
                    {},
                    {{"Name", "Letters"}, {"FileName", "Letters.dat"}, {"HotKey", "16449"}},
                    filesWith({{"Letters.dat", "keys"}}, {"Notes.dat"})},
        ConfirmCase{"keystrokes, letter case only",
                    1,
                    [](PropertiesFields& f) { f.name = "NOTES"; },
                    {},
                    {{"Name", "NOTES"}, {"FileName", "NOTES.dat"}},
                    filesWith({{"NOTES.dat", "keys"}}, {"Notes.dat"})},
        ConfirmCase{"keystrokes, hotkey only",
                    1,
                    [](PropertiesFields& f) { f.hotKey = 24641; },
                    {},
                    {{"Name", "Notes"},
                     {"FileName", "Notes.dat"},
                     {"HotKey", "24641"},
                     {"Trigger", ""},
                     {"Speed", "(none)"},
                     {"Abbreviation", "(none)"}},
                    filesWith({})},
        ConfirmCase{"keystrokes, abbreviation trimmed, letter case kept",
                    1,
                    [](PropertiesFields& f) { f.abbreviation = " ;Hi\t"; },
                    {},
                    {{"Abbreviation", ";Hi"}, {"FileName", "Notes.dat"}},
                    filesWith({})},
        ConfirmCase{"advanced, abbreviation kept",
                    3,
                    [](PropertiesFields& f) { f.name = "Hello"; },
                    {},
                    {{"Abbreviation", ";hi"}},
                    filesWith({{"Hello.key", "hello"}}, {"Greeting.key"})},
        ConfirmCase{"advanced, abbreviation emptied",
                    3,
                    [](PropertiesFields& f) { f.abbreviation = "  "; },
                    {},
                    {{"Abbreviation", ""}},
                    filesWith({})},
        ConfirmCase{"keystrokes, a hotkey with Alt is written unsigned",
                    1,
                    [](PropertiesFields& f) { f.hotKey = 0xE07B; },
                    {},
                    {{"HotKey", "57467"}},
                    filesWith({})},
        ConfirmCase{"mouse, speed and trigger",
                    2,
                    [](PropertiesFields& f) {
                        f.highSpeed = false;
                        f.trigger = "Untitled - Notes";
                    },
                    {},
                    {{"Speed", "1"}, {"Trigger", "Untitled - Notes"}, {"FileName", "Mouse.dat"}},
                    filesWith({})},
        ConfirmCase{"mouse, renamed",
                    2,
                    [](PropertiesFields& f) { f.name = "Clicks"; },
                    {},
                    {{"Name", "Clicks"}, {"FileName", "Clicks.dat"}, {"Speed", "2"}},
                    filesWith({{"Clicks.dat", "mouse"}}, {"Mouse.dat"})},
        ConfirmCase{"mouse, new recording replaces the file",
                    2,
                    [](PropertiesFields&) {},
                    reRecord("new"),
                    {{"Name", "Mouse"}, {"FileName", "Mouse.dat"}},
                    filesWith({{"Mouse.dat", "new"}})},
        ConfirmCase{"mouse, new recording under a new name",
                    2,
                    [](PropertiesFields& f) { f.name = "Clicks"; },
                    reRecord("new"),
                    {{"Name", "Clicks"}, {"FileName", "Clicks.dat"}},
                    filesWith({{"Clicks.dat", "new"}}, {"Mouse.dat"})},
        ConfirmCase{"keystrokes, a recording that never reached the disk keeps the old file",
                    1,
                    [](PropertiesFields&) {},
                    [](PropertiesFolder&) { return true; },
                    {{"FileName", "Notes.dat"}},
                    filesWith({})},
        ConfirmCase{"advanced, renamed",
                    3,
                    [](PropertiesFields& f) { f.name = "Hello"; },
                    {},
                    {{"Name", "Hello"}, {"FileName", "Hello.key"}, {"HotKey", "32839"}},
                    filesWith({{"Hello.key", "hello"}}, {"Greeting.key"})},
        ConfirmCase{"advanced, renamed with blanks at both ends",
                    3,
                    [](PropertiesFields& f) { f.name = "  Hello \t"; },
                    {},
                    {{"Name", "Hello"}, {"FileName", "Hello.key"}},
                    filesWith({{"Hello.key", "hello"}}, {"Greeting.key"})},
        ConfirmCase{"advanced, blanks around the stored name are no rename",
                    3,
                    [](PropertiesFields& f) { f.name = " Greeting "; },
                    {},
                    {{"Name", "Greeting"}, {"FileName", "Greeting.key"}},
                    filesWith({})},
        ConfirmCase{"launch, command trimmed, parameters and folder as typed",
                    4,
                    [](PropertiesFields& f) {
                        f.launch = LaunchValue{"xterm  ", " -e top", ""};
                    },
                    {},
                    {{"FileName", "xterm~~ -e top~~"}, {"Speed", "(none)"}},
                    filesWith({})},
        ConfirmCase{"launch, renamed: no file is touched",
                    4,
                    [](PropertiesFields& f) { f.name = "Notes2"; },
                    {},
                    {{"Name", "Notes2"}, {"FileName", "gedit~~-s~~/tmp"}},
                    filesWith({})},
        // A rename never replaces a file: the stray file and the macro's own both stay, and
        // the slot goes on naming its own.
        ConfirmCase{"keystrokes, renamed onto a stray file",
                    1,
                    [](PropertiesFields& f) { f.name = "Stray"; },
                    [](PropertiesFolder& folder) {
                        folder.dir.write("Stray.dat", "stray");
                        return false;
                    },
                    {{"Name", "Stray"}, {"FileName", "Notes.dat"}},
                    filesWith({{"Stray.dat", "stray"}})},
        ConfirmCase{"mouse, new recording under a name a stray file has",
                    2,
                    [](PropertiesFields& f) { f.name = "Stray"; },
                    [](PropertiesFolder& folder) {
                        folder.dir.write("Stray.dat", "stray");
                        folder.dir.write("~temp.dat", "new");
                        return true;
                    },
                    {{"Name", "Stray"}, {"FileName", "Mouse.dat"}},
                    filesWith({{"Stray.dat", "stray"}, {"Mouse.dat", "new"}})},
        ConfirmCase{"advanced, renamed onto a stray file",
                    3,
                    [](PropertiesFields& f) { f.name = "Stray"; },
                    [](PropertiesFolder& folder) {
                        folder.dir.write("Stray.key", "stray");
                        return false;
                    },
                    {{"Name", "Stray"}, {"FileName", "Greeting.key"}},
                    filesWith({{"Stray.key", "stray"}})},
        ConfirmCase{"keystrokes, renamed with its file missing",
                    1,
                    [](PropertiesFields& f) { f.name = "Gone"; },
                    [](PropertiesFolder& folder) {
                        std::filesystem::remove(folder.dir.file("Notes.dat"));
                        return false;
                    },
                    {{"Name", "Gone"}, {"FileName", "Gone.dat"}},
                    filesWith({}, {"Notes.dat"})}));

const PropertiesRefusal kNoName{"Please enter a name for this macro."};
const PropertiesRefusal kNoLaunch{
    "Please specify an application or document to launch.  You can search for files by "
    "selecting 'Browse'.",
    true};
const PropertiesRefusal kTaken{
    "You have selected a name of an existing macro, please select another."};
const PropertiesRefusal kNotAFile{kNotAFileNameMessage};
const PropertiesRefusal kShortAbbreviation{kAbbreviationTooShortMessage, false, true};
const PropertiesRefusal kBlankInAbbreviation{kAbbreviationBlanksMessage, false, true};
const PropertiesRefusal kTakenAbbreviation{
    "The macro \"Greeting\" uses this abbreviation already, please type another.", false, true};

// `change` spoils one or more fields of an otherwise valid slot, and `refusal` is the answer OK
// has to give.
struct RefusalCase {
    const char* what;
    int slot;
    std::function<void(PropertiesFields&)> change;
    PropertiesRefusal refusal;
};

}  // namespace

void PrintTo(const PropertiesRefusal& refusal, std::ostream* out) {
    *out << '"' << refusal.message << '"' << (refusal.focusesBrowse ? " at Browse" : "")
         << (refusal.focusesAbbreviation ? " at the abbreviation" : "");
}

namespace {

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.what;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, WritesNothing) {
    const RefusalCase& c = GetParam();
    PropertiesFolder folder;
    PropertiesFields fields = fieldsShown(folder.edit.show(c.slot));
    // A waiting recording and a changed hotkey give OK something to write, so a refusal that came
    // too late would show up in the catalogue or in the folder.
    folder.dir.write("~temp.dat", "new");
    c.change(fields);
    fields.hotKey = 24641;
    EXPECT_EQ(folder.edit.confirm(fields, folder.dir.file("~temp.dat")), c.refusal);
    EXPECT_EQ(folder.dir.read("macros.ini"), kCatalogue);
    // The temporary recording has to survive too, since the user may correct the field and press
    // OK again.
    EXPECT_EQ(folder.files(), filesWith({{"~temp.dat", "new"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"empty name", 1, [](PropertiesFields& f) { f.name = ""; }, kNoName},
        RefusalCase{"name of blanks", 2, [](PropertiesFields& f) { f.name = "  "; }, kNoName},
        RefusalCase{"empty name before an empty command", 4,
                    [](PropertiesFields& f) {
                        f.name = "";
                        f.launch.command = "";
                    },
                    kNoName},
        RefusalCase{"launch without a command", 4,
                    [](PropertiesFields& f) {
                        f.launch = LaunchValue{" ", "-s", "/tmp"};
                    },
                    kNoLaunch},
        RefusalCase{"another macro's name in other letters", 1,
                    [](PropertiesFields& f) { f.name = "greeting "; }, kTaken},
        RefusalCase{"a slash", 1, [](PropertiesFields& f) { f.name = "../Mouse"; }, kNotAFile},
        RefusalCase{"a double quote", 3, [](PropertiesFields& f) { f.name = "say \"hi\""; },
                    kNotAFile},
        RefusalCase{"a control character", 3, [](PropertiesFields& f) { f.name = "a\tb"; },
                    kNotAFile},
        RefusalCase{"two dots", 2, [](PropertiesFields& f) { f.name = ".."; }, kNotAFile},
        RefusalCase{"another macro's name after blanks", 1,
                    [](PropertiesFields& f) { f.name = "  greeting"; }, kTaken},
        RefusalCase{"a name in quotes", 3, [](PropertiesFields& f) { f.name = "'Hello'"; },
                    kNotAFile},
        RefusalCase{"an abbreviation of one character", 1,
                    [](PropertiesFields& f) { f.abbreviation = " ; "; }, kShortAbbreviation},
        RefusalCase{"an abbreviation with a blank", 2,
                    [](PropertiesFields& f) { f.abbreviation = ";a b"; }, kBlankInAbbreviation},
        RefusalCase{"another macro's abbreviation", 1,
                    [](PropertiesFields& f) { f.abbreviation = ";hi "; }, kTakenAbbreviation}));

// Only a changed name is checked: macros that share a name already (made by hand) keep it.
TEST(Confirm, AnUnchangedNameIsNotCheckedAgainstTheOthers) {
    PropertiesFolder folder;
    // Slots 1 and 2 now differ in letter case alone, which a rename would not be allowed to bring
    // about.
    folder.catalogue.writeString("Macro2", "Name", "notes");
    PropertiesFields fields = fieldsShown(folder.edit.show(1));
    // Gives OK a change to write, so the test can tell an accepted edit from one that did nothing.
    fields.hotKey = 1;
    EXPECT_EQ(folder.edit.confirm(fields, std::nullopt), std::nullopt);
    EXPECT_EQ(folder.key(1, "HotKey"), "1");
}

// A slot without a Name is listed as "Macro" and its number, and that is the name it holds.
TEST(Confirm, ASlotWithoutANameHoldsItsCaption) {
    PropertiesFolder folder;
    // Entries must cover slot 5, which the file above does not have, for the slot to belong to the
    // list.
    folder.catalogue.writeInteger("Main", "Entries", 5);
    folder.catalogue.writeInteger("Macro5", "Type", 2);
    PropertiesFields fields = fieldsShown(folder.edit.show(1));
    fields.name = "MACRO5";
    EXPECT_EQ(folder.edit.confirm(fields, std::nullopt), kTaken);
    // There is no slot 6, so this caption is free. The refused OK has left slot 1 open for
    // editing, and no second show is needed.
    fields.name = "Macro6";
    EXPECT_EQ(folder.edit.confirm(fields, std::nullopt), std::nullopt);
}

// Another copy deleted a macro while the dialog was open, so the slot it showed holds the next
// macro now: OK writes nothing, to that macro or to its files.
TEST(Confirm, AnotherMacroInTheShownSlotIsLeftAlone) {
    PropertiesFolder folder;
    PropertiesFields fields = fieldsShown(folder.edit.show(2));
    fields.name = "Clicks";
    fields.hotKey = 1;
    DeleteMacro(folder.catalogue, folder.folder(),
                ShownMacro{1, "Notes", MacroType::kRecordedKeys});
    const std::string before = folder.dir.read("macros.ini");
    const Files files = folder.files();
    EXPECT_THROW(folder.edit.confirm(fields, std::nullopt), CatalogueChanged);
    EXPECT_EQ(folder.dir.read("macros.ini"), before);
    EXPECT_EQ(folder.files(), files);
}

// While it lives, a write that would make a file larger than `bytes` fails, as on a full disk;
// a rename still works.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldSignal = SIG_DFL;
};

// The catalogue cannot be written: the renames and the new recording are put back, so the slot
// still names the file its macro is in, and the recording waits for another OK.
TEST(Confirm, AFailedWriteLeavesEveryFileWhereItWas) {
    struct FailCase {
        const char* what;
        int slot;
        const char* newName;
        const char* recording;  // a new recording made in this opening, if any
    };
    const FailCase cases[] = {
        {"keystrokes renamed", 1, "Letters", nullptr},
        {"an advanced macro renamed", 3, "Hello", nullptr},
        {"a mouse macro recorded again and renamed", 2, "Clicks", "new mouse"},
        {"a mouse macro recorded again", 2, "Mouse", "new mouse"},
    };
    for (const FailCase& c : cases) {
        PropertiesFolder folder;
        PropertiesFields fields = fieldsShown(folder.edit.show(c.slot));
        fields.name = c.newName;
        // Something to write after the file moves, also when the name stays (a new hotkey
        // would be written before them).
        fields.highSpeed = !fields.highSpeed;
        std::optional<std::string> recording;
        if (c.recording) {
            folder.dir.write("~temp.dat", c.recording);
            recording = folder.dir.file("~temp.dat");
        }
        const Files files = folder.files();
        {
            const FileSizeLimit full(16);
            EXPECT_THROW(folder.edit.confirm(fields, recording), Error) << c.what;
        }
        EXPECT_EQ(folder.dir.read("macros.ini"), kCatalogue) << c.what;
        EXPECT_EQ(folder.files(), files) << c.what;
    }
}

// `section` is the body of the only slot, placed under a [Macro1] header, and `shown` is what
// opening that slot must return.
struct ShowCase {
    const char* what;
    const char* section;  // slot 1's section
    MacroProperties shown;
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.what;
}

class ShowTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowTest, ReadsTheFieldsOfTheType) {
    testing::TempDir dir;
    dir.write("macros.ini", std::string("[Main]\nEntries=1\n[Macro1]\n") + GetParam().section);
    Catalogue catalogue(dir.file("macros.ini"));
    MacroPropertiesEdit edit(catalogue, dir.path().string() + "/");
    const MacroProperties shown = edit.show(1);
    const MacroProperties& expected = GetParam().shown;
    EXPECT_EQ(shown.type, expected.type);
    EXPECT_EQ(shown.name, expected.name);
    EXPECT_EQ(shown.hotKey, expected.hotKey);
    EXPECT_EQ(shown.trigger, expected.trigger);
    EXPECT_EQ(shown.launch.command, expected.launch.command);
    EXPECT_EQ(shown.launch.parameters, expected.launch.parameters);
    EXPECT_EQ(shown.launch.folder, expected.launch.folder);
    EXPECT_EQ(shown.fileName, expected.fileName);
    EXPECT_EQ(shown.highSpeed, expected.highSpeed);
    EXPECT_EQ(shown.abbreviation, expected.abbreviation);
    EXPECT_EQ(edit.editedMacroName(), expected.name);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ShowTest,
    ::testing::Values(
        ShowCase{"launch split in three",
                 "Name=Ed\nType=1\nFilename=gedit~~-s~~/tmp\nHotKey=0x4041\n",
                 {MacroType::kLaunch, "Ed", 16449, "", {"gedit", "-s", "/tmp"}, "", false, ""}},
        ShowCase{"launch without separator",
                 "Name=Web\nType=1\nFileName=https://x.org\n",
                 {MacroType::kLaunch, "Web", 0, "", {"https://x.org", "", ""}, "", false, ""}},
        ShowCase{"keystrokes",
                 "Name=K\nType=2\nFileName=K.dat\nTrigger=Mail\nSpeed=2\n",
                 {MacroType::kRecordedKeys, "K", 0, "Mail", {}, "K.dat", false, ""}},
        ShowCase{"mouse without Speed plays at the recorded speed",
                 "Name=M\nType=3\nFileName=M.dat\n",
                 {MacroType::kRecordedMouse, "M", 0, "", {}, "M.dat", false, ""}},
        ShowCase{"mouse at high speed",
                 "Name=M\nType=3\nFileName=M.dat\nSpeed=2\n",
                 {MacroType::kRecordedMouse, "M", 0, "", {}, "M.dat", true, ""}},
        ShowCase{"advanced",
                 "Name=A\nType=4\nFileName=A.key\n",
                 {MacroType::kAdvanced, "A", 0, "", {}, "", false, ""}},
        ShowCase{"advanced with an abbreviation",
                 "Name=A\nType=4\nFileName=A.key\nAbbreviation=;A\n",
                 {MacroType::kAdvanced, "A", 0, "", {}, "", false, ";A"}},
        ShowCase{"no type: nothing of a type",
                 "Name=X\nFileName=a~~b~~c\n",
                 {MacroType::kNone, "X", 0, "", {}, "", false, ""}}));

// A slot of no known type leaves the type of the previous opening in place.
TEST(Show, AnUnknownTypeKeepsTheEditedType) {
    PropertiesFolder folder;
    folder.catalogue.writeInteger("Macro4", "Type", 7);
    folder.edit.show(2);
    folder.edit.show(4);
    EXPECT_EQ(folder.edit.editedMacroType(), MacroType::kRecordedMouse);
}

// The text saved in edit mode goes into the file the slot names; a Cancel afterwards leaves
// the slot and that file agreeing, an OK renames the file with the slot.
TEST(EditMode, SaveThenCancelKeepsSlotAndFileAgreeing) {
    PropertiesFolder folder;
    PropertiesFields fields = fieldsShown(folder.edit.show(3));
    // Changes only this local copy. The edit learns of the new name in confirm, so the save below
    // still writes to Greeting.key.
    fields.name = "Hello";                                // typed before Edit Macro
    folder.edit.saveAdvancedText("hi <<ENTER>>\nthere");  // then Cancel: nothing more
    EXPECT_EQ(folder.key(3, "Name"), "Greeting");
    EXPECT_EQ(folder.key(3, "FileName"), "Greeting.key");
    EXPECT_EQ(folder.files(), filesWith({{"Greeting.key", "hi <<ENTER>>\nthere"}}));
}

TEST(EditMode, SaveThenOkRenamesTheSavedFile) {
    PropertiesFolder folder;
    PropertiesFields fields = fieldsShown(folder.edit.show(3));
    fields.name = "Hello";
    // Written under the old name first; the OK that follows then moves the file, and the accented
    // letter must come through both steps unchanged.
    folder.edit.saveAdvancedText("héllo");
    EXPECT_EQ(folder.edit.confirm(fields, std::nullopt), std::nullopt);
    EXPECT_EQ(folder.key(3, "FileName"), "Hello.key");
    EXPECT_EQ(folder.files(), filesWith({{"Hello.key", "héllo"}}, {"Greeting.key"}));
}

TEST(EditMode, LoadsTheTextWithoutSurroundingBlanks) {
    PropertiesFolder folder;
    // Blanks and line ends around the text are dropped, and the CR LF between the two lines
    // becomes a single LF.
    folder.dir.write("Greeting.key", " \r\nhello<<ENTER>>\r\nline two\r\n\r\n");
    folder.edit.show(3);
    EXPECT_EQ(folder.edit.loadAdvancedText(), "hello<<ENTER>>\nline two");
}

TEST(EditMode, AMissingFileIsAnError) {
    PropertiesFolder folder;
    // Removed before the slot is opened: show has to succeed without the file, and only loading
    // the text may fail.
    std::filesystem::remove(folder.dir.file("Greeting.key"));
    folder.edit.show(3);
    EXPECT_THROW(folder.edit.loadAdvancedText(), Error);
}

TEST(EditMode, AFileThatCannotBeCreatedIsAnError) {
    PropertiesFolder folder;
    std::filesystem::remove(folder.dir.file("Greeting.key"));
    // A directory of the same name keeps the file from being created for any user, while access
    // rights would not stop root.
    std::filesystem::create_directory(folder.dir.file("Greeting.key"));
    folder.edit.show(3);
    try {
        folder.edit.saveAdvancedText("text");
        // Without this the test would pass when saving raises no error at all.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file " + folder.dir.file("Greeting.key"));
    }
}

}  // namespace
}  // namespace keyloom
