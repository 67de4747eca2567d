#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/triggers/instance_lock.h"

namespace keyloom {
namespace {

int openLockFile(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

int lockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path, const std::function<void()>& whenAlone) {
    // The gate: held only while this copy decides, so the change from the exclusive test to
    // the shared hold below is never seen by another starting copy.
    const int gate = openLockFile(path + ".gate");
    if (gate >= 0) {
        lockRetrying(gate, LOCK_EX);
    }
    m_fd = openLockFile(path);
    if (m_fd >= 0) {
        m_alone = lockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0;
        lockRetrying(m_fd, LOCK_SH);
    }
    if (m_alone && whenAlone) {
        try {
            whenAlone();
        } catch (...) {
            if (gate >= 0) {
                ::close(gate);
            }
            throw;
        }
    }
    if (gate >= 0) {
        ::close(gate);
    }
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace keyloom
