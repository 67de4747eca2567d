#pragma once
// One row of the table that scripts/bench prints after all benchmarks: what was measured,
// Keyloom's figure, the peer's, their ratio, the bound and whether it held (nothing to hold for
// a figure shown without a bound). Each benchmark
// prints its figures in its own form first, then its rows.

#include <cstdio>
#include <string>

namespace keyloom::bench {

inline void printSummaryRow(const std::string& measure, const std::string& ours,
                            const std::string& peer, const std::string& ratio,
                            const std::string& bound, bool held) {
    std::printf("summary| %s | %s | %s | %s | %s | %s |\n", measure.c_str(), ours.c_str(),
                peer.c_str(), ratio.c_str(), bound.c_str(),
                bound.empty() ? ""
                : held        ? "met"
                              : "MISSED");
    std::fflush(stdout);
}

// A figure with its unit, as the table shows it ("1.25 ms", "26200 chars/s").
inline std::string figure(double value, const char* unit, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

inline std::string times(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

}  // namespace keyloom::bench
