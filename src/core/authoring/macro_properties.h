#pragma once
// The macro properties dialog without its widgets: what it shows of a slot, what its OK writes
// and renames, and the advanced macro text it edits. One object serves every opening; each
// opening starts with show(slot).

#include <cstdint>
#include <optional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/file_changes.h"
#include "core/catalogue/macro_files.h"
#include "core/catalogue/shown_macro.h"
#include "core/text/user_text.h"

namespace keyloom {

// What the dialog shows of a slot.
struct MacroProperties {
    // As stored; a type the program does not make changes no field.
    MacroType type = MacroType::kNone;
    std::string name;
    std::uint16_t hotKey = 0;
    std::string trigger;
    LaunchValue launch;      // type 1
    std::string fileName;    // the stored FileName (the recording to replay, types 2 and 3)
    bool highSpeed = false;  // type 3: Speed other than 1
    std::string abbreviation;
};

// The fields as the user leaves them when pressing OK.
struct PropertiesFields {
    std::string name;
    std::uint16_t hotKey = 0;
    std::string trigger;
    LaunchValue launch;
    bool highSpeed = false;
    std::string abbreviation;  // as typed
};

// Why OK keeps the dialog open: the message box's text, and the control that takes the focus.
struct PropertiesRefusal {
    std::string message;
    bool focusesBrowse = false;        // else the name field
    bool focusesAbbreviation = false;  // else the name field
    bool operator==(const PropertiesRefusal&) const = default;
};

inline constexpr const char* kNoPropertiesNameMessage =
    UserText::noop("Please enter a name for this macro.");

class MacroPropertiesEdit {
public:
    // `folder`: the Keyloom folder with its trailing separator.
    MacroPropertiesEdit(Catalogue& catalogue, std::string folder);

    // FormShow's reads of slot `slot`. Sets EditedMacroName, and EditedMacroType for types 1 to
    // 4.
    MacroProperties show(int slot);

    // OK: checks the fields (a changed name as the assistant checks a new one, the abbreviation
    // by its rules), then writes HotKey, renames the macro's file or, given `newRecording` (the
    // file of a recording made in this opening), puts that in its place, and writes Name,
    // FileName, Speed, Trigger and Abbreviation, all in one locked write. A refusal writes nothing.
    // A rename never replaces a file that is there; one that cannot be made is left undone,
    // silently. Throws CatalogueChanged, writing nothing, when the slot no longer holds the macro
    // show() found there (another copy changed the list), and Error "Unable to write to ..." when
    // the write fails; then every file is back where it was.
    std::optional<PropertiesRefusal> confirm(const PropertiesFields& fields,
                                             const std::optional<std::string>& newRecording);

    // The edited advanced macro's text, blanks around it removed, lines ended by "\n". Throws
    // Error "Cannot open file ..." when the file cannot be read.
    std::string loadAdvancedText() const;
    // The assistant's Save in edit mode: writes `text` (UTF-8, exactly) into the file of the
    // stored name; OK renames it with the rest of the slot, Cancel leaves slot and file
    // agreeing. Throws Error "Cannot create file ...".
    void saveAdvancedText(const std::string& text) const;

    const std::string& editedMacroName() const { return EditedMacroName; }
    MacroType editedMacroType() const { return EditedMacroType; }
    int slot() const { return m_slot; }

private:
    std::string advancedFile() const;
    std::string fileFor(const std::string& name, MacroType type,
                        const std::string& storedFile) const;
    void commitRecording(FileChanges& files, const std::string& recording,
                         const std::string& storedFile, const std::string& ownFile) const;

    Catalogue& m_catalogue;
    std::string m_folder;
    int m_slot = 0;
    ShownMacro m_shown;           // what show() found in the slot: OK changes nothing else
    std::string EditedMacroName;  // the slot's Name as read when the dialog was shown
    MacroType EditedMacroType = MacroType::kNone;
};

}  // namespace keyloom
