// Where the program finds its help: installed beside the prefix's bin folder, or in the build
// tree beside the program.

#include "core/app/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace keyloom {
namespace {

struct FolderCase {
    const char* name;
    std::vector<std::string> helpFolders;   // folders of the tree that hold Keyloom.html
    std::vector<std::string> emptyFolders;  // folders of the tree without it
    std::string expected;                   // the folder found, relative to the tree
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.expected;
}

class FindHelpFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FindHelpFolder, TakesTheFirstFolderThatHoldsTheHelp) {
    const testing::TempDir tree;
    std::filesystem::create_directories(tree.path() / "bin");
    for (const auto& folder : GetParam().emptyFolders) {
        std::filesystem::create_directories(tree.path() / folder);
    }
    for (const auto& folder : GetParam().helpFolders) {
        std::filesystem::create_directories(tree.path() / folder);
        tree.write(folder + "/Keyloom.html", "<html></html>");
    }
    const auto root = std::filesystem::canonical(tree.path()).string();
    EXPECT_EQ(findHelpFolder(root + "/bin"), root + "/" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FindHelpFolder,
    ::testing::Values(
        FolderCase{"Installed", {"share/keyloom/help"}, {}, "share/keyloom/help/"},
        FolderCase{"BuildTree", {"bin/help"}, {}, "bin/help/"},
        FolderCase{
            "BothPreferInstalled", {"bin/help", "share/keyloom/help"}, {}, "share/keyloom/help/"},
        // A folder without the help file is no help folder.
        FolderCase{"EmptyInstalledFolder", {"bin/help"}, {"share/keyloom/help"}, "bin/help/"},
        FolderCase{"NoneFallsBackToInstalled", {}, {"bin/help"}, "share/keyloom/help/"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom
