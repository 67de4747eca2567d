/*
 * Pairs a journal with the events seen in one forward pass, then reduces the timing of the pairs
 * to error figures. Each recorded event takes the first equal event within a short window after
 * the previous match, so pairs never cross and no seen event is used twice. Times are compared as
 * offsets from the first matched pair, since the two clocks need not share a zero.
 */
#include "replay_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace keyloom::bench {
namespace {

// A replayed event that went missing must not make every later one look missing too: the
// match for an event is looked for only this far ahead of the last match.
constexpr std::size_t kLookAhead = 8;

bool sameEvent(const journal::Event& recorded, const SeenEvent& seen) {
    if (recorded.type != seen.type) {
        return false;
    }
    if (recorded.type == journal::EventType::kMotion) {
        return recorded.x == seen.x && recorded.y == seen.y;
    }
    return recorded.detail == seen.detail;
}

// Nearest rank: with 10 values, 0.95 gives ceil(9.5) - 1 = 9, the largest. No values give 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(fraction * values.size())) - 1;
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

ReplayStats compareReplay(const std::vector<journal::Event>& journal,
                          const std::vector<SeenEvent>& seen) {
    ReplayStats stats;
    stats.expected = journal.size();
    std::vector<double> errors;
    std::size_t next = 0;
    bool haveFirst = false;
    std::uint32_t firstSeen = 0;
    std::uint32_t firstRecorded = 0;
    double lastSeenOffset = 0;
    double lastRecordedOffset = 0;
    for (const auto& recorded : journal) {
        // Without a match `next` stays put, so the following recorded event searches the same
        // window.
        const auto end = std::min(seen.size(), next + kLookAhead);
        for (auto j = next; j < end; ++j) {
            if (!sameEvent(recorded, seen[j])) {
                continue;
            }
            if (!haveFirst) {
                haveFirst = true;
                firstSeen = seen[j].serverTime;
                firstRecorded = recorded.timeMs;
            }
            // The unsigned subtraction comes before the conversion, so a server clock that wraps
            // past 32 bits still gives the right offset.
            lastSeenOffset = static_cast<double>(seen[j].serverTime - firstSeen);
            lastRecordedOffset = static_cast<double>(recorded.timeMs - firstRecorded);
            errors.push_back(std::abs(lastSeenOffset - lastRecordedOffset));
            ++stats.arrived;
            next = j + 1;
            break;
        }
    }
    // Cannot underflow, as every arrival consumed its own seen event.
    stats.extra = seen.size() - stats.arrived;
    stats.medianErrorMs = percentile(errors, 0.5);
    stats.p95ErrorMs = percentile(errors, 0.95);
    stats.p99ErrorMs = percentile(errors, 0.99);
    stats.totalErrorMs = lastSeenOffset - lastRecordedOffset;
    stats.spanMs = lastSeenOffset;
    stats.eventsPerSecond =
        static_cast<double>(stats.arrived) / (std::max(stats.spanMs, 1.0) / 1000);
    return stats;
}

}  // namespace keyloom::bench
