// Shortcut files: which folder each well-known folder is for a user, the launcher's text and
// its quoting, the file's name, and the write with its failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/error.h"
#include "core/triggers/desktop_entry.h"
#include "core/triggers/shortcuts.h"
#include "core/triggers/user_folders.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

namespace fs = std::filesystem;

// The map is captured by value, so the lookup stays usable after the caller's map is gone. A name
// missing from the map gives nullopt, as an unset variable would, while a variable set to "" comes
// back as an empty string. Tests therefore do not depend on the environment they run in.
UserEnvironment environmentOf(const std::string& home,
                              std::map<std::string, std::string> variables) {
    return UserEnvironment{home, [variables](const std::string& name) {
                               const auto found = variables.find(name);
                               return found == variables.end()
                                          ? std::nullopt
                                          : std::optional<std::string>(found->second);
                           }};
}

// One row of the folder table. The home folder is a temporary one whose path is known only at run
// time, so the rows write "{home}" and the test fills it in.
struct FolderCase {
    const char* what;
    TShellFolder folder;
    std::map<std::string, std::string> variables;  // "{home}" stands for the home folder
    std::string userDirs;                          // ~/.config/user-dirs.dirs, "" for none
    // Compared as a whole path once "{home}" is filled in, so "/srv/the \"desk\"" stands as
    // written. nullopt means that no folder may be returned.
    std::optional<std::string> expected;           // relative to the home folder
};

// GoogleTest finds this overload by the argument's namespace and uses it to show the parameter, so
// a failing case is named by its sentence and not by a dump of its bytes.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.what;
}

// Fills in the home folder wherever the marker stands; 6 is the length of "{home}". With home
// "/tmp/a", "{home}/Desktop" becomes "/tmp/a/Desktop". The search starts again from the beginning
// after each replacement, so the home path must not contain the marker itself.
std::string withHome(std::string text, const std::string& home) {
    for (std::size_t at; (at = text.find("{home}")) != std::string::npos;) {
        text.replace(at, 6, home);
    }
    return text;
}

class ShellFolderPath : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ShellFolderPath, FollowsTheUserDirectoriesAndTheBaseDirectories) {
    const testing::TempDir home;
    const std::string root = home.path().string();
    // An empty userDirs means that the file does not exist, which is a different case from a file
    // that exists and sets nothing.
    if (!GetParam().userDirs.empty()) {
        fs::create_directories(home.path() / ".config");
        // The file goes under ~/.config even when the case sets XDG_CONFIG_HOME. That is how the
        // ".config-elsewhere" row works: the file naming "Bureau" is present but in the wrong
        // place, so the default "Desktop" is expected.
        home.write(".config/user-dirs.dirs", GetParam().userDirs);
    }
    std::map<std::string, std::string> variables;
    for (const auto& [name, value] : GetParam().variables) {
        variables[name] = withHome(value, root);
    }
    const auto found = shellFolderPath(GetParam().folder, environmentOf(root, variables));
    // The cases without a folder end here, since the comparison below dereferences both optionals.
    if (!GetParam().expected) {
        EXPECT_EQ(found, std::nullopt);
        return;
    }
    // An ASSERT, not an EXPECT: it leaves the test before an empty result is dereferenced.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->string(), withHome(*GetParam().expected, root));
}

// Sets two folders to names that differ from the defaults "Desktop" and "Documents", so a result
// shows whether the file was read. The second name has a space, which the quotes must keep.
constexpr const char* kXdgWritten =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
    "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n";

