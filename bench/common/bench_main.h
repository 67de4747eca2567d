#pragma once
// The main of a benchmark that is given the programs it runs: it checks that there are
// `count`, runs `measure` on them, and ends an exception with its message and exit code 1.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace keyloom::bench {

template <typename Measure>
int benchmarkMain(int argc, char** argv, const char* name, const char* usage, int count,
                  const Measure& measure) {
    if (argc != count + 1) {
        std::fprintf(stderr, "usage: %s %s\n", name, usage);
        return 2;
    }
    try {
        return measure(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
}

}  // namespace keyloom::bench
