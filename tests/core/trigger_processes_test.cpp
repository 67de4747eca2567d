// Two real copies of the program scan one catalogue: no window runs a macro in both, and a
// copy that starts while another runs leaves the seen-window lists alone. A copy that hangs
// while it starts holds up the next one only for a while.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/settings.h"
#include "core/triggers/found_handles.h"
#include "core/triggers/instance_lock.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using namespace catalogue_keys;
using namespace std::chrono_literals;

// The scanners share nothing with the test but files in one temporary folder: the catalogue, the
// window list, the log and the stop file.
class TriggerProcesses : public ::testing::Test {
protected:
    TriggerProcesses() : catalogue(dir.file("macros.ini")) {}

    // Every scanner gets the same four paths, so all copies see the same windows and write to the
    // same log.
    std::unique_ptr<testing::Process> startScanner() {
        return std::make_unique<testing::Process>(
            std::vector<std::string>{TRIGGER_SCANNER, dir.file("macros.ini"), dir.file("windows"),
                                     dir.file("log"), dir.file("stop")});
    }
    // Stops every scanner and waits for it: each must end cleanly.
    void stopAll(std::vector<std::unique_ptr<testing::Process>>& scanners) {
        // The stop file is common to all scanners, so it is not limited to those in the list. It
        // is removed only after the waits, so that a scanner started later does not find it.
        dir.write("stop", "");
        for (auto& scanner : scanners) {
            const auto status = scanner->waitFor(10s);
            ASSERT_TRUE(status.has_value());
            EXPECT_EQ(*status, 0);
        }
        std::filesystem::remove(dir.file("stop"));
    }
    // Lines of the log, counted.
    std::map<std::string, int> logCounts() {
        std::map<std::string, int> counts;
        std::istringstream lines(dir.read("log"));
        for (std::string line; std::getline(lines, line);) {
            ++counts[line];
        }
        return counts;
    }
    // Written under another name and then renamed into place, so a scanner reading at that moment
    // gets the old list or the new one, not half of one.
    void writeWindows(const std::string& text) {
        dir.write("windows.new", text);
        std::filesystem::rename(dir.file("windows.new"), dir.file("windows"));
    }

    testing::TempDir dir;
    Catalogue catalogue;
};

TEST_F(TriggerProcesses, TwoCopiesNeverBothRunAMacroForOneWindow) {
    constexpr int kSlots = 12;
    constexpr int kRounds = 25;
    catalogue.edit([](ProfileDocument& doc) {
        writeSetting(doc, settings::kEntries, kSlots);
        for (int n = 1; n <= kSlots; ++n) {
            doc.writeString(macroSection(n), kName, "m" + std::to_string(n));
            doc.writeInteger(macroSection(n), kType, 1);
            doc.writeString(macroSection(n), kFileName, "m" + std::to_string(n) + "~~~~");
            doc.writeString(macroSection(n), kTrigger, "T" + std::to_string(n));
        }
    });
    writeWindows("");
    std::vector<std::unique_ptr<testing::Process>> scanners;
    scanners.push_back(startScanner());
    scanners.push_back(startScanner());
    // Every round closes each slot's window and opens a new one, then waits until some copy
    // has recorded all of them.
    for (int round = 0; round < kRounds; ++round) {
        std::string text;
        std::vector<platform::WindowId> ids;
        for (int n = 1; n <= kSlots; ++n) {
            ids.push_back(0x1000000 + round * 100 + n);
            text += std::to_string(ids.back()) + " T" + std::to_string(n) + "\n";
        }
        writeWindows(text);
        ASSERT_TRUE(testing::eventually(
            [&] {
                for (int n = 1; n <= kSlots; ++n) {
                    const auto found = catalogue.readString(macroSection(n), kFoundHandle);
                    if (!foundHandlesContain(found, ids[n - 1])) {
                        return false;
                    }
                }
                return true;
            },
            10s))
            << "round " << round;
    }
    stopAll(scanners);
    const auto counts = logCounts();
    EXPECT_EQ(counts.at("alone") + counts.at("joined"), 2);
    for (int n = 1; n <= kSlots; ++n) {
        EXPECT_EQ(counts.at("m" + std::to_string(n)), kRounds) << "slot " << n;
    }
}

TEST_F(TriggerProcesses, OnlyACopyThatStartsAloneEmptiesTheSeenLists) {
    writeSetting(catalogue, settings::kEntries, 1);
    catalogue.writeString("Macro1", kFoundHandle, "5");
    writeWindows("");
    std::vector<std::unique_ptr<testing::Process>> first;
    first.push_back(startScanner());
    ASSERT_TRUE(testing::eventually([&] { return logCounts()["alone"] == 1; }, 10s));
    EXPECT_EQ(catalogue.readString("Macro1", kFoundHandle), "");

    catalogue.writeString("Macro1", kFoundHandle, "7");
    std::vector<std::unique_ptr<testing::Process>> second;
    second.push_back(startScanner());
    ASSERT_TRUE(testing::eventually([&] { return logCounts()["joined"] == 1; }, 10s));
    stopAll(second);
    EXPECT_EQ(catalogue.readString("Macro1", kFoundHandle), "7");
    stopAll(first);

    std::vector<std::unique_ptr<testing::Process>> third;
    third.push_back(startScanner());
    ASSERT_TRUE(testing::eventually([&] { return logCounts()["alone"] == 2; }, 10s));
    EXPECT_EQ(catalogue.readString("Macro1", kFoundHandle), "");
    stopAll(third);
}

TEST_F(TriggerProcesses, ACopyHangingInTheStartingGateIsPassedByAndReported) {
    const std::string running = dir.file("macros.ini.running");
    const std::string gate = running + ".gate";
    const auto hung = testing::holdLock(gate);
    ASSERT_TRUE(hung) << "the other process did not take the gate";

    bool ranAlone = false;
    auto starting = std::async(std::launch::async, [&] {
        return std::make_unique<InstanceLock>(running, [&] { ranAlone = true; });
    });
    const bool passed = starting.wait_for(15s) == std::future_status::ready;
    hung->signal(SIGKILL);  // lets a copy that still waits go on
    ASSERT_TRUE(passed) << "the gate was waited for beyond 15 s";
    const auto lock = starting.get();
    EXPECT_FALSE(ranAlone) << "the hung copy counts as running";
    EXPECT_NE(lock->gateProblem().find(gate), std::string::npos) << lock->gateProblem();
}

}  // namespace
}  // namespace keyloom
