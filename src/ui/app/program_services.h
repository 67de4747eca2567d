#pragma once
// What the program's windows ask of the program that wires them together and have answered at
// once: the catalogue and the Keyloom folder, the macro list's refresh, the hotkey bank, the
// recording, the state kept per slot, and shortcut files. A form holds this interface, never
// the program itself; what it tells the program happened, it signals.

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/triggers/shell_folder.h"
#include "platform/platform.h"

namespace keyloom {
class RecordingControl;
}  // namespace keyloom

namespace keyloom::ui {

class HotKeyEditServices;

class ProgramServices {
public:
    virtual ~ProgramServices() = default;

    virtual Catalogue& catalogue() = 0;
    // The folder of the catalogue and the macro files, with its trailing separator.
    virtual const std::string& macroFolder() const = 0;

    // The macro list window shows the catalogue's rows again, if they have changed.
    virtual void updateMacroList() = 0;
    // AssignMacroHotKeys: the hotkey bank reloaded from the catalogue, then the list.
    virtual void assignMacroHotKeys() = 0;
    // Both again from the catalogue as another copy has left it: the list also when no slot is
    // left, which the bank does not list.
    void reloadFromCatalogue() {
        assignMacroHotKeys();
        updateMacroList();
    }
    // HotKeysSuspended: while set, the hotkey bank turns every press away.
    virtual void setHotKeysSuspended(bool suspended) = 0;
    virtual bool hotKeysSuspended() const = 0;
    // The one recorder's recording and trial playback, for the assistant and the properties
    // dialog.
    virtual RecordingControl& recording() = 0;
    // Whether the desktop lets the program watch what is typed into other programs: the
    // abbreviations need it.
    virtual bool canWatchTyping() const = 0;
    // The keyboard layout of the desktop: it names the keys of hotkeys.
    virtual const platform::KeyboardLayout& keyboardLayout() const = 0;
    // What the hotkey fields (HotKeyEdit) of the forms ask: key names and taken keys.
    virtual HotKeyEditServices& hotKeyEditServices() = 0;
    // The slots after `slot` have moved down by one: state kept per slot follows them.
    virtual void slotDeleted(int slot) = 0;
    // A shortcut file in `folder` that runs slot `slot` and ends; throws the writer's error
    // ("Erreur en écriture.") when it cannot be made, for the caller's error report.
    virtual void Shortcut_Create(TShellFolder folder, int slot) = 0;
};

}  // namespace keyloom::ui
