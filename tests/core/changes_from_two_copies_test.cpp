// Two real copies of Keyloom change the same catalogue at once, as the windows do: one adds
// or renames macros while the other deletes them, or both delete from lists that go out of date.
// No macro is mixed up with another, none is lost, and every macro keeps its own file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_files.h"
#include "core/catalogue/shown_macro.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

using namespace std::chrono_literals;

// A catalogue of `count` macros "<prefix>1".."<prefix>count": advanced macros whose script is
// their name, or launches of "run <name>".
void writeMacros(testing::TempDir& dir, const std::string& prefix, int count, MacroType type) {
    std::string text = "[Main]\nEntries=" + std::to_string(count) + "\n";
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i);
        text += "[Macro" + std::to_string(i) + "]\nName=" + name +
                "\nType=" + std::to_string(static_cast<int>(type)) + "\nFileName=";
        if (type == MacroType::kAdvanced) {
            text += name + ".key\n";
            dir.write(name + ".key", name);
        } else {
            text += "run " + name + "~~~~\n";
        }
    }
    dir.write("macros.ini", text);
}

// A copy of the program doing `arguments` on the folder; its output goes to a file of the
// folder's parent.
class Copy {
public:
    Copy(const testing::TempDir& dir, const std::string& name,
         const std::vector<std::string>& arguments)
        : m_output(dir.path().parent_path() / (dir.path().filename().string() + "." + name)) {
        std::vector<std::string> argv{MACRO_CHANGER, dir.path().string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        m_process =
            std::make_unique<testing::Process>(argv, std::vector<std::string>{}, m_output.string());
    }
    ~Copy() { std::filesystem::remove(m_output); }

    // The names of the macros it deleted, once it has ended well.
    std::vector<std::string> deleted() {
        const auto status = m_process->waitFor(2min);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "the copy did not end well: " << output();
        std::vector<std::string> names;
        std::istringstream lines(output());
        for (std::string line; std::getline(lines, line);) {
            names.push_back(line);
        }
        return names;
    }

private:
    std::string output() const {
        std::ifstream in(m_output);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_output;
    std::unique_ptr<testing::Process> m_process;
};

std::vector<ShownMacro> macrosOf(const Catalogue& catalogue) {
    std::vector<ShownMacro> macros;
    for (int slot = 1; slot <= catalogue.slotCount(); ++slot) {
        macros.push_back(macroInSlot(*catalogue.current(), slot));
    }
    return macros;
}

// Every slot is a whole advanced macro: its own file, holding its own script.
void expectWholeAdvancedMacros(const testing::TempDir& dir, const Catalogue& catalogue) {
    for (const ShownMacro& macro : macrosOf(catalogue)) {
        const std::string section = "Macro" + std::to_string(macro.slot);
        ASSERT_EQ(macro.type, MacroType::kAdvanced) << section << " " << macro.name;
        ASSERT_EQ(catalogue.readString(section, "FileName"), macro.name + ".key") << section;
        ASSERT_EQ(dir.read(macro.name + ".key"), macro.name) << section;
    }
}

std::multiset<std::string> names(const Catalogue& catalogue) {
    std::multiset<std::string> found;
    for (const ShownMacro& macro : macrosOf(catalogue)) {
        found.insert(macro.name);
    }
    return found;
}

TEST(ChangesFromTwoCopies, NewMacrosWhileAnotherCopyDeletesAreSavedWhole) {
    testing::TempDir dir;
    writeMacros(dir, "Old ", 200, MacroType::kAdvanced);
    Copy adder(dir, "adder", {"new", "New ", "200"});
    Copy deleter(dir, "deleter", {"delete-first", "200"});
    const std::vector<std::string> added = adder.deleted();
    const std::vector<std::string> gone = deleter.deleted();
    ASSERT_TRUE(added.empty());
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_EQ(catalogue.readInteger("Main", "Entries", 0), 200);
    expectWholeAdvancedMacros(dir, catalogue);
    std::multiset<std::string> expected;
    for (int i = 1; i <= 200; ++i) {
        expected.insert("Old " + std::to_string(i));
        expected.insert("New " + std::to_string(i));
    }
    for (const std::string& name : gone) {
        ASSERT_EQ(expected.count(name), 1u) << name << " deleted twice, or never made";
        expected.erase(name);
        EXPECT_FALSE(std::filesystem::exists(dir.file(name + ".key"))) << name;
    }
    EXPECT_EQ(names(catalogue), expected);
}

// A rename reaches only the macro the dialog showed, however the other copy renumbers: every
// macro that was not deleted is there once, under its name or its new name.
TEST(ChangesFromTwoCopies, RenamesWhileAnotherCopyDeletesRenameOnlyTheMacroShown) {
    testing::TempDir dir;
    writeMacros(dir, "M", 150, MacroType::kLaunch);
    Copy renamer(dir, "renamer", {"rename-second", "100"});
    Copy deleter(dir, "deleter", {"delete-first", "100"});
    renamer.deleted();
    std::set<std::string> gone;
    for (const std::string& name : deleter.deleted()) {
        gone.insert(name.substr(0, name.find('+')));
    }
    Catalogue catalogue(dir.file("macros.ini"));
    std::multiset<std::string> expected;
    for (int i = 1; i <= 150; ++i) {
        if (!gone.contains("M" + std::to_string(i))) {
            expected.insert("M" + std::to_string(i));
        }
    }
    std::multiset<std::string> found;
    for (const ShownMacro& macro : macrosOf(catalogue)) {
        const std::string name = macro.name.substr(0, macro.name.find('+'));
        found.insert(name);
        // The launch is the macro's own: the rename wrote the command it showed.
        EXPECT_EQ(catalogue.readString("Macro" + std::to_string(macro.slot), "FileName"),
                  "run " + name + "~~~~")
            << macro.name;
    }
    EXPECT_EQ(found, expected);
}

// Both copies delete from lists read once: each deletes only the macros it chose, and every
// other macro stays with its file.
TEST(ChangesFromTwoCopies, DeletesFromListsOutOfDateDeleteOnlyTheMacrosChosen) {
    testing::TempDir dir;
    writeMacros(dir, "D", 120, MacroType::kAdvanced);
    std::vector<std::string> first{"delete"}, second{"delete"};
    std::set<std::string> kept;
    for (int i = 1; i <= 120; ++i) {
        const std::string name = "D" + std::to_string(i);
        switch (i % 3) {
            case 0:
                first.push_back(name);
                break;
            case 1:
                second.push_back(name);
                break;
            default:
                kept.insert(name);
        }
    }
    Copy a(dir, "a", first);
    Copy b(dir, "b", second);
    EXPECT_EQ(a.deleted().size(), first.size() - 1);
    EXPECT_EQ(b.deleted().size(), second.size() - 1);
    Catalogue catalogue(dir.file("macros.ini"));
    expectWholeAdvancedMacros(dir, catalogue);
    const std::multiset<std::string> found = names(catalogue);
    EXPECT_EQ(found, std::multiset<std::string>(kept.begin(), kept.end()));
    for (int i = 1; i <= 120; ++i) {
        const std::string name = "D" + std::to_string(i);
        EXPECT_EQ(std::filesystem::exists(dir.file(name + ".key")), kept.contains(name)) << name;
    }
}

}  // namespace
}  // namespace keyloom