// Rows that expect a default although a file or variable is given check that the value was
// refused. In the "passed over" row four lines each fail for their own reason: no leading slash or
// $HOME, a longer variable name, a longer key, a comment sign. "$HOME/" loses its slash and gives
// the home folder itself.
INSTANTIATE_TEST_SUITE_P(
    Folders, ShellFolderPath,
    ::testing::Values(
        FolderCase{
            "desktop without user-dirs.dirs", TShellFolder::sfDesktop, {}, "", "{home}/Desktop"},
        FolderCase{"desktop from user-dirs.dirs",
                   TShellFolder::sfDesktop,
                   {},
                   kXdgWritten,
                   "{home}/Bureau"},
        FolderCase{"documents from user-dirs.dirs",
                   TShellFolder::sfPersonal,
                   {},
                   kXdgWritten,
                   "{home}/Mes documents"},
        FolderCase{"documents without user-dirs.dirs",
                   TShellFolder::sfPersonal,
                   {},
                   "",
                   "{home}/Documents"},
        FolderCase{"an absolute folder, trailing slashes dropped, escapes read",
                   TShellFolder::sfDesktop,
                   {},
                   "  XDG_DESKTOP_DIR = \"/srv/the \\\"desk\\\"//\"\n",
                   "/srv/the \"desk\""},
        FolderCase{"the last line that sets it wins",
                   TShellFolder::sfDesktop,
                   {},
                   "XDG_DESKTOP_DIR=\"$HOME/First\"\nXDG_DESKTOP_DIR=\"$HOME/Second\"\n",
                   "{home}/Second"},
        FolderCase{"a relative value, $HOMEWORK and other keys are passed over",
                   TShellFolder::sfDesktop,
                   {},
                   "XDG_DESKTOP_DIR=\"Desk\"\nXDG_DESKTOP_DIR=\"$HOMEWORK/x\"\n"
                   "XDG_DESKTOP_DIRS=\"/wrong\"\n#XDG_DESKTOP_DIR=\"/commented\"\n",
                   "{home}/Desktop"},
        FolderCase{"the desktop is the home folder itself",
                   TShellFolder::sfDesktop,
                   {},
                   "XDG_DESKTOP_DIR=\"$HOME/\"\n",
                   "{home}"},
        FolderCase{"user-dirs.dirs under XDG_CONFIG_HOME",
                   TShellFolder::sfDesktop,
                   {{"XDG_CONFIG_HOME", "{home}/.config-elsewhere"}},
                   kXdgWritten,
                   "{home}/Desktop"},
        FolderCase{"programs under XDG_DATA_HOME",
                   TShellFolder::sfPrograms,
                   {{"XDG_DATA_HOME", "/data/home"}},
                   "",
                   "/data/home/applications"},
        FolderCase{"start menu: a relative XDG_DATA_HOME is ignored",
                   TShellFolder::sfStartMenu,
                   {{"XDG_DATA_HOME", "relative"}},
                   "",
                   "{home}/.local/share/applications"},
        FolderCase{"favorites is the applications folder",
                   TShellFolder::sfFavorites,
                   {},
                   "",
                   "{home}/.local/share/applications"},
        FolderCase{"startup under XDG_CONFIG_HOME",
                   TShellFolder::sfStartup,
                   {{"XDG_CONFIG_HOME", "/config/home"}},
                   "",
                   "/config/home/autostart"},
        FolderCase{
            "startup by default", TShellFolder::sfStartup, {}, "", "{home}/.config/autostart"},
        FolderCase{"no folder", TShellFolder::sfNone, {}, "", std::nullopt},
        FolderCase{"fonts have no counterpart", TShellFolder::sfFonts, {}, "", std::nullopt},
        FolderCase{"recent has no counterpart", TShellFolder::sfRecent, {}, "", std::nullopt},
        FolderCase{"send-to has no counterpart", TShellFolder::sfSendTo, {}, "", std::nullopt},
        FolderCase{
            "templates have no counterpart", TShellFolder::sfTemplates, {}, "", std::nullopt}));

// Without a home folder there is nothing to put "Desktop" under, so the answer is nullopt and not
// a path such as "/Desktop".
TEST(ShellFolderPathWithoutHome, HasNoFolder) {
    EXPECT_EQ(shellFolderPath(TShellFolder::sfDesktop, environmentOf("", {})), std::nullopt);
}

struct ArgumentCase {
    std::string argument;
    std::string expected;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.argument;
}

class ExecArgument : public ::testing::TestWithParam<ArgumentCase> {};

// An argument with nothing special in it must come back bare, so the table checks needless quoting
// as well as missing quoting.
TEST_P(ExecArgument, QuotesWhatTheLauncherWouldSplitOrInterpret) {
    EXPECT_EQ(execArgument(GetParam().argument), GetParam().expected);
}

// The empty argument becomes a pair of quotes, as it would otherwise vanish from the line. Within
// quotes only the double quote, backtick, dollar and backslash get a backslash: $(touch x) becomes
// "\$(touch x)", while the characters in a;b|c&d are covered by the quotes alone.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExecArgument,
    ::testing::Values(
        ArgumentCase{"/Close", "/Close"}, ArgumentCase{"/usr/bin/keyloom", "/usr/bin/keyloom"},
        ArgumentCase{"", "\"\""}, ArgumentCase{"two words", "\"two words\""},
        ArgumentCase{"$(touch x)", "\"\\$(touch x)\""}, ArgumentCase{"`id`", "\"\\`id\\`\""},
        ArgumentCase{"'single'", "\"'single'\""}, ArgumentCase{"say \"hi\"", "\"say \\\"hi\\\"\""},
        ArgumentCase{"back\\slash", "\"back\\\\slash\""},
        ArgumentCase{"a;b|c&d>e<f~g*h?i#j", "\"a;b|c&d>e<f~g*h?i#j\""}));

