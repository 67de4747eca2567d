// Shortcut files as a desktop starts them: `gio launch` of a launcher made on the desktop starts
// the real program with exactly /Open:"NAME" and /Close, whatever the name holds; the program
// runs that macro and no other, types into the focused window and ends.

#include <sys/prctl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/catalogue/catalogue.h"
#include "core/triggers/shortcuts.h"
#include "e2e/keyloom_session.h"
#include "support/temp_dir.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The names a shell, the launcher's field codes or its argument splitting would mangle, and
// long ones in accents, emoji and right-to-left script.
const std::vector<std::string> kAwkwardNames{
    "$(touch x)",
    "`id`",
    "-x y",
    "'single' quotes",
    "50% %f",
    "back\\slash",
    "Cr\u00e8me br\u00fbl\u00e9e \u00e0 la fa\u00e7on d\u2019\u00e9t\u00e9!",
    "R\u00e9veil \U0001F600 tr\u00e8s t\u00f4t \U0001F389 d\u00e9j\u00e0 fini",
    "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05de\u05d0\u05e7\u05e8\u05d5 \u05e9\u05dc "
    "\u05d1\u05d5\u05e7\u05e8 \u05d8\u05d5\u05d1!!",
};
// Macros named after what a wrongly split, expanded or unquoted name would turn into.
const std::vector<std::string> kDecoyNames{
    "-x",     "y",   "x",  "x)", "$(touch", "touch", "id",        "'single'",      "single",
    "quotes", "50%", "%f", "50", "back",    "slash", "backslash", "back\\\\slash", "",
};

std::vector<std::string> argumentsOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) {
        arguments.push_back(argument);
    }
    return arguments;
}

// This process's children now (with the orphans it has taken on as their subreaper).
std::vector<pid_t> childrenOfThisProcess() {
    std::vector<pid_t> children;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream file(task.path() / "children");
        for (pid_t pid; file >> pid;) {
            children.push_back(pid);
        }
    }
    return children;
}

TEST(ShortcutLaunch, EachLauncherRunsExactlyItsMacroWithOneArgumentAndTheProgramEnds) {
    // The program that gio starts is orphaned when gio ends: it becomes this test's child, so
    // its arguments and its end can be looked at.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    KeyloomSession session;
    const TempDir home;
    std::ostringstream catalogue;
    const std::size_t slots = kAwkwardNames.size() + kDecoyNames.size();
    catalogue << "[Main]\nEntries=" << slots << "\nFirstRun=0\n";
    for (std::size_t i = 0; i < slots; ++i) {
        const bool awkward = i < kAwkwardNames.size();
        const std::string& name =
            awkward ? kAwkwardNames[i] : kDecoyNames[i - kAwkwardNames.size()];
        const std::string file = "macro" + std::to_string(i) + ".key";
        catalogue << "[Macro" << i + 1 << "]\nName=" << name << "\nType=4\nFileName=" << file
                  << "\n";
        // The pause keeps the program running while the test reads its arguments.
        session.writeFile(file, awkward ? "ok" + std::to_string(i) + ";<<SECS1>>"
                                        : "WRONG" + std::to_string(i) + ";");
    }
    session.writeCatalogue(catalogue.str());
    const Catalogue macros(session.folder() + "macros.ini");
    const std::string programFolder = fs::path(KEYLOOM_BINARY).parent_path().string() + "/";
    const ShortcutPlaces places{
        UserEnvironment{home.path().string(), [](const std::string&) { return std::nullopt; }},
        programFolder, session.folder()};
    const std::string configHome = fs::path(session.folder()).parent_path().parent_path();

    CatXterm xterm("keyloom shortcut target", session.folder() + "typed");
    ASSERT_TRUE(xterm.ready());
    std::string expected;
    for (std::size_t i = 0; i < kAwkwardNames.size(); ++i) {
        const std::string& name = kAwkwardNames[i];
        Shortcut_Create(TShellFolder::sfDesktop, static_cast<int>(i) + 1, macros, places);
        const std::string launcher = (home.path() / "Desktop" / (name + ".desktop")).string();
        ASSERT_TRUE(fs::exists(launcher)) << name;
        ASSERT_TRUE(xterm.focus()) << name;
        const std::vector<pid_t> before = childrenOfThisProcess();
        ASSERT_EQ(runProgram({"env", "XDG_CONFIG_HOME=" + configHome, "gio", "launch", launcher}),
                  0)
            << name;

        pid_t started = 0;
        std::vector<std::string> arguments;
        ASSERT_TRUE(eventually(
            [&] {
                for (const pid_t pid : childrenOfThisProcess()) {
                    if (std::find(before.begin(), before.end(), pid) == before.end()) {
                        arguments = argumentsOf(pid);
                        if (!arguments.empty() && arguments[0] == programFolder + "keyloom") {
                            started = pid;
                            return true;
                        }
                    }
                }
                return false;
            },
            10s))
            << "no keyloom started by the launcher of " << name;
        EXPECT_EQ(arguments, (std::vector<std::string>{programFolder + "keyloom",
                                                       "/Open:\"" + name + "\"", "/Close"}));

        expected += "ok" + std::to_string(i) + ";";
        EXPECT_TRUE(xterm.waitForText(expected, 10s)) << name << ": " << xterm.text();
        int status = 0;
        EXPECT_TRUE(eventually([&] { return waitpid(started, &status, WNOHANG) == started; }, 10s))
            << "the program started for " << name << " did not end after its macro";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    }
    EXPECT_EQ(xterm.text(), expected);
    // Nothing in the name was run as a command, in the launcher's folder or the program's.
    EXPECT_FALSE(fs::exists(session.folder() + "x"));
    EXPECT_FALSE(fs::exists(home.path() / "Desktop" / "x"));
    EXPECT_FALSE(fs::exists("x"));
}

}  // namespace
}  // namespace keyloom::testing
