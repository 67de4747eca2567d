#pragma once
// A macro as a window showed it: the slot, and the name and type that slot held then. Another
// running copy may have added, deleted or renamed macros since, so every change a window makes
// to one macro first checks, under the catalogue's lock, that the slot still holds that macro.

#include <string>

#include "core/catalogue/macro_files.h"
#include "core/catalogue/profile_document.h"
#include "core/error.h"
#include "core/text/user_text.h"

namespace keyloom {

inline constexpr const char* kCatalogueChangedMessage =
    UserText::noop("The macro list was changed by another copy of Keyloom; it has been reloaded.");

// The type macroInSlot gives a slot the catalogue does not hold: no file holds it.
inline constexpr MacroType kNoSlot = static_cast<MacroType>(-1);

struct ShownMacro {
    int slot = 0;
    std::string name;  // Name as the list shows it: "Macro" and the number for a slot without
    MacroType type = MacroType::kNone;
    bool operator==(const ShownMacro&) const = default;
};

// The change found another macro in the slot than the window showed: nothing was written.
class CatalogueChanged : public Error {
public:
    CatalogueChanged() : Error(UserText::tr(kCatalogueChangedMessage)) {}
};

// Slot `slot` as the catalogue holds it now (a slot above Entries holds nothing: its name is
// empty and its type kNoSlot, which no window shows).
ShownMacro macroInSlot(const ProfileDocument& doc, int slot);

// Throws CatalogueChanged unless the slot holds the shown macro now.
void expectShownMacro(const ProfileDocument& doc, const ShownMacro& shown);

}  // namespace keyloom
