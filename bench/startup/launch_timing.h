#pragma once
// What the start-up benchmarks share: a catalogue whose last slot launches this benchmark to
// write a mark, the time from starting a program to that mark, and the figures of a series.

#include <filesystem>
#include <string>
#include <vector>

namespace keyloom::bench {

// The finishing line of a launch: `argv[0] --mark FILE` writes the clock to FILE. A benchmark
// whose main calls this first serves its own launches.
bool servedMark(int argc, char** argv, int* exitCode);

// Writes FOLDER/macros.ini with `slots` slots, the last one "Last", a launch of `self` that
// writes `mark`. The others are advanced macros; with `triggers` each has a window trigger
// naming a title no window has ("Trigger title N"), but for the middle slot, which then is a
// launch writing `triggeredMark` for a window titled kBenchTriggerTitle.
void writeLaunchCatalogue(const std::filesystem::path& folder, int slots, bool triggers,
                          const std::string& self, const std::filesystem::path& mark,
                          const std::filesystem::path& triggeredMark = {});
constexpr const char* kBenchTriggerTitle = "Keyloom bench trigger";

// Starts `args` with `env` added, waits for `mark` to be written and for the process to end by
// itself with status 0; returns the milliseconds from the start to the mark. Throws when no
// mark comes within 60 s, or the process has not ended well 10 s after it.
// With `peakKilobytes`, the process's peak resident memory until the mark goes there.
double millisecondsToMark(const std::vector<std::string>& args, const std::vector<std::string>& env,
                          const std::filesystem::path& mark, long* peakKilobytes = nullptr);

// A /proc/PID/status field in kilobytes (VmHWM, VmRSS), 0 when there is none.
long statusKilobytes(int pid, const std::string& field);

// The main of a start-up benchmark: serves its own launches, checks its arguments (KEYLOOM
// BARE_QT), runs `measure` and gives 1 when it misses a bound or fails, naming `name`.
int runStartupBenchmark(int argc, char** argv, const char* name,
                        bool (*measure)(const std::string& keyloom, const std::string& bareQt));

struct Figures {
    double min = 0;
    double median = 0;
};
Figures figuresOf(std::vector<double> values);

}  // namespace keyloom::bench
