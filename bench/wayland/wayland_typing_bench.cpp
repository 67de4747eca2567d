// Typing speed on a headless sway: our virtual keyboard against wtype (the same protocol),
// interleaved A B A B, each typing the same mixed text (letters, digits, punctuation, accented
// letters, symbols of no US key) into a fresh foot, timed until the terminal holds all of it.
// Prints chars/s for both (minimum and median of the rounds) and the ratio; fails when any of
// our runs typed a wrong character or ours is slower than the bound.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/sample_stats.h"
#include "common/summary_row.h"
#include "core/text/text.h"
#include "platform/wayland/wayland_desktop.h"
#include "support/printable.h"
#include "support/real_time_host.h"
#include "support/temp_dir.h"
#include "support/type_text.h"
#include "wayland/sway_session.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace keyloom;

namespace {

constexpr int kPairs = 5;
// Ours must type at least this fraction of wtype's rate (median against median).
constexpr double kBound = 0.8;

const std::u32string kLine =
    U"Hello, W\u00f6rld! The quick brown fox jumps over the lazy dog 0123456789 "
    U"#$%&()*+,-./:;<=>?@[]_{|}~ caf\u00e9 \u00fcber 5\u20ac \u2713 \u2192 ";

}  // namespace

int main() {
    std::string skip;
    auto sway = testing::SwaySession::start(&skip);
    if (!sway) {
        std::printf("skipped: %s\n", skip.c_str());
        return 0;
    }
    std::u32string text;
    for (int i = 0; i < 4; ++i) {
        text += kLine;
    }
    const std::string expected = text::toUtf8(text);
    testing::RealTimeHost host;  // outlives the desktop, whose timers it holds
    std::string error;
    auto wayland = wayland::WaylandDesktop::connect(&error);
    if (!wayland) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    host.setDispatcher([&] { wayland->dispatchPendingEvents(); });
    auto& desktop = wayland->desktop(host);
    testing::TempDir dir;
    std::vector<double> ours;
    std::vector<double> peer;
    int wrong = 0;
    const auto timeRun = [&](const std::string& name, const auto& type) {
        auto sink = sway->openSink(name, dir.file(name));
        sway->focus(name);
        const auto start = Clock::now();
        type();
        const bool complete =
            testing::eventually([&] { return dir.read(name).size() >= expected.size(); }, 60s);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string typed = dir.read(name);
        const bool exact = complete && typed == expected;
        if (!exact) {
            const auto at = std::mismatch(typed.begin(), typed.end(), expected.begin()).first;
            std::printf("%s: %zu of %zu bytes, the first wrong at %td: %s\n", name.c_str(),
                        typed.size(), expected.size(), at - typed.begin(),
                        testing::printable(std::string(at, typed.end()).substr(0, 40)).c_str());
        }
        return std::pair{text.size() / seconds, exact};
    };
    for (int pair = 0; pair < kPairs; ++pair) {
        const auto [rate, exact] = timeRun("ours" + std::to_string(pair), [&] {
            testing::typeText(desktop.keyboard, desktop.injector, host, text);
            desktop.injector.typingFinished();
        });
        ours.push_back(rate);
        wrong += exact ? 0 : 1;
        std::vector<std::string> command = {"env"};
        for (const auto& variable : sway->clientEnvironment()) {
            command.push_back(variable);
        }
        command.insert(command.end(), {"wtype", expected});
        const auto [peerRate, peerExact] =
            timeRun("wtype" + std::to_string(pair), [&] { testing::runProgram(command, 60s); });
        peer.push_back(peerRate);
        if (!peerExact) {
            std::printf("wtype typed something else in round %d\n", pair + 1);
        }
    }
    const auto a = bench::sampleStats(ours);
    const auto b = bench::sampleStats(peer);
    const double ratio = a.median / b.median;
    std::printf("typing on sway, %zu characters, %d rounds each, interleaved\n", text.size(),
                kPairs);
    std::printf("ours:  min %.0f chars/s, median %.0f chars/s, wrong runs %d\n", a.min, a.median,
                wrong);
    std::printf("wtype: min %.0f chars/s, median %.0f chars/s\n", b.min, b.median);
    std::printf("ratio ours/wtype (median): %.2f, bound >= %.2f\n", ratio, kBound);
    bench::printSummaryRow(
        "typing into foot on sway, chars/s (median), wrong runs " + std::to_string(wrong),
        bench::figure(a.median, "chars/s", 0), "wtype " + bench::figure(b.median, "chars/s", 0),
        bench::times(ratio), ">= " + bench::times(kBound) + ", 0 wrong",
        wrong == 0 && ratio >= kBound);
    return wrong == 0 && ratio >= kBound ? 0 : 1;
}
