// The command dialogs' texts: the fields as the user left them (count fields as displayed,
// blanks as spaces) against the command written, and the wait-for-window dialog's refusals.

#include "core/authoring/command_texts.h"

#include <gtest/gtest.h>

#include "support/printable.h"

namespace keyloom::authoring {
namespace {

using testing::printable;

// Pins down the exact command text that the dialogs' fields turn into, down to the blanks and
// separators. The tests share no state and can run in any order. In the rows below, the wait,
// repeat and input box functions drop the outer blanks, while the execute function passes them
// through. The wait-for-window function returns a variant that holds either the command or a
// refusal with a field and a message.
TEST(CommandTextsTest, WaitRepeatAndInputBox) {
    struct Case {
        std::string written;
        std::string expected;
    };
    // The functions run while this table is built, so the loop only compares strings. A blank
    // count still writes a command, without a number: three spaces in seconds give <<SECS>>, not
    // <<SECS0>>.
    const Case cases[] = {
        {waitCommand("5  ", Unit::kSeconds), "<<SECS5>>"},
        {waitCommand("30 ", Unit::kMinutes), "<<MINS30>>"},
        {waitCommand(" 7 ", Unit::kSeconds), "<<SECS7>>"},
        {waitCommand("   ", Unit::kSeconds), "<<SECS>>"},
        {waitCommand("   ", Unit::kMinutes), "<<MINS>>"},
        {waitCommand("999", Unit::kMinutes), "<<MINS999>>"},
        {repeatCommand("3  "), "<<REP3>>"},
        {repeatCommand("  2"), "<<REP2>>"},
        {repeatCommand("   "), "<<REP>>"},
        {inputBoxCommand("Your name"), "<<INPUT:Your name>>"},
        {inputBoxCommand("  Your name  "), "<<INPUT:Your name>>"},
        {inputBoxCommand(""), "<<INPUT:>>"},
        {inputBoxCommand("   "), "<<INPUT:>>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.written, c.expected);
    }
}

TEST(CommandTextsTest, ExecuteKeepsEveryFieldAsTyped) {
    struct Case {
        std::string_view commandLine, parameters, startIn;
        std::string expected;
    };
    // Both separators are written even when the fields are empty, so each field keeps its
    // position: three empty fields leave the four tildes of <<EXECUTE:~~~~>>.
    const Case cases[] = {
        {"xterm", "-e top", "/tmp", "<<EXECUTE:xterm~~-e top~~/tmp>>"},
        {"  /usr/bin/xterm  ", "", "", "<<EXECUTE:  /usr/bin/xterm  ~~~~>>"},
        {"notes.txt", " a b ", " /home ", "<<EXECUTE:notes.txt~~ a b ~~ /home >>"},
        {"", "", "", "<<EXECUTE:~~~~>>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(executeCommand(c.commandLine, c.parameters, c.startIn), c.expected)
            << printable(c.commandLine);
    }
}

TEST(CommandTextsTest, WaitForWindowCommandOrRefusal) {
    struct Case {
        std::string_view title, time;
        Unit unit;
        std::string_view separator;
        std::string command;  // empty: refused
        // The defaults let accepted rows stop after the command; the loop reads these two members
        // only when the command is empty.
        WaitForWindowField refusedField = WaitForWindowField::kTitle;
        std::string_view message = {};
    };
    // The separator comes from the caller and goes in unchanged: "|" with "10 " in minutes gives
    // Notepad|MINS:10.
    const Case cases[] = {
        {"Notepad", "5  ", Unit::kSeconds, "~~", "<<LOOKFOR:Notepad~~SECS:5>>"},
        {"Notepad", "10 ", Unit::kMinutes, "|", "<<LOOKFOR:Notepad|MINS:10>>"},
        {"Notepad", "10 ", Unit::kMinutes, "~~", "<<LOOKFOR:Notepad~~MINS:10>>"},
        {"  Report - Editor ", " 30", Unit::kSeconds, "~~", "<<LOOKFOR:Report - Editor~~SECS:30>>"},
        // Blanks only pass the emptiness check and come out as no title at all.
        {"   ", "5  ", Unit::kSeconds, "~~", "<<LOOKFOR:~~SECS:5>>"},
        {"", "5  ", Unit::kSeconds, "~~", "", WaitForWindowField::kTitle, kNoWindowTitle},
        // The title is checked first.
        {"", "   ", Unit::kSeconds, "~~", "", WaitForWindowField::kTitle, kNoWindowTitle},
        {"Notepad", "   ", Unit::kSeconds, "~~", "", WaitForWindowField::kTime, kNoWaitTime},
    };
    for (const Case& c : cases) {
        const auto written = waitForWindowCommand(c.title, c.time, c.unit, c.separator);
        if (c.command.empty()) {
            // get_if yields null when the variant holds the other alternative, and ASSERT leaves
            // the test before the refusal is dereferenced.
            const auto* refusal = std::get_if<WaitForWindowRefusal>(&written);
            ASSERT_NE(refusal, nullptr) << printable(c.title) << " " << printable(c.time);
            EXPECT_EQ(refusal->field, c.refusedField) << printable(c.title);
            EXPECT_EQ(refusal->message, c.message) << printable(c.title);
        } else {
            const auto* command = std::get_if<std::string>(&written);
            ASSERT_NE(command, nullptr) << printable(c.title) << " " << printable(c.time);
            EXPECT_EQ(*command, c.command);
        }
    }
    // The rows above compare against the constants by name, so only these literals notice a change
    // of wording.
    EXPECT_EQ(kNoWindowTitle,
              "Please specify the title of the window that you would like to look for.");
    EXPECT_EQ(kNoWaitTime, "Please specify a length of time to wait before timing out.");
}

}  // namespace
}  // namespace keyloom::authoring
