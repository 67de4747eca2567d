#pragma once
// Tells a starting copy of the program whether another copy is running: every running copy
// holds a shared lock on one file for its lifetime. Starting copies pass one at a time through
// a gate, so two copies that start together never both think they are alone.

#include <functional>
#include <string>

namespace keyloom {

class InstanceLock final {
public:
    // Takes the running copies' lock `path` (created if needed). `whenAlone` runs before the
    // constructor returns, while no other copy can start, if no other copy holds the lock.
    // A lock file that cannot be opened counts as alone. The lock files are for their owner
    // alone: another user who could hold them would stall every copy. A gate that another
    // copy keeps closed for seconds (it hangs while starting) is passed by: this copy then
    // counts as not alone, and gateProblem() says so.
    InstanceLock(const std::string& path, const std::function<void()>& whenAlone);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The message for the user when the gate was passed by; empty when it was not.
    const std::string& gateProblem() const { return m_gateProblem; }

private:
    int m_fd = -1;
    std::string m_gateProblem;
};

}  // namespace keyloom
