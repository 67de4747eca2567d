// Command-line parameters: which slots they run, in which order, and the close rule.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/app/command_line.h"
#include "core/app/placement.h"
#include "core/app/startup.h"
#include "core/sim_program.h"

namespace keyloom {
namespace {

// Quotes are dropped before the check for emptiness, so an empty pair and a lone quote vanish just
// as an empty argument does. The apostrophe is an ordinary character and stays.
TEST(CommandLineParameters, DropDoubleQuotesOnlyAndSkipEmptyOnes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(commandLineParameters({"/OPEN:\"Mail Reply\"", "/OPEN:Mail Reply", "it's"}),
              (V{"/OPEN:Mail Reply", "/OPEN:Mail Reply", "it's"}));
    EXPECT_EQ(commandLineParameters({"", "\"\"", "-reverse", "\"", "/CLOSE"}),
              (V{"-reverse", "/CLOSE"}));
    const std::string longName(5000, 'n');
    EXPECT_EQ(commandLineParameters({longName}), V{longName});  // any length is taken whole
}

// A result is the upper-cased name to look for; nullopt means the parameter asks for no macro.
// Upper-casing here is what lets a lookup ignore case.
TEST(WantedMacroName, SwitchesByTheirFirstSixCharacters) {
    struct Case {
        const char* parameter;
        std::optional<std::string> wanted;
    };
    // Six characters decide: "/closed" starts with "/CLOSE" and so names nothing, while "/clos" is
    // one short and stays a name. After "/OPEN:" the blanks and tabs around the rest are trimmed,
    // so "  padded \t" gives "PADDED".
    const Case cases[] = {
        {"/OPEN:Mail", "MAIL"},
        {"/open:mail reply", "MAIL REPLY"},
        {"/Open:  padded \t", "PADDED"},
        {"/OPEN", "/OPEN"},  // without the colon it is a name
        {"/CLOSE", std::nullopt},
        {"/closed", std::nullopt},
        {"/clos", "/CLOS"},
        {"Daily", "DAILY"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9T\xc3\xa9"},  // only a-z change case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wantedMacroName(c.parameter), c.wanted) << c.parameter;
    }
    // At most 150 characters follow the switch.
    EXPECT_EQ(wantedMacroName("/OPEN:" + std::string(200, 'a')), std::string(150, 'A'));
}

// Runs parameters against a simulated program. Each macro is a launch with its own command, so the
// list of launched commands tells which slots ran and in which order.
class DoCommandLineTest : public ::testing::Test, protected testing::SimProgram {
protected:
    DoCommandLineTest() {
        // Slots 1 and 3 differ only in letter case, so one name must find both. Slot 4 has a blank
        // after its name in the file.
        dir.write("macros.ini",
                  "[Main]\nEntries=4\n"
                  "[Macro1]\nName=Mail Reply\nType=1\nFileName=one~~~~\n"
                  "[Macro2]\nName=Other\nType=1\nFileName=two~~~~\n"
                  "[Macro3]\nName=MAIL reply\nType=1\nFileName=three~~~~\n"
                  "[Macro4]\nName=Trailing \nType=1\nFileName=four~~~~\n");
    }

    // Launches are cleared after each call, so a result holds only that call's commands. The state
    // is not reset between calls, which lets a test see what a second command line does to it.
    std::vector<std::string> run(const std::vector<std::string>& parameters) {
        DoCommandLine(parameters, catalogue, dispatcher, host, state);
        std::vector<std::string> commands = launched();
        sim.shell.opened.clear();
        return commands;
    }
};

// Parameters are taken in their given order, and for each one the slots are searched from the
// first up. Hence "Other" before "Mail Reply" gives two, one, three and not the slot order one,
// two, three.
TEST_F(DoCommandLineTest, RunsEveryMatchingSlotInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(run({"/OPEN:mail reply"}), (V{"one", "three"}));
    EXPECT_EQ(run({"Mail Reply"}), (V{"one", "three"}));
    EXPECT_EQ(run({"/open:  Other  ", "/OPEN:Mail Reply"}), (V{"two", "one", "three"}));
    EXPECT_EQ(run({"/OPEN:Trailing"}), V{"four"});  // blanks around a value are not read
    EXPECT_EQ(run({"/OPEN:nobody"}), V{});
    EXPECT_FALSE(state.CloseRequested);
}

// The count follows macros, not parameters: "Other" runs one slot, "mail reply" runs two, and
// "/CLOSE" and "nobody" run none, which makes 3.
TEST_F(DoCommandLineTest, PumpsEventsOnceAfterEveryMacroItRuns) {
    const int before = host.pumpCount();
    run({"/OPEN:Other", "/CLOSE", "mail reply", "nobody"});
    EXPECT_EQ(host.pumpCount() - before, 3);
}

// Both calls share one state, so the flag left by the first would survive if the second did not
// clear it before reading its parameters.
TEST_F(DoCommandLineTest, CloseIsSetByTheSwitchAndClearedAtTheStart) {
    run({"/CLOSE"});
    EXPECT_TRUE(state.CloseRequested);
    run({"/OPEN:Other"});
    EXPECT_FALSE(state.CloseRequested);
}

TEST_F(DoCommandLineTest, NoMacroNamedNothing) {
    // A slot without a name is not found by an empty argument.
    dir.write("macros.ini", "[Main]\nEntries=1\n[Macro1]\nType=1\nFileName=nameless~~~~\n");
    EXPECT_EQ(run(commandLineParameters({"", "\"\""})), std::vector<std::string>{});
}

// The option must be the sole parameter and match in exact case, but a macro's name claims it in
// any case: "--VERSION" in the catalogue takes "--version".
TEST(InformationRequest, HelpAndVersionAloneAndNamingNoMacro) {
    testing::TempDir dir;
    dir.write("macros.ini", "[Main]\nEntries=1\n[Macro1]\nName=--VERSION\n");
    const Catalogue catalogue(dir.file("macros.ini"));
    struct Case {
        std::vector<std::string> parameters;
        InformationRequest request;
    };
    const Case cases[] = {
        {{"--help"}, InformationRequest::kUsage},
        {{"-h"}, InformationRequest::kUsage},
        {{"--version"}, InformationRequest::kNone},  // a macro's name: it runs
        {{"--help", "/CLOSE"}, InformationRequest::kNone},
        {{"--HELP"}, InformationRequest::kNone},
        {{}, InformationRequest::kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(informationRequest(c.parameters, catalogue), c.request)
            << ::testing::PrintToString(c.parameters);
    }
    // With no macro left to claim the name, the same parameter now asks for the version.
    dir.write("macros.ini", "");
    EXPECT_EQ(informationRequest({"--version"}, Catalogue(dir.file("macros.ini"))),
              InformationRequest::kVersion);
    dir.write("macros.ini", "[Main]\nEntries=1\n[Macro1]\nName=-H\n");
    EXPECT_EQ(informationRequest({"-h"}, Catalogue(dir.file("macros.ini"))),
              InformationRequest::kNone);
}

// Both conditions must hold, and the status is compared exactly: "True" and "NoRecord" pass,
// "true" and an empty status do not.
TEST(CloseCheck, NeedsCloseAndAFinishStatus) {
    struct Case {
        bool close;
        const char* status;
        bool passes;
    };
    const Case cases[] = {{true, "True", true},
                          {true, "NoRecord", true},
                          {true, "", false},
                          {true, "true", false},
                          {false, "True", false}};
    for (const auto& c : cases) {
        ProgramState state;
        state.CloseRequested = c.close;
        state.FinishStatus = c.status;
        EXPECT_EQ(closeCheckPasses(state), c.passes) << c.close << c.status;
    }
}

TEST(Startup, FoundHandlesAreEmptiedFirstRunTakenOnce) {
    testing::TempDir dir;
    dir.write("macros.ini",
              "[Main]\nEntries=2\nSearchInterval=250\n[Macro1]\nFoundHandle=1,2\n"
              "[Macro2]\nName=b\n[Macro3]\nFoundHandle=9\n");
    Catalogue catalogue(dir.file("macros.ini"));
    resetFoundHandles(catalogue);
    // The default "x" tells an emptied key from a removed one: an empty result means the key is
    // still there without a value.
    EXPECT_EQ(catalogue.readString("Macro1", "FoundHandle", "x"), "");
    EXPECT_EQ(catalogue.readString("Macro2", "FoundHandle"), "");
    EXPECT_EQ(catalogue.readString("Macro3", "FoundHandle"), "9");  // beyond Entries
    EXPECT_EQ(searchInterval(catalogue), 250);
    EXPECT_TRUE(isFirstRun(catalogue));
    recordFirstRunOver(catalogue);
    EXPECT_FALSE(isFirstRun(catalogue));
}

// A start forgets the windows that ran triggers. When no slot lists one, the catalogue is not
// written at all: a shortcut start over a large catalogue would rewrite all of it every time.
TEST(Startup, ForgettingTriggeredWindowsWritesOnlyWhenASlotListsOne) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // empty: the file is not written
    };
    const std::string head = "[Main]\nEntries=3\n";
    // One listed window is enough to write the key in all slots up to Entries. An existing key
    // keeps its place, as in Macro2, and a missing one is added at the end of its section, as in
    // Macro1 and Macro3.
    const std::vector<Case> cases = {
        {"no slot has the key", head + "[Macro1]\nName=a\n[Macro2]\n[Macro3]\nName=c\n", ""},
        {"every list is empty", head + "[Macro1]\nFoundHandle=\n[Macro3]\nFoundHandle=\n", ""},
        {"a list beyond Entries", head + "[Macro1]\nName=a\n[Macro4]\nFoundHandle=7\n", ""},
        {"one slot lists windows",
         head + "[Macro1]\nName=a\n[Macro2]\nFoundHandle=12,-5\nName=b\n[Macro3]\n",
         head + "[Macro1]\nName=a\nFoundHandle=\n[Macro2]\nFoundHandle=\nName=b\n"
                "[Macro3]\nFoundHandle=\n"},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        dir.write("macros.ini", c.before);
        const std::string path = dir.file("macros.ini");
        // Taken before the catalogue is opened, so a write during opening would count too.
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        Catalogue catalogue(path);
        resetFoundHandles(catalogue);
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        // Comparing text alone would miss a rewrite with the same bytes. A new inode shows that
        // the file was replaced, a new modification time that it was written in place.
        const bool written = after.st_ino != before.st_ino ||
                             after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                             after.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
        EXPECT_EQ(written, !c.after.empty()) << c.what;
        EXPECT_EQ(dir.read("macros.ini"), c.after.empty() ? c.before : c.after) << c.what;
    }
}

TEST(Placement, SavedWithoutNeverPlacedCoordinatesAndRestored) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_FALSE(storedPlacement(catalogue, 1280, 1024).has_value());  // nothing stored: centre
    // Coordinates equal to kNeverPlaced are left out of the file, so the next read finds a size
    // without a position and centres it.
    SavePosition(catalogue, {500, 400, Placement::kNeverPlaced, Placement::kNeverPlaced});
    EXPECT_EQ(dir.read("macros.ini"), "[Position]\nWidth=500\nHeight=400\n");
    const auto middle = storedPlacement(catalogue, 1280, 1024);
    ASSERT_TRUE(middle.has_value());
    // Centred on a 1280 by 1024 screen: (1024 - 400) / 2 = 312 from the top and (1280 - 500) / 2 =
    // 390 from the left.
    EXPECT_EQ(middle->top, 312);
    EXPECT_EQ(middle->left, 390);
    // Real coordinates come back as stored, with no centring.
    SavePosition(catalogue, {420, 340, 10, 20});
    const auto placed = storedPlacement(catalogue, 1280, 1024);
    EXPECT_EQ(placed->width, 420);
    EXPECT_EQ(placed->height, 340);
    EXPECT_EQ(placed->top, 10);
    EXPECT_EQ(placed->left, 20);
}

}  // namespace
}  // namespace keyloom
