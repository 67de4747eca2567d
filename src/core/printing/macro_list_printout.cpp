#include "core/printing/macro_list_printout.h"

#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {

std::vector<std::string> macroListPrintout(const std::vector<MacroRow>& rows) {
    std::vector<std::string> lines{UserText::tr("HOTKEY      \t\tMACRO NAME"),
                                   "_________________________________"};
    for (const MacroRow& row : rows) {
        if (row.hotkeyText.empty()) {
            continue;
        }
        // Short hotkey texts take one more tab so that the names line up in one column.
        const bool shortHotkey = text::toUtf32(row.hotkeyText).size() <= 8;
        lines.push_back(row.hotkeyText + (shortHotkey ? "\t\t\t" : "\t\t") + row.name);
    }
    return lines;
}

}  // namespace keyloom
