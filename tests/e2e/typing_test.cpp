// Advanced macros started from the command line type into the focused window of the real
// display: the text arrives exactly, and modified keys carry the right modifier state.

#include <gtest/gtest.h>

#include "e2e/keyloom_session.h"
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

}  // namespace
}  // namespace keyloom::testing
