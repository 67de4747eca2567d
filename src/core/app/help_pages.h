#pragma once
// The pages of Keyloom's HTML help, and where the help is: installed, it sits in
// share/keyloom/help beside the prefix's bin folder; in the build tree, in a folder help beside
// the program.

#include <string>

namespace keyloom {

enum class HelpPage {
    kOperation,   // how Keyloom is used (F1, Help buttons, the tray's "&Operation")
    kProperties,  // the properties dialog (F1 there)
    kQuestions,   // frequently asked questions
    kHome,        // the project's pages: home, upgrades, other programs, support
    kUpgrade,
    kProducts,
    kSupport,
};

struct HelpLocation {
    std::string file;    // a file of the help folder
    std::string anchor;  // an id in that file; empty for its top
};

HelpLocation helpLocation(HelpPage page);

// The help folder, with a trailing separator, for the program in `programFolder`: the first of
// the installed folder and the build tree's that holds the help; the installed one when
// neither does.
std::string findHelpFolder(const std::string& programFolder);

}  // namespace keyloom
