#include "core/app/help_pages.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace keyloom {

HelpLocation helpLocation(HelpPage page) {
    switch (page) {
        case HelpPage::kOperation:
            return {"Keyloom.html", "Operation"};
        case HelpPage::kProperties:
            return {"Keyloom.html", "Properties"};
        case HelpPage::kQuestions:
            return {"Keyloomfaq.html", ""};
        case HelpPage::kHome:
            return {"Keyloom.html", ""};
        case HelpPage::kUpgrade:
            return {"Keyloom.html", "Upgrade"};
        case HelpPage::kProducts:
            return {"Keyloom.html", "Products"};
        case HelpPage::kSupport:
            return {"Keyloomfaq.html", "Support"};
    }
    return {"Keyloom.html", ""};
}

namespace {

std::string folderText(const std::filesystem::path& folder) {
    std::error_code error;
    // Resolves ".." and links yet accepts a tail that does not exist, which the fallback folder
    // may have. On error the path is only tidied as text.
    const auto canonical = std::filesystem::weakly_canonical(folder, error);
    return (error ? folder.lexically_normal() : canonical).string() + "/";
}

}  // namespace

std::string findHelpFolder(const std::string& programFolder) {
    const std::filesystem::path program(programFolder);
    const std::array<std::filesystem::path, 2> candidates{
        program / ".." / "share" / "keyloom" / "help",
        program / "help",
    };
    for (const auto& folder : candidates) {
        std::error_code error;
        // With the error argument, a folder that cannot be read counts as one without help instead
        // of throwing.
        if (std::filesystem::is_regular_file(folder / "Keyloom.html", error)) {
            return folderText(folder);
        }
    }
    return folderText(candidates[0]);
}

}  // namespace keyloom
