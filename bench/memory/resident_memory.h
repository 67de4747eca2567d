#pragma once
// A process's resident memory as the kernel reports it, and a wait until it stops changing.

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace keyloom::bench {

struct ResidentMemory {
    long rssKb = 0;
    long anonKb = 0;            // the resident part that is the process's own, not mapped files
    std::optional<long> pssKb;  // absent where the kernel has no smaps_rollup
};

// The figures now; nullopt once the process is gone.
std::optional<ResidentMemory> residentMemory(pid_t pid);

struct SettledMemory {
    ResidentMemory memory;
    bool steady = false;  // false: still changing when the time ran out
};

// Polls the resident set until it has stayed within 1% for `steadyFor`, giving up after
// `timeout` with the last figures; nullopt when the process ended.
std::optional<SettledMemory> settledMemory(pid_t pid, std::chrono::milliseconds steadyFor,
                                           std::chrono::milliseconds timeout);

}  // namespace keyloom::bench
