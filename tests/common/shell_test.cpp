// Opening programs and documents: executables start directly with their arguments split,
// never through a shell; everything else goes to xdg-open.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/common/process_shell.h"
#include "platform/common/split_arguments.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::common {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::string>;

TEST(SplitArguments, SplitsLikeAShellWithoutExpanding) {
    const struct {
        const char* parameters;
        Words words;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"'two words' \"and two\"", {"two words", "and two"}},
        {"it\\'s \"say \\\"hi\\\"\"", {"it's", "say \"hi\""}},
        {"$(touch x) `id` *.txt ~", {"$(touch", "x)", "`id`", "*.txt", "~"}},
        {"a''b \"\"", {"ab", ""}},
        {"'unterminated quote", {"unterminated quote"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitArguments(c.parameters), c.words) << c.parameters;
    }
}

class ShellTest : public ::testing::Test {
protected:
    // A program that writes its folder and arguments, one per line, to `out`.
    std::string writeRecorder(const std::string& name) {
        const std::string path = dir.file(name);
        dir.write(name, "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                            dir.file(name + ".out") + "'\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string output(const std::string& name) {
        testing::eventually([&] { return !dir.read(name + ".out").empty(); }, 5s);
        return dir.read(name + ".out");
    }

    testing::TempDir dir;
    ProcessShell shell;
};

TEST_F(ShellTest, ExecutableGetsItsArgumentsAndFolderAndNoShell) {
    const std::string program = writeRecorder("prog");
    EXPECT_EQ(shell.open(program, "'a b' $(touch " + dir.file("pwned") + ") c", "/tmp"), "");
    EXPECT_EQ(output("prog"), "/tmp\na b\n$(touch\n" + dir.file("pwned") + ")\nc\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST_F(ShellTest, ProgramOnPathIsFoundByName) {
    writeRecorder("keyloom-test-prog");
    const std::string path = dir.path().string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(shell.open("keyloom-test-prog", "x", ""), "");
    EXPECT_EQ(output("keyloom-test-prog").substr(output("keyloom-test-prog").find('\n') + 1),
              "x\n");
}

TEST_F(ShellTest, DocumentsAndAddressesGoToXdgOpen) {
    writeRecorder("xdg-open");
    const std::string path = dir.path().string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(shell.open("https://example.org/a b", "ignored", ""), "");
    EXPECT_EQ(output("xdg-open").substr(output("xdg-open").find('\n') + 1),
              "https://example.org/a b\n");
}

// Our children, by their state letter in /proc (Z: ended and not waited for).
std::vector<char> statesOfOurChildren() {
    std::vector<char> states;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == getpid()) {
            states.push_back(state);
        }
    }
    return states;
}

// A started program runs on by itself: in a session of its own (the terminal's hang-up and the
// signals of our process group do not reach it), and when it ends it is gone, no zombie left.
TEST_F(ShellTest, AStartedProgramHasItsOwnSessionAndLeavesNoZombie) {
    const std::string program = dir.file("session");
    dir.write("session", "#!/bin/sh\nread -r stat < /proc/$$/stat\necho \"${stat#*) }\" > '" +
                             dir.file("session.out") + "'\n");
    chmod(program.c_str(), 0755);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shell.open("/bin/true", "", ""), "");
    }
    ASSERT_EQ(shell.open(program, "", ""), "");
    // The fields after the name: state, parent, process group, session.
    std::istringstream fields(output("session"));
    std::string state;
    pid_t parent = 0, group = 0, session = 0;
    ASSERT_TRUE(fields >> state >> parent >> group >> session) << output("session");
    EXPECT_NE(session, getsid(0));
    EXPECT_TRUE(testing::eventually([] { return statesOfOurChildren().empty(); }, 5s))
        << "children left, by state: " << ::testing::PrintToString(statesOfOurChildren());
}

