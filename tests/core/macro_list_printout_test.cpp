// The lines of the printed macro list.

#include <gtest/gtest.h>

#include "core/printing/macro_list_printout.h"

namespace keyloom {
namespace {

const std::string kHeader = "HOTKEY      \t\tMACRO NAME";
// The parentheses matter: with braces the string would hold two characters, the one with code 33
// and "_".
const std::string kRule(33, '_');

MacroRow row(std::string hotkeyText, std::string name) {
    MacroRow r;
    r.name = std::move(name);
    r.hotkeyText = std::move(hotkeyText);
    return r;
}

TEST(MacroListPrintout, WithoutHotkeysOnlyTheHeaderAndTheRule) {
    EXPECT_EQ(macroListPrintout({}), (std::vector<std::string>{kHeader, kRule}));
    EXPECT_EQ(macroListPrintout({row("", "Launch"), row("", "Type")}),
              (std::vector<std::string>{kHeader, kRule}));
}

// The lengths lie on both sides of the limit: up to 8 characters a hotkey gets three tabs, from 9
// on two. Characters count, not bytes, since the 11 bytes of the last umlaut hotkey would
// otherwise give it two. A row without a hotkey is dropped, but one without a name keeps its line
// and its tabs.
TEST(MacroListPrintout, OneLinePerHotkeyInListOrderWithTabsByHotkeyLength) {
    const std::vector<MacroRow> rows{
        row("Shift+Ctrl+F12", "Long"),  // 14 characters: two tabs
        row("", "No hotkey"),           // left out
        row("Ctrl+F5", "Short"),        // 7: three tabs
        row("Ctrl+F12", "Eight"),       // 8: three tabs
        row("Shift+F10", "Nine"),       // 9: two tabs
        row("Alt+\xC3\x84", "Umlaut"),  // 5 characters in 6 bytes: three tabs
        row("Ctrl+\xC3\x84\xC3\x84\xC3\x84", "Eight in UTF-8"),  // 8 characters, 11 bytes
        row("Ctrl+A", ""),
    };
    const std::vector<std::string> expected{
        kHeader,
        kRule,
        "Shift+Ctrl+F12\t\tLong",
        "Ctrl+F5\t\t\tShort",
        "Ctrl+F12\t\t\tEight",
        "Shift+F10\t\tNine",
        "Alt+\xC3\x84\t\t\tUmlaut",
        "Ctrl+\xC3\x84\xC3\x84\xC3\x84\t\t\tEight in UTF-8",
        "Ctrl+A\t\t\t",
    };
    EXPECT_EQ(macroListPrintout(rows), expected);
}

}  // namespace
}  // namespace keyloom
