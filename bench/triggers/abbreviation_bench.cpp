// Abbreviations: what a typed key costs the matcher with 1,000 abbreviations, against a plain
// scan over all of them for every key (the same completions, or the benchmark fails); the
// CPU the running program takes with 1,000 abbreviations watched while nobody types, against
// the program with none; and in one running program, the time from the release of the last key
// of an abbreviation, typed with XTest into a client window as the user would, to the first
// BackSpace that erases it at the window, against the time from the release of a hotkey's last
// key to the first key its macro types (both macros type the same text), in turns A B A B.
//
// Bounds: the matcher at most 0.25x the scan and 3 us a key; idle CPU at most 20 ms above the
// program with none; the abbreviation's median at most 2 ms above the hotkey's and its p95 at
// most 4 ms above (both wait asleep until the desktop tells of the release, the abbreviation's
// characters having come through the typing watch first). Exits 1 when a bound is missed or a
// press erased or typed a wrong text.
//   abbreviation_bench KEYLOOM

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/sample_stats.h"
#include "common/summary_row.h"
#include "core/triggers/abbreviation_matcher.h"
#include "key_latency_client.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Completed = AbbreviationMatcher::Completed;

constexpr int kAbbreviations = 1000;
constexpr int kTypedKeys = 400'000;
constexpr int kPairs = 7;
constexpr double kMostMicrosecondsPerKey = 3.0;
constexpr double kMostRatioToScan = 0.25;
constexpr int kIdleSeconds = 5;
constexpr long kMostExtraIdleTicks = 2;  // clock ticks (1/100 s) beside the program without any

std::vector<AbbreviationMatcher::Abbreviation> abbreviations() {
    std::mt19937 random(21);
    std::vector<AbbreviationMatcher::Abbreviation> all;
    for (int i = 0; i < kAbbreviations; ++i) {
        std::u32string text = i % 2 == 0 ? U";" : U"@";
        const int length = 2 + static_cast<int>(random() % 6);
        for (int c = 0; c < length; ++c) {
            text += static_cast<char32_t>(U'a' + random() % 26);
        }
        all.push_back({text, i + 1});
    }
    return all;
}

// Prose with an abbreviation now and then: mostly keys that complete nothing.
std::u32string typedText(const std::vector<AbbreviationMatcher::Abbreviation>& all) {
    std::mt19937 random(7);
    std::u32string text;
    while (text.size() < kTypedKeys) {
        if (random() % 40 == 0) {
            text += all[random() % all.size()].text;
        } else {
            text += random() % 6 == 0 ? U' ' : static_cast<char32_t>(U'a' + random() % 26);
        }
    }
    return text;
}

// The plain way: every abbreviation compared with the end of what was typed, for every key.
class PlainScan {
public:
    explicit PlainScan(std::vector<AbbreviationMatcher::Abbreviation> all) : m_all(std::move(all)) {
        for (const auto& a : m_all) {
            m_longest = std::max(m_longest, a.text.size());
        }
    }
    std::optional<Completed> type(char32_t c) {
        m_tail += c;
        if (m_tail.size() > m_longest) {
            m_tail.erase(0, m_tail.size() - m_longest);
        }
        std::optional<Completed> found;
        for (const auto& a : m_all) {
            if (m_tail.ends_with(a.text) && (!found || a.text.size() > found->characters)) {
                found = Completed{a.slot, a.text.size()};
            }
        }
        if (found) {
            m_tail.clear();
        }
        return found;
    }

private:
    std::vector<AbbreviationMatcher::Abbreviation> m_all;
    std::size_t m_longest = 0;
    std::u32string m_tail;
};

