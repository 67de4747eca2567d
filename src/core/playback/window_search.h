#pragma once
// The search over the top-level windows for one whose title equals a wanted title, letter case
// and surrounding blanks ignored, visibility not looked at. Each search owns its record, so a
// trigger scan that runs while a script waits for a window leaves the wait's search alone.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace keyloom {

// The part of a window's title that a search sees (titles are read into a buffer of 250
// characters, so only the first 249 count).
std::string_view searchedTitle(std::string_view title);
// Whether a searched title is the wanted one: letter case (ASCII) and blanks around ignored.
bool sameTitle(std::string_view searched, std::string_view wanted);

struct WindowSearch {
    std::string wantedTitle;
    bool found = false;
    platform::WindowId foundWindow = 0;
};

// The enumeration callback: records a match and returns false (stop), or returns true (go on).
bool FindTitledWindow(const platform::WindowSystem& windows, platform::WindowId window,
                      WindowSearch& search);

// Enumerates the top-level windows, top of the stacking order first, with FindTitledWindow.
void searchTopLevelWindows(const platform::WindowSystem& windows, WindowSearch& search);

}  // namespace keyloom
