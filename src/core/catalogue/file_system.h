#pragma once
// The few operating-system calls the catalogue needs: file identity, whole-file reads, an
// advisory lock and an atomic replace. One small file per platform implements them.

#include <cstdint>
#include <optional>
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

struct FileContents {
    std::string bytes;
    FileStamp stamp;
};

// nullopt when the file does not exist or cannot be read.
std::optional<FileStamp> stampOf(const std::string& path);
std::optional<FileContents> readFile(const std::string& path);
// Writes all of `bytes` to the open file, going on after interruptions; false on failure.
bool writeAll(int fd, const std::string& bytes);

// Holds an exclusive advisory lock on `path` (created if needed) for its lifetime.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so that readers see the old or the new file, never a torn one. False on failure.
bool replaceFile(const std::string& path, const std::string& bytes);

}  // namespace keyloom::fs