template <typename Matcher>
double microsecondsPerKey(Matcher& matcher, const std::u32string& text,
                          std::vector<Completed>& found) {
    found.clear();
    const auto start = Clock::now();
    for (const char32_t c : text) {
        if (const auto completed = matcher.type(c)) {
            found.push_back(*completed);
        }
    }
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    return took.count() / static_cast<double>(text.size());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool benchTypedKeys() {
    const auto all = abbreviations();
    const std::u32string text = typedText(all);
    std::vector<double> ours;
    std::vector<double> scans;
    std::vector<Completed> ourFound;
    std::vector<Completed> scanFound;
    for (int pair = 0; pair < kPairs; ++pair) {
        AbbreviationMatcher matcher;
        matcher.setAbbreviations(all);
        ours.push_back(microsecondsPerKey(matcher, text, ourFound));
        PlainScan scan(all);
        scans.push_back(microsecondsPerKey(scan, text, scanFound));
        if (ourFound != scanFound || ourFound.empty()) {
            std::printf("the matcher found %zu completions, the scan %zu: not the same\n",
                        ourFound.size(), scanFound.size());
            return false;
        }
    }
    const double ourMin = *std::min_element(ours.begin(), ours.end());
    const double scanMin = *std::min_element(scans.begin(), scans.end());
    std::printf("per typed key, %d abbreviations, %zu keys, %zu completions, %d pairs:\n",
                kAbbreviations, text.size(), ourFound.size(), kPairs);
    std::printf("  matcher: min %.3f us, median %.3f us\n", ourMin, median(ours));
    std::printf("  scan:    min %.3f us, median %.3f us\n", scanMin, median(scans));
    const double ratio = median(ours) / median(scans);
    const bool fast = median(ours) <= kMostMicrosecondsPerKey;
    const bool beatsScan = ratio <= kMostRatioToScan;
    printSummaryRow("typed key, 1000 abbreviations (median)", figure(median(ours), "us", 3),
                    figure(median(scans), "us (scan)", 3), times(ratio),
                    "<= " + times(kMostRatioToScan) + ", <= 3 us", fast && beatsScan);
    return fast && beatsScan;
}

long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    std::size_t at = text.rfind(')');
    if (at == std::string::npos) {
        return -1;
    }
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
        if (text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : -1;
}

// The program idle in the tray with `count` abbreviations: its CPU ticks over kIdleSeconds,
// once it has settled after its start.
long idleTicks(const std::string& keyloom, int count) {
    testing::TempDir config;
    std::filesystem::create_directories(config.file("keyloom"));
    std::ofstream catalogue(config.file("keyloom/macros.ini"));
    catalogue << "[Main]\nEntries=" << count << "\nFirstRun=0\n";
    for (int i = 1; i <= count; ++i) {
        catalogue << "[Macro" << i << "]\nName=Launch" << i << "\nType=1\nFileName=true~~~~\n"
                  << "Abbreviation=;a" << i << "\n";
    }
    catalogue.close();
    testing::Process program({keyloom}, {"XDG_CONFIG_HOME=" + config.path().string()},
                             config.file("output"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long before = cpuTicks(program.pid());
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    const long after = cpuTicks(program.pid());
    return before < 0 || after < 0 ? -1 : after - before;
}

bool benchIdle(const std::string& keyloom) {
    std::vector<long> ours;
    std::vector<long> bare;
    for (int pair = 0; pair < 5; ++pair) {
        ours.push_back(idleTicks(keyloom, kAbbreviations));
        bare.push_back(idleTicks(keyloom, 0));
        if (ours.back() < 0 || bare.back() < 0) {
            std::printf("the program did not run\n");
            return false;
        }
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bare.begin(), bare.end());
    std::printf(
        "idle CPU over %d s (ticks of 10 ms), 5 pairs: %d abbreviations min %ld median "
        "%ld; none min %ld median %ld\n",
        kIdleSeconds, kAbbreviations, ours.front(), ours[2], bare.front(), bare[2]);
    const bool held = ours[2] <= bare[2] + kMostExtraIdleTicks;
    printSummaryRow("idle CPU, 1000 abbreviations watched (median)",
                    figure(ours[2] * 10.0, "ms", 0), figure(bare[2] * 10.0, "ms (none)", 0),
                    "+" + figure((ours[2] - bare[2]) * 10.0, "ms", 0), "<= +20 ms in 5 s", held);
    return held;
}

constexpr int kLatencyPairs = 40;
constexpr double kMostMedianAboveHotKeyMs = 2.0;
constexpr double kMostP95AboveHotKeyMs = 4.0;
const std::string kExpandedText = "okay";
// Ctrl+Shift+F5 as the catalogue stores it: 0x4000 Ctrl + 0x2000 Shift + virtual key 0x74.
constexpr int kHotKeyValue = 0x4000 | 0x2000 | 0x74;

// The two presses the latency compares, made on the benchmark's client window.
class LatencyTurns {
public:
    explicit LatencyTurns(KeyLatencyClient& client)
        : m_client(client),
          m_ctrl(client.keycode(XK_Control_L)),
          m_shift(client.keycode(XK_Shift_L)),
          m_f5(client.keycode(XK_F5)),
          m_abbreviation{client.keycode(XK_semicolon), client.keycode(XK_s), client.keycode(XK_i),
                         client.keycode(XK_g)} {}

    // Ctrl+Shift+F5 pressed and let go, the modifiers first: the macro's text.
    KeyLatencyClient::Typed hotKey(std::chrono::milliseconds timeout) {
        m_client.press({m_ctrl, m_shift, m_f5}, {m_ctrl, m_shift, m_f5});
        return m_client.readTyped(m_f5, kExpandedText.size(), timeout);
    }
    // ";sig" typed key by key: a BackSpace for each of its characters, then the macro's text.
    KeyLatencyClient::Typed abbreviation(std::chrono::milliseconds timeout) {
        for (const KeyCode keycode : m_abbreviation) {
            m_client.press({keycode}, {keycode});
        }
        return m_client.readTyped(m_abbreviation.back(), erasedAndTyped().size(), timeout);
    }
    static std::string erasedAndTyped() { return "\b\b\b\b" + kExpandedText; }

private:
    KeyLatencyClient& m_client;
    KeyCode m_ctrl;
    KeyCode m_shift;
    KeyCode m_f5;
    std::vector<KeyCode> m_abbreviation;
};

std::string printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        shown += c == '\b' ? std::string("<BS>") : std::string(1, c);
    }
    return shown;
}

bool benchLatency(const std::string& keyloom) {
    testing::TempDir config;
    std::filesystem::create_directories(config.file("keyloom"));
    config.write("keyloom/macros.ini",
                 "[Main]\nEntries=2\nFirstRun=0\nShow Hints=0\nSearchInterval=0\n\n"
                 "[Macro1]\nName=hotkey\nType=4\nHotKey=" +
                     std::to_string(kHotKeyValue) +
                     "\nFileName=hotkey.key\n\n"
                     "[Macro2]\nName=abbreviation\nType=4\nHotKey=0\nFileName=sig.key\n"
                     "Abbreviation=;sig\n");
    config.write("keyloom/hotkey.key", kExpandedText);
    config.write("keyloom/sig.key", kExpandedText);
    testing::Process program({keyloom}, {"XDG_CONFIG_HOME=" + config.path().string()},
                             config.file("output"));

    using namespace std::chrono_literals;
    KeyLatencyClient client;
    LatencyTurns turns(client);
    // Ready once both have typed; the program may show a window as it starts, which takes the
    // focus.
    const auto readyBy = Clock::now() + 15s;
    for (client.takeFocus();
         turns.hotKey(500ms).text.empty() || turns.abbreviation(500ms).text.empty();
         client.takeFocus()) {
        if (Clock::now() > readyBy || !program.running()) {
            std::printf("the program typed nothing for its hotkey or abbreviation within 15 s\n");
            return false;
        }
    }

    std::vector<double> abbreviationMs;
    std::vector<double> hotKeyMs;
    int wrong = 0;
    const auto note = [&](const char* what, const KeyLatencyClient::Typed& typed,
                          const std::string& expected, std::vector<double>& into) {
        if (typed.text != expected || !typed.latencyMs) {
            ++wrong;
            std::printf("  %s: typed \"%s\" instead of \"%s\"\n", what,
                        printable(typed.text).c_str(), printable(expected).c_str());
            return;
        }
        into.push_back(*typed.latencyMs);
    };
    for (int pair = 0; pair < kLatencyPairs; ++pair) {
        note("abbreviation", turns.abbreviation(2s), LatencyTurns::erasedAndTyped(),
             abbreviationMs);
        std::this_thread::sleep_for(10ms);
        note("hotkey", turns.hotKey(2s), kExpandedText, hotKeyMs);
        std::this_thread::sleep_for(10ms);
    }
    if (abbreviationMs.empty() || hotKeyMs.empty()) {
        std::printf("no abbreviation or no hotkey typed its text\n");
        return false;
    }
    const SampleStats a = sampleStats(abbreviationMs);
    const SampleStats h = sampleStats(hotKeyMs);
    const double medianBound = h.median + kMostMedianAboveHotKeyMs;
    const double p95Bound = h.p95 + kMostP95AboveHotKeyMs;
    const bool held = a.median <= medianBound && a.p95 <= p95Bound;
    std::printf(
        "last key let go -> first key at a client window, ms; %d pairs A B A B in one program:\n"
        "  %-32s %8s %8s %8s\n",
        kLatencyPairs, "", "min", "median", "p95");
    std::printf("  %-32s %8.3f %8.3f %8.3f\n", "abbreviation ;sig -> BackSpace", a.min, a.median,
                a.p95);
    std::printf("  %-32s %8.3f %8.3f %8.3f\n", "hotkey Ctrl+Shift+F5 -> text", h.min, h.median,
                h.p95);
    std::printf("  bound: median <= %.3f, p95 <= %.3f (the hotkey's + 2 ms, + 4 ms); wrong %d\n",
                medianBound, p95Bound, wrong);
    printSummaryRow("last key let go to first erasing BackSpace (median, p95)",
                    figure(a.median, "ms", 3) + ", " + figure(a.p95, "ms", 3),
                    "hotkey " + figure(h.median, "ms", 3) + ", " + figure(h.p95, "ms", 3),
                    times(a.median / h.median) + ", " + times(a.p95 / h.p95),
                    "<= hotkey + 2 ms, + 4 ms; every text right", held && wrong == 0);
    return held && wrong == 0;
}

}  // namespace
}  // namespace keyloom::bench

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s KEYLOOM\n", argv[0]);
        return 2;
    }
    const bool keys = keyloom::bench::benchTypedKeys();
    const bool idle = keyloom::bench::benchIdle(argv[1]);
    bool latency = false;
    try {
        latency = keyloom::bench::benchLatency(argv[1]);
    } catch (const std::exception& error) {
        std::printf("abbreviation latency: %s\n", error.what());
    }
    return keys && idle && latency ? 0 : 1;
}
