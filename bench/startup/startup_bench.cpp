// Start-up benchmark: the time from starting `keyloom /OPEN:Last /CLOSE` to the launch it
// performs for the last slot, for catalogues of 10, 1,000, 10,000 and 100,000 slots, beside a
// bare Qt Widgets program that creates its windows and exits. The two run in turn (bare,
// Keyloom, bare, Keyloom, ...), so a busy moment of the machine falls on both.
//
// Bounds (median against median): at most 2x the bare program at 10,000 slots, at most 5x at
// 100,000. Exits 1 when one is missed, when a run launched nothing or did not end by itself,
// or when a start wrote the catalogue (none of its slots has a window to forget).
//
//   startup_bench KEYLOOM BARE_QT     (on an X display)

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/summary_row.h"
#include "bench/startup/launch_timing.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace keyloom::bench;

constexpr int kPairs = 7;

struct Size {
    int slots;
    double bound;  // most Keyloom may take, in multiples of the bare program; 0: none
};
constexpr Size kSizes[] = {{10, 0}, {1000, 0}, {10000, 2.0}, {100000, 5.0}};

// What tells a written file from an untouched one.
struct FileStamp {
    ino_t inode = 0;
    timespec modified{};
    off_t size = 0;
    bool operator==(const FileStamp& o) const {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && size == o.size;
    }
};

FileStamp stampOf(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        throw std::runtime_error("the catalogue " + file.string() + " is gone");
    }
    return {status.st_ino, status.st_mtim, status.st_size};
}

std::string boundText(double bound, bool missed) {
    if (bound == 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s<= %.0fx", missed ? "MISSED " : "", bound);
    return text;
}

// Prints the figures; false when a bound is missed.
bool measure(const std::string& keyloom, const std::string& bareQt) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    const keyloom::testing::TempDir work;
    const fs::path mark = work.path() / "mark";
    bool withinBounds = true;
    struct Row {
        std::string measure, ours, peer, ratio, bound;
        bool held;
    };
    std::vector<Row> rows;

    std::printf("start to launch, %d pairs run in turn (bare Qt Widgets: 11 windows)\n", kPairs);
    std::printf("%8s  %9s %9s  %9s %9s  %8s %8s  %s\n", "slots", "bare min", "bare med", "ours min",
                "ours med", "min x", "med x", "bound");
    for (const Size size : kSizes) {
        const fs::path config = work.path() / ("config-" + std::to_string(size.slots));
        writeLaunchCatalogue(config / "keyloom", size.slots, false, self, mark);
        const fs::path catalogue = config / "keyloom" / "macros.ini";
        const FileStamp written = stampOf(catalogue);
        std::vector<double> bare;
        std::vector<double> ours;
        for (int i = 0; i < kPairs; ++i) {
            bare.push_back(millisecondsToMark({bareQt, mark.string()}, {}, mark));
            ours.push_back(millisecondsToMark({keyloom, "/OPEN:Last", "/CLOSE"},
                                              {"XDG_CONFIG_HOME=" + config.string()}, mark));
            if (!(stampOf(catalogue) == written)) {
                throw std::runtime_error("a start with " + std::to_string(size.slots) +
                                         " slots wrote the catalogue");
            }
        }
        const Figures b = figuresOf(bare);
        const Figures o = figuresOf(ours);
        const double ratio = o.median / b.median;
        const bool missed = size.bound > 0 && ratio > size.bound;
        withinBounds = withinBounds && !missed;
        std::printf("%8d  %9.1f %9.1f  %9.1f %9.1f  %8.2f %8.2f  %s\n", size.slots, b.min, b.median,
                    o.min, o.median, o.min / b.min, ratio, boundText(size.bound, missed).c_str());
        if (size.bound > 0) {
            rows.push_back(
                {"/OPEN: to the launch, " + std::to_string(size.slots) + " slots (median)",
                 figure(o.median, "ms", 1), figure(b.median, "ms", 1), times(ratio),
                 boundText(size.bound, false), !missed});
        }
    }
    for (const Row& row : rows) {
        printSummaryRow(row.measure, row.ours, row.peer, row.ratio, row.bound, row.held);
    }
    return withinBounds;
}

}  // namespace

int main(int argc, char** argv) {
    return keyloom::bench::runStartupBenchmark(argc, argv, "startup_bench", measure);
}
