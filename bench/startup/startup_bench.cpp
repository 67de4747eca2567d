// Start-up benchmark: the time from starting Keyloom to the launch it performs for /OPEN: of
// the last slot, for catalogues of 10, 1,000 and 10,000 slots, beside a bare Qt Widgets
// program that creates its windows and exits, measured in the same run.
//
//   startup_bench KEYLOOM BARE_QT     (on an X display)

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/startup/mark.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using keyloom::bench::monotonicNs;

constexpr int kRuns = 9;

long long readMark(const fs::path& path) {
    std::ifstream in(path);
    long long ns = 0;
    in >> ns;
    return ns;
}

// Milliseconds from the start of the process until the mark file is written; ends the run
// when no mark comes or the process does not end.
double timeToMark(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const fs::path& mark, bool terminate) {
    fs::remove(mark);
    const long long start = monotonicNs();
    keyloom::testing::Process process(args, env);
    const bool marked = keyloom::testing::eventually(
        [&] {
            std::error_code error;
            return fs::file_size(mark, error) > 0 && !error;
        },
        std::chrono::seconds(30));
    if (!marked) {
        throw std::runtime_error(args[0] + " wrote no mark within 30 s");
    }
    const long long end = readMark(mark);
    if (terminate) {
        process.signal(SIGTERM);
    }
    if (!process.waitFor(std::chrono::seconds(10))) {
        throw std::runtime_error(args[0] + " did not end within 10 s");
    }
    return static_cast<double>(end - start) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void writeCatalogue(const fs::path& folder, int slots, const std::string& self,
                    const fs::path& mark) {
    fs::create_directories(folder);
    std::ofstream ini(folder / "macros.ini");
    ini << "[Main]\nEntries=" << slots << "\nFirstRun=0\n";
    for (int n = 1; n < slots; ++n) {
        ini << "[Macro" << n << "]\nName=Macro number " << n << "\nType=4\nHotKey=0\n"
            << "FileName=Macro number " << n << ".key\nTrigger=\n";
    }
    ini << "[Macro" << slots << "]\nName=Last\nType=1\nHotKey=0\nFileName=" << self << "~~--mark '"
        << mark.string() << "'~~\n";
}

// Prints the figures for the two programs.
void measure(const std::string& keyloom, const std::string& bareQt) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    const keyloom::testing::TempDir work;
    const fs::path mark = work.path() / "mark";

    std::vector<double> bare;
    for (int i = 0; i < kRuns; ++i) {
        bare.push_back(timeToMark({bareQt, mark.string()}, {}, mark, false));
    }
    const double bareMs = median(bare);
    std::printf("bare Qt Widgets start (11 windows): %.1f ms\n", bareMs);
    for (const int slots : {10, 1000, 10000}) {
        const fs::path config = work.path() / ("config-" + std::to_string(slots));
        writeCatalogue(config / "keyloom", slots, self, mark);
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            times.push_back(timeToMark({keyloom, "/OPEN:Last"},
                                       {"XDG_CONFIG_HOME=" + config.string()}, mark, true));
        }
        const double ms = median(times);
        std::printf("keyloom /OPEN: of slot %5d: %7.1f ms  = %.2f x bare Qt\n", slots, ms,
                    ms / bareMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--mark") {
        return keyloom::bench::writeMark(argv[2]);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KEYLOOM BARE_QT\n", argv[0]);
        return 2;
    }
    try {
        measure(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
