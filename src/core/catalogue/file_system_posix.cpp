#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>

#include "core/catalogue/file_system.h"
#include "core/catalogue/retry_interrupted.h"

namespace keyloom::fs {
namespace {

constexpr mode_t kOwnerOnly = 0600;
// mkostemp's template: six letters or digits take the place of the X's. A name no user gives a
// file: only files of this form are removed as leftovers of writes cut short
// ("macros.ini.backup" is the user's).
constexpr std::string_view kTemporaryTag = ".keyloom-";
constexpr std::string_view kTemporarySuffix = ".keyloom-XXXXXX";
constexpr int kMostLinkHops = 40;  // as the kernel allows in one path
constexpr std::chrono::milliseconds kLockPoll{2};

FileStamp stampFrom(const struct stat& info) {
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                     info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
}

// A failure to find the file, as opposed to one to read a file that is there.
bool isMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// The file a chain of symbolic links leads to (the path itself when it is no link, also when
// nothing is there yet); nullopt for a loop or a link that cannot be read.
std::optional<std::string> finalTarget(std::string path) {
    for (int hop = 0; hop < kMostLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return isMissing(errno) ? std::optional(path) : std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof target) {
            return std::nullopt;
        }
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const auto slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = std::move(next);
    }
    return std::nullopt;
}

// Whether `name` is one of replaceFile's temporary files for the file named `base`.
bool isTemporaryOf(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + kTemporarySuffix.size() || !name.starts_with(base) ||
        name.substr(base.size(), kTemporaryTag.size()) != kTemporaryTag) {
        return false;
    }
    const std::string_view random = name.substr(base.size() + kTemporaryTag.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A rename replaces a file whatever its mode says, and root may write any file: a file its
// owner made read-only, or one this process may not write, is refused here.
bool mayBeWritten(const std::string& path, const struct stat& info) {
    return (info.st_mode & S_IWUSR) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            retryInterrupted([&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

FileStatus statusOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return FileStatus{isMissing(errno) ? Found::kNoFile : Found::kUnreadable, {}};
    }
    return FileStatus{Found::kFile, stampFrom(info)};
}

FileContents readFile(const std::string& path) {
    const int fd = retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        return FileContents{isMissing(errno) ? Found::kNoFile : Found::kUnreadable, {}, {}};
    }
    FileContents contents{Found::kUnreadable, {}, {}};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        contents.stamp = stampFrom(info);
        contents.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        ssize_t n = 0;
        while ((n = retryInterrupted([&] { return ::read(fd, buffer, sizeof buffer); })) > 0) {
            contents.bytes.append(buffer, static_cast<std::size_t>(n));
        }
        if (n == 0) {
            contents.found = Found::kFile;
        }
    }
    ::close(fd);
    if (contents.found != Found::kFile) {
        contents.bytes.clear();
    }
    return contents;
}

int openOwnLockFile(const std::string& path) {
    const int fd = retryInterrupted(
        [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly); });
    if (fd >= 0) {
        ::fchmod(fd, kOwnerOnly);  // fails harmlessly on a file of another owner
    }
    return fd;
}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) {
    m_fd = openOwnLockFile(path);
    if (m_fd < 0) {
        return;
    }
    // Polled rather than blocking, so that a holder that never lets go costs only `wait`.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (retryInterrupted([&] { return ::flock(m_fd, LOCK_EX | LOCK_NB); }) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            m_timedOut = errno == EWOULDBLOCK;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

FileLock::~FileLock() {
    if (m_fd >= 0) {
        ::close(m_fd);  // closing releases the lock
    }
}

bool replaceFile(const std::string& path, const std::string& bytes, ReplacedMode mode) {
    const auto target = finalTarget(path);
    if (!target) {
        return false;
    }
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists && !mayBeWritten(*target, old)) {
        return false;
    }
    const mode_t newMode =
        exists && mode == ReplacedMode::kKeep ? (old.st_mode & 07777) : kOwnerOnly;
    std::string temp = *target + std::string(kTemporarySuffix);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = ::fchmod(fd, newMode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target->c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void removeReplaceLeftovers(const std::string& path) {
    const auto target = finalTarget(path);
    if (!target) {
        return;
    }
    const auto slash = target->rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : target->substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? *target : target->substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, base)) {
            continue;
        }
        const std::string file = folder + entry->d_name;
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid()) {
            ::unlink(file.c_str());
        }
    }
    ::closedir(dir);
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename: a hard link fails on an existing target
    // just as well.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace keyloom::fs
