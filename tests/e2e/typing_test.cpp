// Advanced macros started from the command line type into the focused window of the real
// display: the text arrives exactly, and modified keys carry the right modifier state.

#include <gtest/gtest.h>

#include "e2e/keyloom_session.h"
#include "support/printable.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kShiftMask = 0x1;
constexpr unsigned kControlMask = 0x4;
constexpr unsigned kMod1Mask = 0x8;  // Alt

// A catalogue with one advanced macro named "typer" holding `script`.
void writeTyper(const KeyloomSession& session, const std::string& script) {
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Typer\nType=4\n"
        "FileName=Typer.key\n");
    session.writeFile("Typer.key", script);
}

TEST(Typing, ScriptArrivesExactlyInAnXtermAndTheProgramEnds) {
    KeyloomSession session;
    writeTyper(session,
               "  Gr\xc3\xbc\xc3\x9f"
               "e: 50% ^2 @x ~y {z} <tag> a|b \\ \"q\" `t`"
               "\xc3\xa9\xe2\x82\xac\xe2\x86\x92\xe4\xb8\xad<<ENTER>>line two\r\nend  \r\n");
    const std::string out = session.folder() + "typed";
    CatXterm xterm("keyloom typing target", out);
    ASSERT_TRUE(xterm.focus());

    auto keyloom = session.start({"/OPEN:\"typer\"", "/CLOSE"});
    const std::string expected =
        "Gr\xc3\xbc\xc3\x9f"
        "e: 50% ^2 @x ~y {z} <tag> a|b \\ \"q\" `t`"
        "\xc3\xa9\xe2\x82\xac\xe2\x86\x92\xe4\xb8\xad\rline two\rend";
    EXPECT_EQ(xterm.waitForBytes(expected.size(), 10s), expected);
    EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "keyloom did not end after its macro";
}

TEST(Typing, ModifiedKeysReachXevWithTheirModifiers) {
    struct Case {
        const char* script;
        const char* keysym;
        unsigned modifiers;
    };
    const Case cases[] = {
        {"<<CTRL>>a", "a", kControlMask},
        {"<<ctrl>>A", "a", kControlMask},
        {"<<ALT>>f", "f", kMod1Mask},
        {"<<SHIFT+ALT>>x", "X", kShiftMask | kMod1Mask},
        {"<<CTRL+SHIFT>><<ESC>>", "Escape", kControlMask | kShiftMask},
        {"<<SHIFT>>a", "A", kShiftMask},
    };
    for (const auto& c : cases) {
        KeyloomSession session;
        writeTyper(session, c.script);
        const std::string out = session.folder() + "xev";
        auto xev = startXev("keyloom xev target", out);
        ASSERT_TRUE(xev->focus());
        auto keyloom = session.start({"/OPEN:typer", "/CLOSE"});
        ASSERT_TRUE(keyloom->waitFor(10s).has_value()) << c.script;
        std::vector<XevKeyPress> presses;
        eventually(
            [&] {
                presses = parseXevKeyPresses(readFile(out));
                return std::any_of(presses.begin(), presses.end(),
                                   [&](const auto& p) { return p.keysym == c.keysym; });
            },
            3s);
        const auto key = std::find_if(presses.begin(), presses.end(),
                                      [&](const auto& p) { return p.keysym == c.keysym; });
        ASSERT_NE(key, presses.end()) << c.script;
        EXPECT_EQ(key->state & (kShiftMask | kControlMask | kMod1Mask), c.modifiers) << c.script;
    }
}

// Text after a focus command goes to the window it activated, all of it, although the window
// manager moves the focus only a moment after it was asked to.
TEST(Typing, TextAfterFocusGoesToTheActivatedWindow) {
    KeyloomSession session;
    CatXterm one("keyloom focus one", session.folder() + "one");
    CatXterm two("keyloom focus two", session.folder() + "two");
    ASSERT_TRUE(one.ready() && two.ready());
    const std::string after = "bc" + std::string(2000, 'x');
    writeTyper(session, "a<<FOCUS:" + two.title() + ">>" + after);
    ASSERT_TRUE(one.focus());

    auto keyloom = session.start({"/OPEN:typer", "/CLOSE"});
    const std::string second = two.waitForBytes(after.size(), 20s);
    EXPECT_TRUE(second == after) << "the activated window got " << second.size() << " bytes";
    const std::string first = one.text();
    EXPECT_TRUE(first == "a") << "the first window got " << first.size()
                              << " bytes: " << testing::printable(first.substr(0, 12));
    EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "keyloom did not end after its macro";
}

// The input box gives the foreground back to the window that had it, and the value is typed
// there once the key that confirmed the box is up: a leading Enter is not lost in it.
TEST(Typing, InputValueGoesToThePreviousWindowAfterTheConfirmingKeyIsUp) {
    KeyloomSession session;
    CatXterm other("keyloom input other", session.folder() + "other");
    CatXterm target("keyloom input target", session.folder() + "target");
    ASSERT_TRUE(other.ready() && target.ready());
    writeTyper(session, "<<INPUT:Your value?>><<WRITEVALUE>>");
    ASSERT_TRUE(target.focus());

    auto keyloom = session.start({"/OPEN:typer", "/CLOSE"});
    std::string box;
    ASSERT_TRUE(eventually(
        [&] {
            const auto boxes = visibleWindowsTitled("Keyloom Input Box");
            box = boxes.empty() ? "" : boxes.front();
            return !box.empty() && runCommand({"xdotool", "getwindowfocus"}) == box + "\n";
        },
        10s))
        << "the input box did not appear with the focus";
    runProgram({"xdotool", "type", "--delay", "10", "{ENTER}typed"});
    runProgram({"xdotool", "keydown", "Return", "sleep", "0.5", "keyup", "Return"});
    EXPECT_TRUE(target.waitForText("\rtyped", 10s)) << testing::printable(target.text());
    EXPECT_EQ(other.text(), "");
    EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "keyloom did not end after its macro";
}

}  // namespace
}  // namespace keyloom::testing
