#pragma once
// The minimum, median and 95th percentile of a benchmark's samples (at least one).

#include <algorithm>
#include <cstddef>
#include <vector>

namespace keyloom::bench {

struct SampleStats {
    double min = 0;
    double median = 0;
    double p95 = 0;
};

inline SampleStats sampleStats(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        return samples[std::min(samples.size() - 1,
                                static_cast<std::size_t>(fraction * samples.size()))];
    };
    return {samples.front(), at(0.5), at(0.95)};
}

}  // namespace keyloom::bench