TEST(DesktopEntryText, IsALauncherOfTheProgramWithTheMacroName) {
    // The open argument passes through two layers. /Open:"Mail Reply" is first quoted to
    // "/Open:\"Mail Reply\"", then the key file doubles the backslashes, giving "/Open:\\"Mail
    // Reply\\"" in the file. The program path is quoted only because of its space, and /Close
    // needs no quotes.
    EXPECT_EQ(desktopEntryText(ShortcutEntry{"Mail Reply", "/opt/key loom/bin/keyloom",
                                             "/home/u/.config/keyloom/", "/opt/keyloom.svg"}),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Mail Reply\n"
              "Comment=Mail Reply\n"
              "Exec=\"/opt/key loom/bin/keyloom\" \"/Open:\\\\\"Mail Reply\\\\\"\" /Close\n"
              "Path=/home/u/.config/keyloom/\n"
              "Icon=/opt/keyloom.svg\n"
              "Terminal=false\n");
}

// The key file format unescapes a value before the Exec line is split: a backslash the
// quoting writes is doubled once more, and "%" is doubled everywhere on the line.
struct ExecLineCase {
    std::string name;
    std::string nameValue;  // the Name line's value
    std::string execValue;  // the Exec line's value
};

void PrintTo(const ExecLineCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopEntryLines : public ::testing::TestWithParam<ExecLineCase> {};

// Only the name varies here; the paths are plain, so any escaping seen on the two lines comes from
// the name.
TEST_P(DesktopEntryLines, EscapeTheNameForTheKeyFileAndTheExecLine) {
    const std::string text =
        desktopEntryText(ShortcutEntry{GetParam().name, "/bin/keyloom", "/k/", "/i.svg"});
    // The line breaks on both sides make this a match of the whole line, so extra text after the
    // value fails too. The full launcher is printed on failure.
    EXPECT_NE(text.find("\nName=" + GetParam().nameValue + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=" + GetParam().execValue + "\n"), std::string::npos) << text;
}

// The same name is escaped differently on the two lines. A backslash is written as two in Name,
// but as four in Exec: two from the quoting, each doubled by the key file. "%" is doubled only in
// Exec. A leading space becomes \s in Name, where it starts the value, but stays a space in Exec,
// where it is inside the argument.
INSTANTIATE_TEST_SUITE_P(
    Names, DesktopEntryLines,
    ::testing::Values(ExecLineCase{"50% %f", "50% %f",
                                   "/bin/keyloom \"/Open:\\\\\"50%% %%f\\\\\"\" /Close"},
                      ExecLineCase{"back\\slash", "back\\\\slash",
                                   "/bin/keyloom \"/Open:\\\\\"back\\\\\\\\slash\\\\\"\" /Close"},
                      ExecLineCase{"$(touch x)", "$(touch x)",
                                   "/bin/keyloom \"/Open:\\\\\"\\\\$(touch x)\\\\\"\" /Close"},
                      ExecLineCase{" lead\ttab", "\\slead\\ttab",
                                   "/bin/keyloom \"/Open:\\\\\" lead\\ttab\\\\\"\" /Close"}));

// An empty expected name means that no file name can be made from the macro's name.
struct FileNameCase {
    TShellFolder folder;
    std::string name;
    std::string expected;
};

// The folder is printed as its number beside the name, because "firefox" alone occurs in several
// rows.
void PrintTo(const FileNameCase& c, std::ostream* out) {
    *out << static_cast<int>(c.folder) << " " << c.name;
}

class ShortcutFileName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ShortcutFileName, PrefixesLaunchersInSharedFoldersAndTakesTheLastPartOfAPath) {
    EXPECT_EQ(shortcutFileName(GetParam().folder, GetParam().name), GetParam().expected);
}

// The desktop and documents folders take the bare name, and the other four folders add "keyloom-",
// so a macro called "firefox" does not take the name firefox.desktop there. Only "/" separates
// parts; a backslash is an ordinary character. When the last part is empty the whole result is
// empty, with neither prefix nor extension: "ends/" gives "" and not ".desktop".
INSTANTIATE_TEST_SUITE_P(
    Names, ShortcutFileName,
    ::testing::Values(FileNameCase{TShellFolder::sfDesktop, "firefox", "firefox.desktop"},
                      FileNameCase{TShellFolder::sfPersonal, "Mail Reply", "Mail Reply.desktop"},
                      FileNameCase{TShellFolder::sfStartMenu, "firefox", "keyloom-firefox.desktop"},
                      FileNameCase{TShellFolder::sfPrograms, "firefox", "keyloom-firefox.desktop"},
                      FileNameCase{TShellFolder::sfFavorites, "firefox", "keyloom-firefox.desktop"},
                      FileNameCase{TShellFolder::sfStartup, "firefox", "keyloom-firefox.desktop"},
                      FileNameCase{TShellFolder::sfDesktop, "a/b/c", "c.desktop"},
                      FileNameCase{TShellFolder::sfStartup, "a/b/c", "keyloom-c.desktop"},
                      FileNameCase{TShellFolder::sfDesktop, "back\\slash", "back\\slash.desktop"},
                      FileNameCase{TShellFolder::sfDesktop, "ends/", ""},
                      FileNameCase{TShellFolder::sfStartup, "", ""}));

// A home, a catalogue and a program folder of the test's own.
class ShortcutCreate : public ::testing::Test {
protected:
    // Four slots, one for each kind of name: slot 1 is ordinary, slot 2 has no Name key, slot 3
    // ends in a slash and so yields no file name, and slot 4 holds a control character. The tests
    // refer to them by number.
    ShortcutCreate() : catalogue(keyloom.file("macros.ini")) {
        keyloom.write("macros.ini",
                      "[Main]\nEntries=4\n[Macro1]\nName=Mail Reply\nHotKey=19789\n"
                      "[Macro2]\nType=4\n[Macro3]\nName=ends/\n[Macro4]\nName=bell\a\n");
    }

    // The environment has no variables set, so the folders are the defaults under the temporary
    // home. The program and catalogue folders are passed with a trailing slash.
    ShortcutPlaces places() const {
        return ShortcutPlaces{environmentOf(home.path().string(), {}),
                              program.path().string() + "/", keyloom.path().string() + "/"};
    }

    // Turns the outcome into text that a test can compare: "" for success, otherwise the error's
    // message. Only Error is caught, so an exception of another type still fails the test.
    std::string create(TShellFolder folder, int slot) const {
        try {
            Shortcut_Create(folder, slot, catalogue, places());
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }

    testing::TempDir home;
    // Must stay declared before catalogue: members are built in declaration order, and the
    // catalogue's initializer takes a path inside this folder.
    testing::TempDir keyloom;
    testing::TempDir program;
    Catalogue catalogue;
};

// The home starts empty, so the Desktop folder has to be created along with the launcher.
TEST_F(ShortcutCreate, WritesAnExecutableLauncherInTheFolderMadeForIt) {
    ASSERT_EQ(create(TShellFolder::sfDesktop, 1), "");
    const fs::path file = home.path() / "Desktop" / "Mail Reply.desktop";
    const std::string text = home.read("Desktop/Mail Reply.desktop");
    // The program folder is empty, with no installed icon near it, so the icon expected is the one
    // beside the program.
    EXPECT_EQ(text, desktopEntryText(ShortcutEntry{"Mail Reply", program.file("keyloom"),
                                                   keyloom.path().string() + "/",
                                                   program.file("keyloom.svg")}));
    const fs::perms mode = fs::status(file).permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(mode & fs::perms::owner_read, fs::perms::none);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(ShortcutCreate, ReplacesTheShortcutOfTheSameName) {
    // The existing launcher is longer than its replacement on purpose: writing over it without
    // cutting it short would leave a tail of x's behind.
    fs::create_directories(home.path() / ".config" / "autostart");
    home.write(".config/autostart/keyloom-Mail Reply.desktop",
               "an older launcher, longer than the new one " + std::string(2000, 'x'));
    ASSERT_EQ(create(TShellFolder::sfStartup, 1), "");
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the group header.
    EXPECT_EQ(
        home.read(".config/autostart/keyloom-Mail Reply.desktop").rfind("[Desktop Entry]\n", 0),
        0u);
    // Searches for eleven x's in a row, which could only be left from the old file's 2000.
    EXPECT_EQ(
        home.read(".config/autostart/keyloom-Mail Reply.desktop").find('x' + std::string(10, 'x')),
        std::string::npos);
}

TEST_F(ShortcutCreate, ASlotWithoutANameMakesTheShortcutOfError) {
    ASSERT_EQ(create(TShellFolder::sfPersonal, 2), "");
    const std::string text = home.read("Documents/Error.desktop");
    EXPECT_NE(text.find("\nName=Error\n"), std::string::npos);
    EXPECT_NE(text.find("/Open:\\\\\"Error\\\\\"\" /Close\n"), std::string::npos);
}

TEST_F(ShortcutCreate, FailuresRaiseTheWriteError) {
    // A file where the desktop folder would be: not even the superuser can write into it.
    home.write("Desktop", "not a folder");
    EXPECT_EQ(create(TShellFolder::sfDesktop, 1), "Erreur en écriture.");
    // Here there is no folder to write to, as fonts have no counterpart. The next check has a
    // folder but no file name, since slot 3's name ends in a slash. Both give the same message as
    // a failed write.
    EXPECT_EQ(create(TShellFolder::sfFonts, 1), "Erreur en écriture.");
    EXPECT_EQ(create(TShellFolder::sfPersonal, 3), "Erreur en écriture.");
    // A control character would make the launcher invalid.
    EXPECT_EQ(create(TShellFolder::sfPersonal, 4), "Erreur en écriture.");
    // The names of slots 3 and 4 must be refused before the target folder is made, otherwise a
    // failed call would leave an empty Documents folder behind.
    EXPECT_FALSE(fs::exists(home.path() / "Documents"));
}

TEST(ProgramIconFile, IsTheInstalledIconElseTheOneBesideTheProgram) {
    const testing::TempDir prefix;
    fs::create_directories(prefix.path() / "bin");
    const std::string bin = prefix.file("bin") + "/";
    // Nothing is installed yet, and keyloom.svg does not exist beside the program either: the
    // fallback path is returned without the file having to be there.
    EXPECT_EQ(programIconFile(bin), bin + "keyloom.svg");
    fs::create_directories(prefix.path() / "share/icons/hicolor/scalable/apps");
    prefix.write("share/icons/hicolor/scalable/apps/keyloom.svg", "<svg/>");
    // The installed icon is looked for in share, next to the bin folder, so the same argument
    // gives another answer once that file exists.
    EXPECT_EQ(programIconFile(bin), prefix.file("share/icons/hicolor/scalable/apps/keyloom.svg"));
}

// desktop-file-validate accepts the launcher, whatever the name. Its one remark is that the
// Comment repeats the Name, as it is meant to.
std::string validationReport(const std::string& file) {
    // The file is passed as $0, so its path needs no quoting inside the script. Errors are merged
    // into the output and the exit status is appended as a last line, which makes an accepted
    // launcher report exactly "status=0". If the tool cannot be found, the shell's status is 127
    // and the comparison fails.
    std::istringstream lines(testing::runCommand(
        {"sh", "-c", "desktop-file-validate \"$0\" 2>&1; echo status=$?", file}));
    std::string report;
    for (std::string line; std::getline(lines, line);) {
        // Only the line with this remark is dropped; any other warning stays in the report and
        // fails the test, even with status 0.
        if (line.find("for key \"Comment\" in group \"Desktop Entry\" looks the same as that "
                      "of key \"Name\"") == std::string::npos) {
            report += line + "\n";
        }
    }
    return report;
}

TEST(ShortcutValidity, TheLauncherOfEveryAwkwardNamePassesDesktopFileValidate) {
    const testing::TempDir dir;
    // The names cover shell syntax, a leading dash, quotes, field codes, escapes, accented
    // letters, a character beyond 16 bits, right-to-left script and leading or inner white space.
    // The same file is rewritten for each of them.
    for (const std::string name :
         {"$(touch x)", "`id`", "-x y", "'single' quotes", "50% %f", "back\\slash",
          "\u00c9t\u00e9 \u00e0 la \u00e7ampagne caf\u00e9 cr\u00e8me!", "\U0001F600 smile",
          "\u05e9\u05dc\u05d5\u05dd", " leading", "tab\there", "a;b|c&d>e<f~g*h?i#j(k)"}) {
        dir.write("entry.desktop", desktopEntryText(ShortcutEntry{name, "/usr/bin/keyloom",
                                                                  "/home/u/.config/keyloom/",
                                                                  "/usr/share/keyloom.svg"}));
        EXPECT_EQ(validationReport(dir.file("entry.desktop")), "status=0\n") << name;
    }
}

}  // namespace
}  // namespace keyloom
