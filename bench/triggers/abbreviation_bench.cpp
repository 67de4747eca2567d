// Abbreviations: what a typed key costs the matcher with 1,000 abbreviations, against a plain
// scan over all of them for every key (the same completions, or the benchmark fails), and the
// CPU the running program takes with 1,000 abbreviations watched while nobody types, against
// the program with none.
//   abbreviation_bench KEYLOOM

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

#include "common/summary_row.h"
#include "core/triggers/abbreviation_matcher.h"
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

}  // namespace
}  // namespace keyloom::bench

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s KEYLOOM\n", argv[0]);
        return 2;
    }
    const bool keys = keyloom::bench::benchTypedKeys();
    const bool idle = keyloom::bench::benchIdle(argv[1]);
    return keys && idle ? 0 : 1;
}
