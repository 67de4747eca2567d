// The real program and its catalogue: a catalogue it cannot read or may not write survives with
// every byte, what a write cut short left goes at the next start, an absurd slot count neither
// crashes nor stalls it, and the files it makes are its user's alone.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e/keyloom_session.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kErrorReport = "Keyloom";

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// The catalogue is there but the program's user may not read it (mode 000; when the tests run
// as root, the program runs as another user). Writing FirstRun at start-up fails and is
// reported; the program goes on and the file keeps every macro.
TEST(CatalogueFile, OneThatCannotBeReadIsReportedAndLeftWhole) {
    KeyloomSession session;
    const std::string macros =
        "[Main]\nEntries=1\n[Macro1]\nName=Mail\nType=1\nFileName=/bin/true~~~~\n";
    session.writeCatalogue(macros);
    const std::string path = session.folder() + "macros.ini";
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // The other user may reach the folder and make the lock files in it.
    ASSERT_EQ(
        chmod(std::filesystem::path(session.folder()).parent_path().parent_path().c_str(), 0755),
        0);
    ASSERT_EQ(chmod(session.folder().c_str(), 0777), 0);

    auto keyloom = session.startAsOtherUser({});
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled(kErrorReport).empty(); }, 10s))
        << "no error report appeared";
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(keyloom->running());
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(session.catalogue(), macros);
}

// The user made the catalogue read-only (and the tests run as root, whom no mode keeps out):
// the first start's write of FirstRun fails and is reported, and the file stays as it was.
TEST(CatalogueFile, OneMadeReadOnlyIsReportedAndNeverReplaced) {
    KeyloomSession session;
    const std::string macros =
        "[Main]\nEntries=1\n[Macro1]\nName=Mail\nType=1\nFileName=/bin/true~~~~\n";
    session.writeCatalogue(macros);
    const std::string path = session.folder() + "macros.ini";
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    struct stat before {};
    stat(path.c_str(), &before);

    auto keyloom = session.start({});
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled(kErrorReport).empty(); }, 10s))
        << "no error report appeared";
    EXPECT_TRUE(keyloom->running());
    struct stat after {};
    stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(session.catalogue(), macros);
}

// A copy killed while it wrote the catalogue left its temporary file, as big as the catalogue:
// the next start removes it, and nothing else.
TEST(CatalogueFile, ATemporaryFileOfAWriteCutShortIsRemovedAtStart) {
    KeyloomSession session;
    session.writeCatalogue("[Main]\nEntries=0\nFirstRun=0\n");
    session.writeFile("macros.ini.keyloom-q7Xb2K", "[Main]\nEntries=0\n" + std::string(1 << 20, ';'));
    session.writeFile("macros.ini.bak", "the user's own");
    auto keyloom = session.start({});
    EXPECT_TRUE(eventually(
        [&] { return !std::filesystem::exists(session.folder() + "macros.ini.keyloom-q7Xb2K"); }, 10s))
        << "the temporary file stayed";
    EXPECT_TRUE(std::filesystem::exists(session.folder() + "macros.ini.bak"));
    EXPECT_TRUE(keyloom->running());
}

TEST(CatalogueFile, AHugeEntriesNeitherCrashesNorStallsTheProgram) {
    KeyloomSession session;
    const std::string made = session.folder() + "made";
    session.writeCatalogue(
        "[Main]\nEntries=2000000000\nFirstRun=0\n[Macro1]\nName=Make\nType=1\n"
        "FileName=/usr/bin/touch~~'" +
        made + "'~~\nTrigger=No window has this title\n");
    auto keyloom = session.start({"/OPEN:make"});
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(made); }, 10s))
        << "the command line's macro did not run";
    std::this_thread::sleep_for(1500ms);  // a window-trigger scan or two
    EXPECT_TRUE(keyloom->running());
    keyloom->signal(SIGTERM);
    EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "the program did not end on SIGTERM";
}

TEST(CatalogueFile, TheFolderAndEveryFileInItAreTheUsersAlone) {
    KeyloomSession session;
    std::filesystem::remove(session.folder());  // the program makes it
    auto keyloom = session.start({});
    const std::string path = session.folder() + "macros.ini";
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }, 10s))
        << "the first start wrote no catalogue";
    EXPECT_EQ(modeOf(session.folder()), 0700u);
    for (const char* file : {"", ".lock", ".running", ".running.gate"}) {
        EXPECT_EQ(modeOf(path + file), 0600u) << "macros.ini" << file;
    }
}

}  // namespace
}  // namespace keyloom::testing
