#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "core/catalogue/file_system.h"
#include "core/catalogue/retry_interrupted.h"
#include "core/text/user_text.h"
#include "core/triggers/instance_lock.h"

namespace keyloom {
namespace {

// Longer than the lock of the one catalogue write that a copy in the gate may wait for.
constexpr std::chrono::seconds kGateWait{5};

int lockRetrying(int fd, int operation) {
    return fs::retryInterrupted([&] { return ::flock(fd, operation); });
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path, const std::function<void()>& whenAlone) {
    // The gate: held only while this copy decides, so the change from the exclusive test to
    // the shared hold below is never seen by another starting copy. A copy that hangs in it
    // is waited for only so long, and counts as running.
    const std::string gatePath = path + ".gate";
    const fs::FileLock gate(gatePath, kGateWait);
    if (gate.timedOut()) {
        m_gateProblem = UserText::tr(
            "Another copy of Keyloom has been starting for %1 seconds and still holds %2; this "
            "copy starts without waiting for it",
            {std::to_string(kGateWait.count()), gatePath});
    }
    bool alone = !gate.timedOut();
    m_fd = fs::openOwnLockFile(path);
    if (m_fd >= 0) {
        alone = alone && lockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0;
        // Past a hung copy, that copy may hold the lock exclusively: no wait for it either.
        lockRetrying(m_fd, gate.timedOut() ? LOCK_SH | LOCK_NB : LOCK_SH);
    }
    if (alone && whenAlone) {
        whenAlone();
    }
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace keyloom
