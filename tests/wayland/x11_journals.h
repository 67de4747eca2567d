#pragma once
// Journals as the X11 recorder writes them, for replays on sway: a header with the keysyms of
// an X server's evdev keymap at the keys used, and a recording of the pointer and a key whose
// replay a foot terminal with mouse reporting logs in a form that mouseJournalLog matches.

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "platform/common/journal_file.h"

namespace keyloom::testing {

constexpr std::uint8_t kKeycodeOfX = 53;  // on an X server's evdev keymap
constexpr std::uint8_t kKeycodeOfEscape = 9;

// Writes the journal to `path`; the failures are the test's.
void writeX11Journal(const std::string& path, const std::vector<journal::Event>& events);

// A move, a left click, a right click further right and down, the wheel down, and x.
std::vector<journal::Event> mouseJournal();

// What foot's SGR mouse reporting logs of mouseJournal: left press and release at one cell
// (groups 1, 2), right press and release at another (3, 4), the wheel down there (foot reports
// a wheel click as several lines), then the key.
const std::regex& mouseJournalLog();

}  // namespace keyloom::testing
