// SIGTERM, SIGINT and SIGHUP end the real program at once, in the middle of a replay that holds
// Shift and a mouse button, and with nothing left held down on the server: also while the
// event loop is stuck in a wait for the catalogue's lock, and with the user's Caps Lock given
// back when it ends in the middle of typing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "e2e/keyloom_session.h"
#include "platform/common/journal_file.h"
#include "support/caps_lock.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kButton = 1;

class HeldInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_shift = keycodeOf("Shift_L");
        ASSERT_NE(m_shift, 0);
        ASSERT_TRUE(nothingHeld()) << "input is held before the test";
        writeHoldingJournal();
    }

    // A failed test must not leave the display's input held for the tests after it.
    void TearDown() override {
        if (!nothingHeld()) {
            runCommand({"xdotool", "keyup", "Shift_L", "a", "mouseup", std::to_string(kButton)});
        }
    }

    // Moves onto the click window, presses Shift and the button, and lets go of them only
    // after a minute.
    void writeHoldingJournal() const {
        namespace j = journal;
        j::Header header;
        header.keysyms.assign(256 - header.minKeycode, 0);
        header.keysyms[m_shift - header.minKeycode] = 0xffe1;  // XK_Shift_L
        std::string error;
        auto writer = j::JournalWriter::create(m_session.folder() + "Hold.dat", header, &error);
        ASSERT_TRUE(writer) << error;
        const auto shift = static_cast<std::uint8_t>(m_shift);
        writer->append({0, j::EventType::kMotion, 0, 150, 150});
        writer->append({10, j::EventType::kKeyPress, shift, 150, 150});
        writer->append({20, j::EventType::kButtonPress, kButton, 150, 150});
        writer->append({60000, j::EventType::kButtonRelease, kButton, 150, 150});
        writer->append({60010, j::EventType::kKeyRelease, shift, 150, 150});
        ASSERT_TRUE(writer->close());
    }

    bool shiftAndButtonHeld() const {
        const x11::HeldInput held = heldInput();
        return std::find(held.keycodes.begin(), held.keycodes.end(), m_shift) !=
                   held.keycodes.end() &&
               std::find(held.buttons.begin(), held.buttons.end(), kButton) != held.buttons.end();
    }

    static bool nothingHeld() {
        const x11::HeldInput held = heldInput();
        return held.keycodes.empty() && held.buttons.empty();
    }

    // Signals the program and checks that it has ended itself within a second, leaving nothing
    // held.
    static void endWith(Process& keyloom, int signal) {
        keyloom.signal(signal);
        const auto status = keyloom.waitFor(1s);
        ASSERT_TRUE(status.has_value()) << "still running after " << strsignal(signal);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "did not end by its own exit after " << strsignal(signal) << ": status " << *status;
        EXPECT_TRUE(nothingHeld()) << "input is still held after " << strsignal(signal);
    }

    KeyloomSession m_session;
    int m_shift = 0;
};

class SignalsTest : public HeldInputTest, public ::testing::WithParamInterface<int> {};

const std::string kHoldMacro = "[Macro1]\nName=Hold\nType=3\nFileName=Hold.dat\nSpeed=1\n";

TEST_P(SignalsTest, EndsAReplayThatHoldsShiftAndAButton) {
    ClickWindow window(100, 100, 400, 300);
    m_session.writeCatalogue("[Main]\nEntries=1\nFirstRun=0\n" + kHoldMacro);
    auto keyloom = m_session.start({"/OPEN:Hold"});
    ASSERT_TRUE(eventually([&] { return shiftAndButtonHeld(); }, 10s))
        << "the replay did not press Shift and the button";
    endWith(*keyloom, GetParam());
}

// Whether the main thread sleeps in the kernel's file-lock wait, or between tries of a lock
// wait that polls, rather than in the event loop.
bool waitsForAFileLock(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
    std::string channel;
    in >> channel;
    return channel.find("locks_lock") != std::string::npos ||
           channel.find("nanosleep") != std::string::npos;
}

TEST_P(SignalsTest, EndsWhileTheEventLoopWaitsForTheCatalogueLock) {
    ClickWindow window(100, 100, 400, 300);
    m_session.writeCatalogue("[Main]\nEntries=2\nFirstRun=0\nSearchInterval=100\n" + kHoldMacro +
                             "[Macro2]\nName=Blocked\nType=1\nTrigger=keyloom-signals-blocked\n"
                             "FileName=/bin/true~~~~\n");
    auto keyloom = m_session.start({"/OPEN:Hold"});
    ASSERT_TRUE(eventually([&] { return shiftAndButtonHeld(); }, 10s))
        << "the replay did not press Shift and the button";
    // The test holds the lock; the trigger's note of the new window then waits for it.
    const int lock = ::open((m_session.folder() + "macros.ini.lock").c_str(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    Process trigger({"xterm", "-T", "keyloom-signals-blocked"});
    ASSERT_TRUE(eventually([&] { return waitsForAFileLock(keyloom->pid()); }, 10s))
        << "the program did not wait for the lock";
    endWith(*keyloom, GetParam());
    close(lock);
}

// The program switches Caps Lock off while it types; ending it mid-typing must not leave the
// user's lock off.
TEST_P(SignalsTest, GivesCapsLockBackWhenItEndsInTheMiddleOfTyping) {
    CatXterm xterm("keyloom signals typing", m_session.folder() + "typed");
    ASSERT_TRUE(xterm.focus());
    m_session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Typer\nType=4\nFileName=Typer.key\n");
    m_session.writeFile("Typer.key", std::string(100000, 'a'));
    CapsLockOnForTest capsLock;
    ASSERT_TRUE(capsLock.on()) << "the server did not take Caps Lock";
    auto keyloom = m_session.start({"/OPEN:Typer"});
    ASSERT_TRUE(eventually([&] { return xterm.text().size() >= 100; }, 10s))
        << "the macro did not start typing: " << xterm.text();
    ASSERT_FALSE(capsLockOn()) << "Caps Lock is on while the program types";
    endWith(*keyloom, GetParam());
    EXPECT_TRUE(capsLockOn()) << "Caps Lock is still off after " << strsignal(GetParam());
}

TEST_F(HeldInputTest, EndsWithNothingHeldWhenItsWindowsConnectionIsKilled) {
    ClickWindow window(100, 100, 400, 300);
    m_session.writeCatalogue("[Main]\nEntries=1\n" + kHoldMacro);
    const std::string output = m_session.folder() + "output";
    auto keyloom = m_session.start({"/OPEN:Hold"}, {}, output);
    ASSERT_TRUE(eventually([&] { return shiftAndButtonHeld(); }, 10s))
        << "the replay did not press Shift and the button";
    // Its windows, shown or not (the tray icon's, the hidden ones).
    std::vector<std::string> windows;
    ASSERT_TRUE(eventually(
        [&] {
            std::istringstream found(
                runCommand({"xdotool", "search", "--pid", std::to_string(keyloom->pid())}));
            windows.assign(std::istream_iterator<std::string>(found), {});
            return !windows.empty();
        },
        10s))
        << "the program has no window";
    // The server closes the connection that owns the window, as xkill does.
    runCommand({"xkill", "-id", windows.front()});
    const auto status = keyloom->waitFor(2s);
    ASSERT_TRUE(status.has_value()) << "still running without its connection";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << *status;
    EXPECT_TRUE(nothingHeld()) << "input is still held";
    EXPECT_NE(readFile(output).find("X11 connection"), std::string::npos) << readFile(output);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace keyloom::testing
