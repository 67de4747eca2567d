// An advanced macro's text file as Save writes it: a full disk loses neither the old text nor
// the catalogue, the file is its owner's alone, and one its owner made read-only stays so.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "core/authoring/new_macro.h"
#include "core/error.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using testing::TempDir;

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A file system of the test's own, 64 KiB in size (a tmpfs: mounting one takes root). It is
// mounted in a mount namespace of the test process, so that it goes with the process.
class SmallDisk {
public:
    SmallDisk() {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
            m_error = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (m_error.empty()) {
            ::umount2(m_dir.path().c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when it is mounted, else why not.
    const std::string& error() const { return m_error; }
    const TempDir& dir() const { return m_dir; }

    // Fills what room is left with a file "filler".
    void fill() const {
        std::ofstream filler(m_dir.file("filler"), std::ios::binary);
        const std::string page(4096, 'f');
        while (filler.write(page.data(), static_cast<std::streamsize>(page.size()))) {
            filler.flush();
        }
    }

private:
    TempDir m_dir;
    std::string m_error;
};

// The editor's Save used to truncate the script in place and then run out of room: the old
// text was gone and only the first 4,096 bytes of the new one were there.
TEST(MacroTextFile, AFullDiskLeavesTheOldFileWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system to fill up takes root";
    }
    struct FullDiskCase {
        const char* what;
        const char* file;
        std::string before;
        std::function<void(const std::string& path)> write;
        std::string error;                 // the start of its message
        std::set<std::string> filesAfter;  // the filler aside
    };
    const std::string bigger(20000, 'n');
    const FullDiskCase cases[] = {
        {"the editor's Save",
         "Login.key",
         "old text",
         [&](const std::string& path) { writeMacroText(path, bigger); },
         "Cannot create file ",
         {"Login.key"}},
        {"a catalogue write",
         "macros.ini",
         "[Main]\nEntries=0\n",
         [&](const std::string& path) { Catalogue(path).writeString("Macro1", "Name", bigger); },
         "Unable to write to ",
         {"macros.ini", "macros.ini.lock"}},
    };
    for (const FullDiskCase& c : cases) {
        SmallDisk disk;
        if (!disk.error().empty()) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
        }
        const std::string path = disk.dir().file(c.file);
        disk.dir().write(c.file, c.before);
        disk.fill();
        try {
            c.write(path);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error + path) << c.what;
        }
        const std::string after = disk.dir().read(c.file);
        EXPECT_TRUE(after == c.before) << c.what << ": " << after.size() << " bytes instead of "
                                       << ::testing::PrintToString(c.before);
        std::filesystem::remove(disk.dir().file("filler"));
        EXPECT_EQ(filesIn(disk.dir().path()), c.filesAfter)
            << c.what << ": a temporary file stayed";
    }
}

// Scripts may hold passwords. The folder may be open to others (as "mkdir -p" makes it), and
// an older copy made the files readable by all: whatever Save writes is its owner's alone.
TEST(MacroTextFile, SaveMakesItItsOwnersAlone) {
    const std::pair<const char*, std::optional<mode_t>> cases[] = {
        {"a new file", std::nullopt},
        {"a file others could read", 0644},
        {"an owner-only file", 0600},
    };
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const bool otherUserExists = ::geteuid() == 0;  // else "another user" is the test's own
    if (otherUserExists) {
        dir.write("public.txt", "for all");
        chmod(dir.file("public.txt").c_str(), 0644);
        ASSERT_EQ(testing::runCommand(testing::asOtherUser({"cat", dir.file("public.txt")})),
                  "for all")
            << "the other user cannot read what is open to all";
    }
    for (const auto& [what, before] : cases) {
        const std::string path = dir.file("Login.key");
        std::filesystem::remove(path);
        if (before) {
            dir.write("Login.key", "old text");
            chmod(path.c_str(), *before);
        }
        writeMacroText(path, "password123<<ENTER>>");
        EXPECT_EQ(dir.read("Login.key"), "password123<<ENTER>>") << what;
        EXPECT_EQ(modeOf(path), 0600u) << what;
        if (otherUserExists) {
            EXPECT_EQ(testing::runCommand(testing::asOtherUser({"cat", path})), "") << what;
        }
    }
}

// Root may write any file, and a rename replaces one whatever its mode: a script its owner made
// read-only is refused as a file that cannot be created, and keeps its text.
TEST(MacroTextFile, AFileItsOwnerMadeReadOnlyKeepsItsText) {
    TempDir dir;
    const std::string path = dir.file("Login.key");
    dir.write("Login.key", "kept");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    try {
        writeMacroText(path, "new");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
    EXPECT_EQ(dir.read("Login.key"), "kept");
    EXPECT_EQ(modeOf(path), 0444u);
}

}  // namespace
}  // namespace keyloom
