/*
 * Checks the top-level windows in turn and stops at the first whose title, cut and then trimmed,
 * equals the wanted one; the outcome goes back through the search record.
 */
#include "core/playback/window_search.h"

#include "core/text/text.h"

namespace keyloom {

std::string_view searchedTitle(std::string_view title) {
    constexpr std::size_t kTitleChars = 249;
    return text::utf8Prefix(title, kTitleChars);
}

bool sameTitle(std::string_view searched, std::string_view wanted) {
    return text::equalsIgnoringAsciiCase(text::trimmedView(searched), text::trimmedView(wanted));
}

bool FindTitledWindow(const platform::WindowSystem& windows, platform::WindowId window,
                      WindowSearch& search) {
    const std::string title = windows.windowTitle(window);
    if (sameTitle(searchedTitle(title), search.wantedTitle)) {
        search.found = true;
        search.foundWindow = window;
        return false;
    }
    search.found = false;
    return true;
}

// With no windows at all the record keeps its old contents, so begin each search with a fresh one.
void searchTopLevelWindows(const platform::WindowSystem& windows, WindowSearch& search) {
    for (const auto window : windows.topLevelWindows()) {
        if (!FindTitledWindow(windows, window, search)) {
            return;
        }
    }
}

}  // namespace keyloom
