#pragma once
// The few operating-system calls the catalogue needs: file identity, whole-file reads, an
// advisory lock and an atomic replace. One small file per platform implements them. Files this
// creates are for their owner alone.

#include <chrono>
#include <cstdint>
#include <string>

namespace keyloom::fs {

// What identifies one version of a file: a parse is reused only while all of it is unchanged.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file that is not there is normal; one that is there but could not be read must not be
// taken for an empty one.
enum class Found { kFile, kNoFile, kUnreadable };

struct FileStatus {
    Found found = Found::kNoFile;
    FileStamp stamp;  // only for kFile
};

struct FileContents {
    Found found = Found::kNoFile;
    FileStamp stamp;  // only for kFile
    std::string bytes;
};

FileStatus statusOf(const std::string& path);
FileContents readFile(const std::string& path);
// Writes all of `bytes` to the open file, going on after interruptions; false on failure.
bool writeAll(int fd, const std::string& bytes);

// Holds an exclusive advisory lock on `path` (created if needed) for its lifetime, if it got
// the lock within `wait`.
class FileLock {
public:
    FileLock(const std::string& path, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return m_fd >= 0; }
    // Not locked because another holder kept the lock for all of `wait`.
    bool timedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};

// Opens (creating it if needed) a lock file that only its owner may open, also when an older
// copy left it open to others. -1 on failure.
int openOwnLockFile(const std::string& path);

// The mode a replaced file gets. A new file is its owner's alone either way.
enum class ReplacedMode {
    kKeep,       // the mode the user gave the file stays (the catalogue)
    kOwnerOnly,  // always its owner's alone (macro files: scripts may hold passwords)
};

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so that readers see the old or the new file, never a torn one: a full disk leaves the
// old file whole. A symbolic link is followed: the file it leads to is replaced and the link
// stays. A file that may not be written (one its owner made read-only) is never replaced. False
// on failure.
bool replaceFile(const std::string& path, const std::string& bytes, ReplacedMode mode);

// Removes the temporary files that replaceFile left beside `path` when it was cut short (a
// killed process). Call it only while no replace of `path` can be under way: under its lock.
void removeReplaceLeftovers(const std::string& path);

// Renames `from` to `to` unless something is already at `to`: an existing file is never
// replaced. False (and nothing changed) when `from` is missing or `to` exists.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace keyloom::fs
