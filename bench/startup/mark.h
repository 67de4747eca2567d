#pragma once
// The benchmarks' finishing line: a process writes the monotonic clock to a file.

#include <time.h>

#include <cstdio>

namespace keyloom::bench {

inline long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

inline int writeMark(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return 1;
    }
    std::fprintf(file, "%lld\n", monotonicNs());
    return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace keyloom::bench
