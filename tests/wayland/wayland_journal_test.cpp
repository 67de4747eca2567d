// Journals recorded on X11 replayed on a headless sway: the pointer's clicks and wheel and the
// keys reach foot (which reports the mouse to its program in xterm's SGR mode), at both
// speeds, with one OnFinished; recording is refused with the reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "platform/common/journal_file.h"
#include "support/printable.h"
#include "wayland/sway_test.h"
#include "wayland/x11_journals.h"

namespace keyloom::wayland {
namespace {

using namespace std::chrono_literals;
using journal::EventType;

using testing::kKeycodeOfEscape;
using testing::kKeycodeOfX;

class WaylandJournalTest : public testing::SwayDesktopTest,
                           public ::testing::WithParamInterface<bool> {
protected:
    // Our virtual pointer first (the desktop is connected by now): a seat without a pointer
    // gains one with it, and only a client started after that is sure to listen to it.
    void setUpOnDesktop() override {
        recorder();
        m_logger = m_sway->openMouseLogger("Mouse", m_dir.file("mouse"));
        ASSERT_TRUE(m_sway->focus("Mouse"));
    }

    platform::JournalRecorder& recorder() { return desktop().recorder; }

    std::string writeJournal(const std::string& name, const std::vector<journal::Event>& events) {
        const std::string path = m_dir.file(name);
        testing::writeX11Journal(path, events);
        return path;
    }

    std::unique_ptr<testing::Process> m_logger;
};

TEST_P(WaylandJournalTest, ReplaysClicksWheelAndKeysIntoAWaylandClient) {
    const bool hiSpeed = GetParam();
    int finished = 0;
    recorder().OnFinished = [&](bool) { ++finished; };
    recorder().PlayBackFileName = writeJournal("mouse.dat", testing::mouseJournal());
    recorder().HiSpeedPlayBack = hiSpeed;
    ASSERT_TRUE(recorder().StartPlayBack());
    EXPECT_EQ(finished, 0);  // from the event loop, never inside the call
    EXPECT_TRUE(m_host.runUntil([&] { return finished > 0; }, 10s));
    m_host.runFor(100ms);
    EXPECT_EQ(finished, 1);

    const std::regex& expected = testing::mouseJournalLog();
    std::string logged;
    testing::eventually(
        [&] {
            logged = m_dir.read("mouse");
            return std::regex_match(logged, expected);
        },
        10s);
    std::smatch cells;
    ASSERT_TRUE(std::regex_match(logged, cells, expected)) << testing::printable(logged);
    EXPECT_GT(std::stoi(cells[3]), std::stoi(cells[1]));
    EXPECT_GT(std::stoi(cells[4]), std::stoi(cells[2]));
    EXPECT_TRUE(m_host.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Speeds, WaylandJournalTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HighSpeed" : "Recorded"; });

// The user's Esc (here wtype's) ends the running replay and the queued one at once, each with
// its OnFinished telling of the cancel; the binding goes with them.
TEST_F(WaylandJournalTest, EscCancelsTheReplayAndTheQueuedOne) {
    std::vector<journal::Event> motions;
    for (std::uint32_t ms = 0; ms <= 5000; ms += 100) {
        motions.push_back(
            {ms, EventType::kMotion, 0, static_cast<std::int16_t>(100 + ms / 10), 300});
    }
    std::vector<bool> finished;
    recorder().OnFinished = [&](bool userCancel) { finished.push_back(userCancel); };
    recorder().PlayBackFileName = writeJournal("long.dat", motions);
    recorder().HiSpeedPlayBack = false;
    ASSERT_TRUE(recorder().StartPlayBack());
    ASSERT_TRUE(recorder().StartPlayBack());
    m_host.runFor(300ms);
    ASSERT_TRUE(finished.empty());
    ASSERT_EQ(m_sway->wtype({"-k", "Escape"}), 0);
    EXPECT_TRUE(m_host.runUntil([&] { return finished.size() == 2; }, 2s));
    EXPECT_EQ(finished, (std::vector<bool>{true, true}));
    // Esc is the window's again.
    ASSERT_EQ(m_sway->wtype({"-k", "Escape"}), 0);
    EXPECT_TRUE(testing::eventually([&] { return m_dir.read("mouse") == "\x1b"; }, 10s));
}

// An Esc in the journal reaches the window and does not cancel.
TEST_F(WaylandJournalTest, TheJournalsOwnEscReachesTheWindow) {
    std::vector<bool> finished;
    recorder().OnFinished = [&](bool userCancel) { finished.push_back(userCancel); };
    recorder().PlayBackFileName =
        writeJournal("esc.dat", {{0, EventType::kKeyPress, kKeycodeOfEscape, 0, 0},
                                 {20, EventType::kKeyRelease, kKeycodeOfEscape, 0, 0},
                                 {40, EventType::kKeyPress, kKeycodeOfX, 0, 0},
                                 {60, EventType::kKeyRelease, kKeycodeOfX, 0, 0}});
    ASSERT_TRUE(recorder().StartPlayBack());
    EXPECT_TRUE(m_host.runUntil([&] { return !finished.empty(); }, 10s));
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(testing::eventually([&] { return m_dir.read("mouse") == "\x1bx"; }, 10s));
    EXPECT_EQ(m_dir.read("mouse"), "\x1bx");
}

TEST_F(WaylandJournalTest, RecordingSaysItNeedsX11) {
    recorder().RecordFileName = m_dir.file("new.dat");
    EXPECT_FALSE(recorder().StartRecording());
    EXPECT_EQ(m_host.errors, std::vector<std::string>{"Recording needs an X11 session"});
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("new.dat")));
    EXPECT_FALSE(recorder().StopRecording());
}

}  // namespace
}  // namespace keyloom::wayland
