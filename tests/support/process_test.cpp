// Commands run for their output end in bounded time: one that outlives its time is killed,
// and one that leaves a child holding its output returns when it ends itself. A program that
// cannot be started fails the test that needs it, naming it.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/process.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// `name` becomes part of the gtest name, so it keeps to letters and digits. `output` must come
// back even from a command killed at `timeout`.
struct CommandCase {
    std::string name;
    std::vector<std::string> argv;
    std::chrono::milliseconds timeout;
    std::string output;
};

// gtest finds this by argument-dependent lookup and shows the command instead of the struct's raw
// bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    for (const auto& arg : c.argv) {
        *out << arg << ' ';
    }
    *out << "(" << c.timeout.count() << " ms)";
}

class RunCommandEnds : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RunCommandEnds, WithItsOutputSoFar) {
    const auto start = Clock::now();
    EXPECT_EQ(runCommand(GetParam().argv, GetParam().timeout), GetParam().output);
    // Ten seconds is well below the 30 s and 60 s sleeps, so sitting one of them out fails here.
    EXPECT_LT(Clock::now() - start, 10s);
}

// The first and third run into their 500 ms limit, the third in the wait that follows the closing
// of its output. The second returns when its shell ends, long before 30 s, though the sleep still
// holds the pipe.
INSTANTIATE_TEST_SUITE_P(
    Commands, RunCommandEnds,
    ::testing::Values(CommandCase{"OutlivingItsTime",
                                  {"sh", "-c", "echo started; exec sleep 60"},
                                  500ms,
                                  "started\n"},
                      CommandCase{"LeavingAChildOnItsOutput",
                                  {"sh", "-c", "echo started; sleep 30 2>/dev/null &"},
                                  30s,
                                  "started\n"},
                      CommandCase{"ClosingItsOutputAndGoingOn",
                                  {"sh", "-c", "echo started; exec sleep 60 >&-"},
                                  500ms,
                                  "started\n"}),
    [](const auto& info) { return info.param.name; });

TEST(RunProgram, OneThatOutlivesItsTimeIsKilled) {
    const auto start = Clock::now();
    EXPECT_EQ(runProgram({"sleep", "60"}, 500ms), -1);
    // runProgram's Process is gone by now, so the bound covers the kill and the reaping too.
    EXPECT_LT(Clock::now() - start, 10s);
}

TEST(ProgramsThatCannotStart, FailTheTestNamingThem) {
    // The first fails in the spawn itself; in the others sh and timeout do start, then exit with
    // 127, which checkStarted turns into the same exception.
    const std::vector<std::string> cases[] = {
        {"keyloom-no-such-program", "--version"},
        {"sh", "-c", "keyloom-no-such-program --version"},
        {"timeout", "10", "keyloom-no-such-program"},
    };
    for (const auto& argv : cases) {
        // The unary plus turns both lambdas into plain function pointers, so the braced list has
        // one element type.
        for (const auto& run : {+[](const std::vector<std::string>& a) { runCommand(a); },
                                +[](const std::vector<std::string>& a) { runProgram(a); }}) {
            try {
                run(argv);
                ADD_FAILURE() << ::testing::PrintToString(argv) << " went on without it";
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("keyloom-no-such-program"),
                          std::string::npos)
                    << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace keyloom::testing
