#include <sys/file.h>
#include <unistd.h>

#include "core/catalogue/file_system.h"
#include "core/catalogue/retry_interrupted.h"
#include "core/triggers/instance_lock.h"

namespace keyloom {
namespace {

int lockRetrying(int fd, int operation) {
    return fs::retryInterrupted([&] { return ::flock(fd, operation); });
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path, const std::function<void()>& whenAlone) {
    // The gate: held only while this copy decides, so the change from the exclusive test to
    // the shared hold below is never seen by another starting copy.
    const int gate = fs::openOwnLockFile(path + ".gate");
    if (gate >= 0) {
        lockRetrying(gate, LOCK_EX);
    }
    bool alone = true;
    m_fd = fs::openOwnLockFile(path);
    if (m_fd >= 0) {
        alone = lockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0;
        lockRetrying(m_fd, LOCK_SH);
    }
    if (alone && whenAlone) {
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
