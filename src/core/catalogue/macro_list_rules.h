#pragma once
// What the macro list window does after a click, a mouse release, a key release or a delete:
// which of its items it enables or disables, and what its status bar shows. Only a mouse
// release enables "Edit Macro"; keyboard selection changes the status text alone; a delete
// leaves nothing chosen.

#include <optional>
#include <string>

#include "core/catalogue/catalogue.h"

namespace keyloom {

enum class ListAction { kClick, kMouseUp, kKeyUp, kDeleted };

struct ListState {
    bool hasRows = false;
    bool rowSelected = false;
    bool rowFocused = false;  // a row holds the list's focus mark
    bool windowInForeground = false;
};

enum class StatusChange { kKeep, kShowSelected, kClear };

// Each item's new enabled state; nullopt leaves it as it was.
struct ListItemChanges {
    std::optional<bool> deleteButton;        // Delete Macro
    std::optional<bool> deleteMenuItem;      // the shortcut menu's Delete Macro
    std::optional<bool> editButton;          // Edit Macro
    std::optional<bool> propertiesMenuItem;  // the shortcut menu's Properties
    std::optional<bool> createShortcutMenu;  // the shortcut menu's Create Shortcut submenu
    StatusChange status = StatusChange::kKeep;
    bool operator==(const ListItemChanges&) const = default;
};

ListItemChanges listItemChanges(ListAction action, const ListState& state);

// The status bar's text for slot N: its name and what its type does.
std::string macroStatusText(const Catalogue& catalogue, int slot);

}  // namespace keyloom
