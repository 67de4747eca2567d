/*
 * Compares window titles one at a time and leaves the outcome in the caller's WindowSearch, whose
 * wantedTitle must be set beforehand.
 */
#include "core/playback/window_search.h"

#include "core/text/text.h"

namespace keyloom {
namespace {

// Titles are read into a buffer of 250 characters, so only the first 249 are seen.
constexpr std::size_t kTitleChars = 249;

bool sameTitle(std::string_view title, std::string_view wanted) {
    return text::equalsIgnoringAsciiCase(text::trimmedView(title), text::trimmedView(wanted));
}

}  // namespace

bool FindTitledWindow(const platform::WindowSystem& windows, platform::WindowId window,
                      WindowSearch& search) {
    // The title is cut before it is trimmed, so leading blanks use up part of the 249 characters.
    const std::string title = windows.windowTitle(window);
    if (sameTitle(text::utf8Prefix(title, kTitleChars), search.wantedTitle)) {
        search.found = true;
        search.foundWindow = window;
        return false;
    }
    // Clears a match that an earlier search left in the same record.
    search.found = false;
    return true;
}

void searchTopLevelWindows(const platform::WindowSystem& windows, WindowSearch& search) {
    for (const auto window : windows.topLevelWindows()) {
        if (!FindTitledWindow(windows, window, search)) {
            return;
        }
    }
}

}  // namespace keyloom
