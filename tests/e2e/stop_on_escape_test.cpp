// The user's Esc, pressed by another client of the display, stops a long advanced macro that
// types into an xterm: the typing ends at once, nothing stays pressed and a pending /CLOSE
// ends the program, else Caps Lock is given back. An Esc the macro types itself does not stop it,
// nor any Esc with [Main] StopOnEscape=0.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "e2e/keyloom_session.h"
#include "support/caps_lock.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLength = 20'000;

void writeTyper(const KeyloomSession& session, const std::string& main, const std::string& script) {
    session.writeCatalogue("[Main]\nEntries=1\nFirstRun=0\n" + main +
                           "[Macro1]\nName=Typer\nType=4\nFileName=Typer.key\n");
    session.writeFile("Typer.key", script);
}

// The bytes the xterm has passed on, less the Esc that the user pressed into it.
std::size_t typedCount(const CatXterm& xterm) {
    const std::string text = xterm.text();
    return text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '\x1b'));
}

// With /CLOSE the stopped program ends; without, it runs on and has given Caps Lock back.
TEST(StopOnEscape, TheUsersEscStopsALongMacroAtOnceWithNothingLeftDown) {
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "with /CLOSE" : "with Caps Lock on");
        KeyloomSession session;
        writeTyper(session, "", std::string(kLength, 'a'));
        CatXterm xterm("keyloom stop target", session.folder() + "typed");
        ASSERT_TRUE(xterm.focus());
        std::optional<CapsLockOnForTest> capsLock;
        if (!close) {
            capsLock.emplace();
            ASSERT_TRUE(capsLock->on()) << "the server did not take Caps Lock";
        }

        auto keyloom =
            close ? session.start({"/OPEN:typer", "/CLOSE"}) : session.start({"/OPEN:typer"});
        ASSERT_TRUE(eventually([&] { return typedCount(xterm) >= 2000; }, 20s));
        ASSERT_EQ(runProgram({"xdotool", "key", "Escape"}), 0);
        const auto pressed = Clock::now();
        // The last byte that came after the press: the xterm writes each key at once.
        std::size_t count = typedCount(xterm);
        auto lastGrowth = pressed;
        while (Clock::now() - lastGrowth < 500ms) {
            std::this_thread::sleep_for(2ms);
            if (const std::size_t now = typedCount(xterm); now != count) {
                count = now;
                lastGrowth = Clock::now();
            }
        }
        EXPECT_LT(count, kLength);
        EXPECT_LE(lastGrowth - pressed, 50ms) << "typing went on after the Esc";
        EXPECT_EQ(xterm.text().find('A'), std::string::npos);
        if (close) {
            EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "/CLOSE did not end the program";
        } else {
            EXPECT_TRUE(eventually(capsLockOn, 2s)) << "Caps Lock is off after the stop";
            EXPECT_TRUE(keyloom->running());
        }
        const auto held = heldInput();
        EXPECT_TRUE(held.keycodes.empty());
        EXPECT_TRUE(held.buttons.empty());
    }
}

// The box closes by the stop, not as a dialog that has the focus and hears Esc: the user has
// gone back to the xterm.
TEST(StopOnEscape, TheInputBoxOfAStoppedMacroClosesAndNothingMoreIsTyped) {
    KeyloomSession session;
    writeTyper(session, "", "<<INPUT:Your value?>>after");
    CatXterm xterm("keyloom stop input target", session.folder() + "typed");
    ASSERT_TRUE(xterm.focus());
    auto keyloom = session.start({"/OPEN:typer", "/CLOSE"});
    ASSERT_TRUE(eventually([] { return !visibleWindowsTitled("Keyloom Input Box").empty(); }, 10s))
        << "the input box did not appear";
    ASSERT_TRUE(xterm.focus());
    ASSERT_EQ(runProgram({"xdotool", "key", "Escape"}), 0);
    EXPECT_TRUE(eventually([] { return visibleWindowsTitled("Keyloom Input Box").empty(); }, 2s))
        << "the input box stayed open";
    EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "/CLOSE did not end the stopped program";
    EXPECT_EQ(typedCount(xterm), 0u) << xterm.text();
}

TEST(StopOnEscape, NoEscStopsTheMacroWhenTurnedOffNorOneTheMacroTypesItself) {
    struct Case {
        const char* main;
        std::string script;
        bool userPressesEsc;
    };
    const std::string half(1500, 'a');
    const Case cases[] = {
        {"StopOnEscape=0\n", half + half, true},
        {"", half + "<<ESC>>" + half, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main);
        KeyloomSession session;
        writeTyper(session, c.main, c.script);
        CatXterm xterm("keyloom no stop target", session.folder() + "typed");
        ASSERT_TRUE(xterm.focus());
        auto keyloom = session.start({"/OPEN:typer", "/CLOSE"});
        if (c.userPressesEsc) {
            ASSERT_TRUE(eventually([&] { return typedCount(xterm) >= 500; }, 20s));
            ASSERT_EQ(runProgram({"xdotool", "key", "Escape"}), 0);
        }
        EXPECT_TRUE(eventually([&] { return typedCount(xterm) >= half.size() * 2; }, 30s))
            << "typed " << typedCount(xterm);
        EXPECT_TRUE(keyloom->waitFor(5s).has_value());
    }
}

}  // namespace
}  // namespace keyloom::testing
