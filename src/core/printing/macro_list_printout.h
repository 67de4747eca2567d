#pragma once
// The lines of the printed macro list: a header, a rule, and the hotkey and name of every row
// that has a hotkey, in list order.

#include <string>
#include <vector>

#include "core/catalogue/macro_list.h"

namespace keyloom {

std::vector<std::string> macroListPrintout(const std::vector<MacroRow>& rows);

}  // namespace keyloom
