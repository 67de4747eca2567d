// Real processes share one catalogue: no write is lost, a writer killed at any moment leaves
// the old or the new file, never a torn one, and a writer that cannot read the file leaves it.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "support/process.h"
#include "support/temp_dir.h"

extern char** environ;

namespace keyloom {
namespace {

pid_t startWriter(const std::string& catalogue, const std::string& prefix, int count) {
    std::vector<std::string> args{CATALOGUE_WRITER, catalogue, prefix, std::to_string(count)};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, CATALOGUE_WRITER, nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// The writer's exit status; one still running after a minute fails the test and is killed.
int waitFor(pid_t pid) {
    int status = 0;
    if (!testing::eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                             std::chrono::minutes(1))) {
        ADD_FAILURE() << "writer " << pid << " did not end within a minute";
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return status;
}

// The keys present are 1..m in order (the writer writes them so) and each holds a whole
// value: 200 times the letter its number gives.
void expectWholeValues(const Catalogue& catalogue, const std::string& prefix, int count,
                       bool allPresent) {
    bool ended = false;
    for (int i = 1; i <= count; ++i) {
        const std::string value = catalogue.readString("Keys", prefix + std::to_string(i));
        if (value.empty() && !allPresent) {
            ended = true;
            continue;
        }
        ASSERT_FALSE(ended) << prefix << i << " after a missing key";
        ASSERT_EQ(value, std::string(200, static_cast<char>('a' + i % 26))) << prefix << i;
    }
}

TEST(CatalogueProcesses, TwoWritersAtOnceLoseNothing) {
    testing::TempDir dir;
    const std::string path = dir.file("macros.ini");
    const pid_t a = startWriter(path, "A", 300);
    const pid_t b = startWriter(path, "B", 300);
    EXPECT_EQ(waitFor(a), 0);
    EXPECT_EQ(waitFor(b), 0);
    Catalogue catalogue(path);
    expectWholeValues(catalogue, "A", 300, true);
    expectWholeValues(catalogue, "B", 300, true);
}

TEST(CatalogueProcesses, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
    testing::TempDir dir;
    const std::string path = dir.file("macros.ini");
    Catalogue catalogue(path);
    catalogue.writeString("Main", "Sentinel", "kept");
    for (int round = 0; round < 20; ++round) {
        const pid_t writer = startWriter(path, "K", 100000);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (round * 7) % 40));
        kill(writer, SIGKILL);
        waitFor(writer);
        ASSERT_EQ(catalogue.readString("Main", "Sentinel"), "kept") << "round " << round;
        expectWholeValues(catalogue, "K", 2000, false);
    }
}

// A catalogue that is there but that the writer may not read (mode 000, and another owner's
// when the tests run as root) is not taken for an empty one: the write fails with the write
// error and every byte of the file stays.
TEST(CatalogueProcesses, AWriterThatCannotReadTheFileLeavesIt) {
    testing::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);  // the writer may add its lock file
    const std::string path = dir.file("macros.ini");
    const std::string macros = "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Mail\nType=1\n";
    dir.write("macros.ini", macros);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const int status =
        testing::runProgram(testing::asOtherUser({CATALOGUE_WRITER, path, "K", "1"}));
    EXPECT_EQ(status, 3) << "the write did not fail with the write error";
    EXPECT_EQ(dir.read("macros.ini"), macros);
}

}  // namespace
}  // namespace keyloom
