#include "core/catalogue/macro_list_rules.h"

#include "core/catalogue/catalogue_keys.h"

namespace keyloom {

ListItemChanges listItemChanges(ListAction action, const ListState& state) {
    ListItemChanges changes;
    switch (action) {
        case ListAction::kClick: {
            const bool on = state.hasRows && state.rowSelected;
            changes.deleteButton = changes.deleteMenuItem = changes.propertiesMenuItem =
                changes.createShortcutMenu = on;
            changes.status = on ? StatusChange::kShowSelected : StatusChange::kClear;
            break;
        }
        case ListAction::kMouseUp: {
            const bool on = state.hasRows && state.rowSelected && state.rowFocused;
            changes.deleteButton = changes.deleteMenuItem = changes.propertiesMenuItem =
                changes.editButton = changes.createShortcutMenu = on;
            break;
        }
        case ListAction::kKeyUp:
            if (state.windowInForeground && state.rowSelected) {
                changes.status = StatusChange::kShowSelected;
            }
            break;
        case ListAction::kDeleted:
            // The deleted macro was the chosen one: nothing is chosen now.
            changes.deleteButton = changes.deleteMenuItem = changes.editButton =
                changes.propertiesMenuItem = changes.createShortcutMenu = false;
            changes.status = StatusChange::kClear;
            break;
    }
    return changes;
}

std::string macroStatusText(const Catalogue& catalogue, int slot) {
    using namespace catalogue_keys;
    const std::string section = macroSection(slot);
    std::string text = catalogue.readString(section, kName);
    switch (catalogue.readInteger(section, kType, 0)) {
        case 1:
            return text + " - Starts an Application or Document";
        case 2:
            return text + " - Plays back Keystrokes";
        case 3:
            return text + " - Plays back Mouse and Keyboard";
        case 4:
            return text + " - Advanced Macro";
        default:
            return text;
    }
}

}  // namespace keyloom
