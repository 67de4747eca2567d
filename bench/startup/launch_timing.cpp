/*
 * Times a program from its start until a macro it runs launches the benchmark binary again, which
 * writes the clock to a mark file. The catalogue written here plants that launch in its last slot,
 * and the timing function starts the program, polls for the mark and subtracts its own start time.
 * Both readings come from the system-wide monotonic clock, so they compare across processes.
 */
#include "bench/startup/launch_timing.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "bench/startup/mark.h"
#include "support/process.h"

namespace keyloom::bench {

namespace fs = std::filesystem;

bool servedMark(int argc, char** argv, int* exitCode) {
    if (argc != 3 || std::string(argv[1]) != "--mark") {
        return false;
    }
    *exitCode = writeMark(argv[2]);
    return true;
}

void writeLaunchCatalogue(const fs::path& folder, int slots, bool triggers, const std::string& self,
                          const fs::path& mark, const fs::path& triggeredMark) {
    fs::create_directories(folder);
    std::ofstream ini(folder / "macros.ini");
    ini << "[Main]\nEntries=" << slots << "\nFirstRun=0\n";
    const auto launch = [&](const fs::path& file) {
        return "Type=1\nHotKey=0\nFileName=" + self + "~~--mark '" + file.string() + "'~~\n";
    };
    for (int n = 1; n < slots; ++n) {
        ini << "[Macro" << n << "]\nName=Macro number " << n << '\n';
        // With 10 slots this is slot 5; the last slot is written after the loop and never gets a
        // trigger.
        if (triggers && n == slots / 2) {
            ini << launch(triggeredMark) << "Trigger=" << kBenchTriggerTitle << '\n';
            continue;
        }
        ini << "Type=4\nHotKey=0\nFileName=Macro number " << n << ".key\nTrigger=";
        if (triggers) {
            ini << "Trigger title " << n;
        }
        ini << '\n';
    }
    ini << "[Macro" << slots << "]\nName=Last\n" << launch(mark);
}

// Reads the first word of each line and skips the rest until one equals the field's name with its
// colon. A process that is gone yields no lines and so 0.
long statusKilobytes(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

double millisecondsToMark(const std::vector<std::string>& args, const std::vector<std::string>& env,
                          const fs::path& mark, long* peakKilobytes) {
    // Runs share one mark path, and a mark left by the previous run would end the wait at once.
    fs::remove(mark);
    // Taken before the process is created, so the cost of creating it counts.
    const long long start = monotonicNs();
    testing::Process process(args, env);
    const bool marked = testing::eventually(
        [&] {
            // On failure file_size returns the largest value, which is above 0, so the error must
            // be checked too. An empty file means the writer has opened it but not yet written.
            std::error_code error;
            return fs::file_size(mark, error) > 0 && !error;
        },
        std::chrono::seconds(60));
    if (!marked) {
        throw std::runtime_error(args[0] + " launched nothing within 60 s");
    }
    // Read before waiting for the end, because the memory fields vanish when the process exits.
    if (peakKilobytes != nullptr) {
        *peakKilobytes = statusKilobytes(process.pid(), "VmHWM");
    }
    long long end = 0;
    std::ifstream(mark) >> end;
    const auto status = process.waitFor(std::chrono::seconds(10));
    if (!status) {
        throw std::runtime_error(args[0] + " did not end within 10 s of the launch");
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw std::runtime_error(args[0] + " ended with status " + std::to_string(*status));
    }
    return static_cast<double>(end - start) / 1e6;
}

// Needs at least one value. An even count takes the upper middle: index 3 of 6.
Figures figuresOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

int runStartupBenchmark(int argc, char** argv, const char* name,
                        bool (*measure)(const std::string& keyloom, const std::string& bareQt)) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int exitCode = 0;
    // Must precede the argument check: `--mark FILE` also makes argc 3 and would pass as the two
    // programs to measure.
    if (servedMark(argc, argv, &exitCode)) {
        return exitCode;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KEYLOOM BARE_QT\n", argv[0]);
        return 2;
    }
    try {
        if (!measure(argv[1], argv[2])) {
            std::fprintf(stderr, "%s: a bound was missed\n", name);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
    return 0;
}

}  // namespace keyloom::bench