// A program starts with the signals at their defaults and none blocked, not with ours: a pipe
// of its own still ends its writer, and a signal we block still reaches it.
TEST_F(ShellTest, AStartedProgramHasTheDefaultSignalsWhateverOursAre) {
    const std::string program = dir.file("signals");
    dir.write("signals", "#!/bin/sh\ngrep -E '^Sig(Blk|Ign):' /proc/$$/status > '" +
                             dir.file("signals.out") + "'\n");
    chmod(program.c_str(), 0755);
    const auto oldPipe = signal(SIGPIPE, SIG_IGN);
    sigset_t usr1;
    sigset_t oldMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);
    const std::string failure = shell.open(program, "", "");
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    signal(SIGPIPE, oldPipe);
    ASSERT_EQ(failure, "");
    std::istringstream lines(output("signals"));
    std::string name;
    std::string mask;
    int seen = 0;
    while (lines >> name >> mask) {
        const unsigned long bits = std::stoul(mask, nullptr, 16);
        EXPECT_EQ(bits & (1UL << (SIGPIPE - 1)), 0UL) << name << " " << mask;
        EXPECT_EQ(bits & (1UL << (SIGUSR1 - 1)), 0UL) << name << " " << mask;
        ++seen;
    }
    EXPECT_EQ(seen, 2) << output("signals");
}

// Only a start that fails is ours to report; a program that starts and then fails is not.
TEST_F(ShellTest, ProgramsThatCannotStartAreReported) {
    const std::string garbage = dir.file("garbage");
    dir.write("garbage", std::string("\x7f"
                                     "ELF\x01\x01\x01garbage",
                                     15));
    chmod(garbage.c_str(), 0755);
    const std::string noInterpreter = dir.file("no-interpreter");
    dir.write("no-interpreter", "#!/nonexistent/sh\n");
    chmod(noInterpreter.c_str(), 0755);
    const struct {
        std::string command;
        std::string folder;
        std::string failure;
    } cases[] = {
        {garbage, "", "Cannot start " + garbage + ": Exec format error"},
        {noInterpreter, "", "Cannot start " + noInterpreter + ": No such file or directory"},
        {"/bin/false", "", ""},  // it starts, and its failure is its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell.open(c.command, "", c.folder), c.failure) << c.command;
    }
}

// The folder to start in is entered before the program starts: when it cannot be, the report
// names the folder, and neither the program nor the opener of a document.
TEST_F(ShellTest, AFolderThatCannotBeEnteredIsReportedAsTheFolder) {
    writeRecorder("xdg-open");
    const std::string path = dir.path().string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    dir.write("plain-file", "");
    const struct {
        std::string command;
        std::string folder;
        std::string failure;
    } cases[] = {
        {"/bin/false", "/nonexistent-folder",
         "Cannot enter the folder /nonexistent-folder for /bin/false: No such file or directory"},
        {"notes.txt", "/nonexistent-folder",
         "Cannot enter the folder /nonexistent-folder for notes.txt: No such file or directory"},
        {"/bin/false", dir.file("plain-file"),
         "Cannot enter the folder " + dir.file("plain-file") + " for /bin/false: Not a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell.open(c.command, "", c.folder), c.failure) << c.command;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg-open.out")))
        << "the opener ran without its folder";
}

TEST_F(ShellTest, AMissingOrBrokenOpenerIsReported) {
    const char* const originalPath = std::getenv("PATH");
    const std::string savedPath = originalPath != nullptr ? originalPath : "";
    setenv("PATH", dir.path().string().c_str(), 1);  // no xdg-open here
    EXPECT_EQ(shell.open("notes.txt", "", ""),
              "Cannot open notes.txt: xdg-open is not installed (package xdg-utils)");
    dir.write("xdg-open", "#!/nonexistent/sh\n");
    chmod(dir.file("xdg-open").c_str(), 0755);
    EXPECT_EQ(shell.open("notes.txt", "", ""),
              "Cannot start " + dir.file("xdg-open") + " for notes.txt: No such file or directory");
    setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace keyloom::common
