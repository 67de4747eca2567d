#include "core/catalogue/macro_list_rules.h"

#include "core/catalogue/catalogue_keys.h"
#include "core/text/user_text.h"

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
            return UserText::tr("%1 - Starts an Application or Document", {text});
        case 2:
            return UserText::tr("%1 - Plays back Keystrokes", {text});
        case 3:
            return UserText::tr("%1 - Plays back Mouse and Keyboard", {text});
        case 4:
            return UserText::tr("%1 - Advanced Macro", {text});
        default:
            return text;
    }
}

}  // namespace keyloom
