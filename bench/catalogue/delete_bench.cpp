// Deletion benchmark: deleting slot 1 (every later slot moves down) of catalogues of 1,000 and
// 10,000 slots, beside one plain rewrite of the same catalogue (one key changed) measured in the
// same run. Both are one locked write: the deletion should cost about as much as the rewrite.
// Fails (exit 1) when the deletion takes more than 3 times the rewrite at 10,000 slots.
//
//   build/bench/catalogue/delete_bench [slots]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/summary_row.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/delete_macro.h"
#include "support/big_catalogue.h"
#include "support/temp_dir.h"

namespace {

using namespace keyloom;

constexpr int kRounds = 5;
constexpr double kMostRatio = 3.0;
constexpr int kCheckedSlots = 10000;

// The best of kRounds runs of `step`, each after `prepare`, in seconds.
double bestOf(const std::function<void()>& prepare, const std::function<void()>& step) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        const auto began = std::chrono::steady_clock::now();
        step();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<int> sizes{1000, kCheckedSlots};
    if (argc > 1) {
        sizes.assign({std::atoi(argv[1])});
    }
    std::printf("delete slot 1 beside one rewrite of the catalogue (best of %d)\n", kRounds);
    std::printf("%8s  %12s  %12s  %8s\n", "slots", "rewrite ms", "delete ms", "ratio");
    bool withinBound = true;
    for (const int slots : sizes) {
        testing::TempDir dir;
        const std::string text = testing::catalogueWithSlots(slots);
        Catalogue catalogue(dir.file("macros.ini"));
        const auto fresh = [&] {
            dir.write("macros.ini", text);
            catalogue.current();  // parsed as the program has it before the user acts
        };
        int round = 0;
        const double rewrite =
            bestOf(fresh, [&] { catalogue.writeInteger("Main", "Round", ++round); });
        const double deletion = bestOf(fresh, [&] {
            DeleteMacro(catalogue, dir.path().string(), macroInSlot(*catalogue.current(), 1));
        });
        if (catalogue.readString("Macro1", "Name") != "Macro number 2" ||
            catalogue.readInteger("Main", "Entries", 0) != slots - 1) {
            std::fprintf(stderr, "the deletion did not renumber the slots\n");
            return 1;
        }
        const double ratio = deletion / rewrite;
        std::printf("%8d  %12.2f  %12.2f  %8.2f\n", slots, rewrite * 1e3, deletion * 1e3, ratio);
        bench::printSummaryRow("delete slot 1 of " + std::to_string(slots) + " (best of " +
                                   std::to_string(kRounds) + ")",
                               bench::figure(deletion * 1e3, "ms"),
                               "one rewrite " + bench::figure(rewrite * 1e3, "ms"),
                               bench::times(ratio),
                               slots == kCheckedSlots ? "<= " + bench::times(kMostRatio) : "",
                               slots != kCheckedSlots || ratio <= kMostRatio);
        if (slots == kCheckedSlots && ratio > kMostRatio) {
            withinBound = false;
        }
    }
    if (!withinBound) {
        std::fprintf(stderr, "deleting took more than %.0f times the rewrite at %d slots\n",
                     kMostRatio, kCheckedSlots);
        return 1;
    }
    return 0;
}
