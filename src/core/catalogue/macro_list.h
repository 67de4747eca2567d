#pragma once
// The rows of the macro list window, built from the catalogue.

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_files.h"
#include "platform/platform.h"

namespace keyloom {

struct MacroRow {
    static constexpr int kNoImage = -1;
    int image = kNoImage;  // 0 launch, 1 keystrokes and advanced, 2 mouse and keyboard
    std::string name;
    std::string hotkeyText;
    std::string trigger;
    MacroType type = MacroType::kNone;  // the slot's Type
    bool operator==(const MacroRow&) const = default;
};

// One row per slot 1..Entries, in order (up to the last slot with a section: see slots.h).
std::vector<MacroRow> macroListRows(const Catalogue& catalogue,
                                    const platform::KeyboardLayout& layout);

}  // namespace keyloom
