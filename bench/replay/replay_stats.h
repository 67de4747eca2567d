#pragma once
// Compares the events the server saw during a replay with the journal that was replayed:
// which arrived, and how far each one's time from the first lies from its recorded offset.

#include <cstdint>
#include <vector>

#include "platform/common/journal_file.h"

namespace keyloom::bench {

struct SeenEvent {
    journal::EventType type = journal::EventType::kKeyPress;
    std::uint8_t detail = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint32_t serverTime = 0;
};

struct ReplayStats {
    std::size_t expected = 0;
    std::size_t arrived = 0;   // in the journal's order
    std::size_t extra = 0;     // seen but not in the journal
    double medianErrorMs = 0;  // |offset seen - offset recorded|
    double p95ErrorMs = 0;
    double p99ErrorMs = 0;
    double totalErrorMs = 0;     // span seen - span recorded (signed)
    double spanMs = 0;           // first to last event seen, server time
    double eventsPerSecond = 0;  // arrived over the span seen (at least 1 ms)
};

ReplayStats compareReplay(const std::vector<journal::Event>& journal,
                          const std::vector<SeenEvent>& seen);

}  // namespace keyloom::bench
