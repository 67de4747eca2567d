// Abbreviations typed into a real xterm in cooked mode, so that the terminal applies the
// BackSpaces itself as it does for a user: the running program erases a completed abbreviation
// and its macro types in its place; what is no abbreviation, or was cut by a click, stays as
// typed; what the keyboard types while the abbreviation's last key is held (its auto-repeat)
// is erased with it; a launch's abbreviation starts its program; letters of the de and fr layouts,
// dead keys included, complete abbreviations.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "e2e/keyloom_session.h"
#include "support/process.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

struct AbbreviationCase {
    const char* name;
    const char* layout;
    // xdotool's arguments, one run each; "click" clicks into the terminal.
    std::vector<std::vector<std::string>> steps;
    std::string line;  // what the terminal passes on at the line's end
};

void PrintTo(const AbbreviationCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<std::string> kEnter = {"key", "Return"};

class AbbreviationTyping : public ::testing::TestWithParam<AbbreviationCase> {
protected:
    void TearDown() override { runProgram({"setxkbmap", "-layout", "us"}); }

    // Keyloom's tray icon shows once it has read the catalogue and watches the typing.
    void startKeyloom() {
        m_keyloom = m_session.start({});
        const std::vector<std::string> search{"xdotool", "search", "--onlyvisible", "--pid",
                                              std::to_string(m_keyloom->pid())};
        ASSERT_TRUE(eventually([&] { return !runCommand(search).empty(); }, 10s))
            << "no window of keyloom showed";
        std::this_thread::sleep_for(300ms);
    }

    KeyloomSession m_session;
    std::unique_ptr<Process> m_keyloom;
};

TEST_P(AbbreviationTyping, TheTerminalEndsWithWhatTheUserMeant) {
    const AbbreviationCase& c = GetParam();
    ASSERT_EQ(runProgram({"setxkbmap", "-layout", c.layout}), 0);
    const std::string launched = m_session.folder() + "launched";
    m_session.writeFile("Signature.key", "Kind regards");
    m_session.writeFile("Umlaut.key",
                        "Gr\xc3\xbc\xc3\x9f"
                        "e");
    m_session.writeCatalogue(
        "[Main]\nEntries=4\nFirstRun=0\n"
        "[Macro1]\nName=Signature\nType=4\nFileName=Signature.key\nAbbreviation=;sig\n"
        "[Macro2]\nName=Touch\nType=1\nFileName=touch~~" +
        launched +
        "~~\nAbbreviation=;run\n"
        "[Macro3]\nName=Umlaut\nType=4\nFileName=Umlaut.key\nAbbreviation=;\xc3\xa4\n"
        "[Macro4]\nName=Accent\nType=4\nFileName=Signature.key\nAbbreviation=;\xc3\xa9t\xc3\xa9\n");
    CatXterm terminal("keyloom-abbreviation-target", m_session.folder() + "typed",
                      CatXterm::Mode::kCooked);
    ASSERT_TRUE(terminal.ready());
    startKeyloom();
    ASSERT_TRUE(terminal.focus());
    const std::vector<std::string> windows = visibleWindowsTitled(terminal.title());
    ASSERT_EQ(windows.size(), 1u);
    for (const auto& step : c.steps) {
        std::vector<std::string> argv = {"xdotool"};
        if (step == std::vector<std::string>{"click"}) {
            argv.insert(argv.end(),
                        {"mousemove", "--window", windows[0], "30", "30", "click", "1"});
        } else {
            argv.insert(argv.end(), step.begin(), step.end());
        }
        ASSERT_EQ(runProgram(argv), 0);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(terminal.waitForText(c.line, 10s)) << terminal.text();
    if (std::string(c.name) == "LaunchStartsItsProgram") {
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(launched); }, 5s));
    }
    EXPECT_TRUE(m_keyloom->running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbbreviationTyping,
    ::testing::Values(
        AbbreviationCase{"ReplacedByTheMacrosText",
                         "us",
                         {{"type", "--delay", "30", "Hi ;sig"}, kEnter},
                         "Hi Kind regards\n"},
        AbbreviationCase{"ThePartWithoutItsFirstCharacterIsNone",
                         "us",
                         {{"type", "--delay", "30", "sig"}, kEnter},
                         "sig\n"},
        AbbreviationCase{"AClickInTheMiddleCancelsIt",
                         "us",
                         {{"type", "--delay", "30", ";s"}, {"click"}, {"type", "ig"}, kEnter},
                         ";sig\n"},
        AbbreviationCase{
            "AnArrowInTheMiddleCancelsIt",
            "us",
            {{"type", "--delay", "30", ";si"}, {"key", "Left", "Right"}, {"type", "g"}, kEnter},
            ";si\x1b[D\x1b[Cg\n"},  // the terminal passes the arrows on
        AbbreviationCase{"ABackSpaceTakesBackOneCharacter",
                         "us",
                         {{"type", "--delay", "30", ";sgi"},
                          {"key", "--delay", "30", "BackSpace", "BackSpace"},
                          {"type", "--delay", "30", "ig"},
                          kEnter},
                         "Kind regards\n"},
        // The keyboard's auto-repeat types the held last key again before the release, and
        // the terminal shows those repeats: they are erased with the abbreviation.
        AbbreviationCase{"ItsLastKeyHeldUntilItRepeats",
                         "us",
                         {{"type", "--delay", "30", "Hi ;si"},
                          {"keydown", "g", "sleep", "1.2", "keyup", "g"},
                          kEnter},
                         "Hi Kind regards\n"},
        AbbreviationCase{
            "AnotherKeyTypedWhileItsLastKeyIsHeld",
            "us",
            {{"type", "--delay", "30", "Hi ;si"},
             {"keydown", "g", "sleep", "0.1", "key", "x", "sleep", "0.1", "keyup", "g"},
             kEnter},
            "Hi Kind regards\n"},
        AbbreviationCase{
            "LaunchStartsItsProgram", "us", {{"type", "--delay", "30", ";run"}, kEnter}, "\n"},
        AbbreviationCase{"GermanLetter",
                         "de",
                         {{"type", "--delay", "30", "x;\xc3\xa4"}, kEnter},
                         "xGr\xc3\xbc\xc3\x9f"
                         "e\n"},
        AbbreviationCase{
            "FrenchLettersAndADeadKey",
            "fr",
            {{"type", "--delay", "30", ";\xc3\xa9t"}, {"key", "dead_acute", "e"}, kEnter},
            "Kind regards\n"},
        AbbreviationCase{"GermanDeadKey",
                         "de",
                         {{"type", "--delay", "30", ";"},
                          {"key", "dead_acute", "e", "t", "dead_acute", "e"},
                          kEnter},
                         "Kind regards\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom::testing
