/*
 * Reads a process's memory figures from the text files under /proc and polls them until they level
 * off. settledMemory samples through residentMemory about every 100 ms, and residentMemory takes
 * each figure through procField. A missing VmRSS line counts as the end of the process and travels
 * up as nullopt.
 */
#include "resident_memory.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace keyloom::bench {

namespace {

// The value in kB of the line "FIELD:  N kB" of a /proc file.
std::optional<long> procField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The colon is part of the match, so "Pss" does not stop at a line such as "Pss_Anon:".
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ResidentMemory> residentMemory(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const auto rss = procField(proc + "/status", "VmRSS");
    // A process that has ended but is not yet reaped still has a status file, without VmRSS.
    if (!rss) {
        return std::nullopt;
    }
    return ResidentMemory{*rss, procField(proc + "/status", "RssAnon").value_or(0),
                          procField(proc + "/smaps_rollup", "Pss")};
}

std::optional<SettledMemory> settledMemory(pid_t pid, std::chrono::milliseconds steadyFor,
                                           std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    auto reference = residentMemory(pid);
    if (!reference) {
        return std::nullopt;
    }
    ResidentMemory latest = *reference;
    auto steadySince = Clock::now();
    for (;;) {
        if (Clock::now() - steadySince >= steadyFor) {
            return SettledMemory{latest, true};
        }
        if (Clock::now() >= end) {
            return SettledMemory{latest, false};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto now = residentMemory(pid);
        if (!now) {
            return std::nullopt;
        }
        latest = *now;
        // Compared with the reference and not with the previous sample, so a slow drift adds up.
        // From 20000 kB a change of 200 kB still counts as steady, 201 kB restarts the wait.
        if (std::labs(now->rssKb - reference->rssKb) * 100 > reference->rssKb) {
            reference = now;
            steadySince = Clock::now();
        }
    }
}

}  // namespace keyloom::bench
