#include "core/authoring/macro_properties.h"

#include <filesystem>
#include <system_error>

#include "core/authoring/macro_name_rules.h"
#include "core/authoring/new_macro.h"
#include "core/authoring/wizard_flow.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/file_system.h"
#include "core/catalogue/macro_names.h"
#include "core/error.h"
#include "core/playback/script_file.h"
#include "core/text/text.h"
#include "core/text/user_text.h"
#include "core/triggers/abbreviation_rules.h"

namespace keyloom {

using namespace catalogue_keys;

namespace {

constexpr std::string_view kLaunchSeparator = "~~";

bool isRecorded(int type) {
    return type == kRecordedKeys || type == kRecordedMouse;
}

bool hasOwnFile(int type) {
    return isRecorded(type) || type == kAdvanced;
}

// A stored file name that is empty or leads out of the folder names no macro file: it is never
// renamed or deleted.
bool isMacroFile(const std::string& fileName) {
    return !fileName.empty() && namesFileInFolder(fileName);
}

}  // namespace

MacroPropertiesEdit::MacroPropertiesEdit(Catalogue& catalogue, std::string folder)
    : m_catalogue(catalogue), m_folder(std::move(folder)) {}

MacroProperties MacroPropertiesEdit::show(int slot) {
    m_slot = slot;
    const std::string section = macroSection(slot);
    MacroProperties shown;
    shown.type = m_catalogue.readInteger(section, kType, 0);
    if (shown.type == kLaunch) {
        shown.launch = splitLaunchValue(m_catalogue.readString(section, "Filename"));
    }
    if (isRecorded(shown.type)) {
        shown.fileName = m_catalogue.readString(section, "Filename");
    }
    if (shown.type == kRecordedMouse) {
        shown.highSpeed = m_catalogue.readInteger(section, kSpeed, 1) != 1;
    }
    if (shown.type >= kLaunch && shown.type <= kAdvanced) {
        EditedMacroType = shown.type;
    }
    shown.name = m_catalogue.readString(section, kName);
    EditedMacroName = shown.name;
    shown.hotKey = static_cast<std::uint16_t>(m_catalogue.readInteger(section, kHotKey, 0));
    shown.trigger = m_catalogue.readString(section, kTrigger);
    shown.abbreviation = m_catalogue.readString(section, kAbbreviation);
    m_shown = macroInSlot(m_catalogue.current(), slot);
    return shown;
}

std::optional<PropertiesRefusal> MacroPropertiesEdit::confirm(
    const PropertiesFields& fields, const std::optional<std::string>& newRecording) {
    const std::string section = macroSection(m_slot);
    const std::string name = storedMacroName(fields.name);
    // A name of blanks alone would be stored empty: it is no name.
    if (name.empty()) {
        return PropertiesRefusal{UserText::tr(kNoPropertiesNameMessage)};
    }
    const int type = m_shown.type;
    const std::string command = text::trimTrailingControl(fields.launch.command);
    if (type == kLaunch && command.empty()) {
        return PropertiesRefusal{UserText::tr(kNoCommandLineMessage), true};
    }

    // The whole OK is one locked write, made only while the slot still holds the macro shown;
    // the file renames it needs are made under the same lock and undone if the write fails.
    std::optional<PropertiesRefusal> refusal;
    FileChanges files(m_folder);
    try {
        m_catalogue.edit([&](ProfileDocument& doc) {
            expectShownMacro(doc, m_shown);
            // Blanks at the ends of the field are not stored: a name they alone change is no
            // rename.
            const bool renamed = name != doc.readString(section, kName);
            // Two slots of one name would name one file, and one of the macros would be lost.
            if (renamed) {
                if (auto taken = nameRefusal(name, otherSlotNames(doc, m_slot))) {
                    refusal = PropertiesRefusal{*taken};
                    return;
                }
            }
            const std::string abbreviation = storedAbbreviation(fields.abbreviation);
            if (auto refused =
                    abbreviationRefusal(abbreviation, otherSlotAbbreviations(doc, m_slot))) {
                refusal = PropertiesRefusal{*refused, false, true};
                return;
            }
            doc.writeInteger(section, kHotKey, fields.hotKey);
            const std::string storedFile = doc.readString(section, kFileName);
            const std::string ownFile = hasOwnFile(type) ? fileFor(name, type, storedFile) : "";
            if (newRecording && isRecorded(type)) {
                commitRecording(files, *newRecording, storedFile, ownFile);
            } else if (renamed && hasOwnFile(type)) {
                files.rename(storedFile, ownFile);
            }
            doc.writeString(section, kName, name);
            if (type == kLaunch) {
                doc.writeString(section, kFileName,
                                command + std::string(kLaunchSeparator) + fields.launch.parameters +
                                    std::string(kLaunchSeparator) + fields.launch.folder);
            } else if (hasOwnFile(type)) {
                doc.writeString(section, kFileName, ownFile);
            }
            if (type == kAdvanced) {
                // The assistant's Save wrote the text under the stored name.
                files.rename(macroFileName(EditedMacroName, kAdvanced), ownFile);
            }
            if (type == kRecordedMouse) {
                doc.writeInteger(section, kSpeed, fields.highSpeed ? 2 : 1);
            }
            doc.writeString(section, kTrigger, fields.trigger);
            // A macro that never had one keeps its section as an older Keyloom wrote it.
            if (!abbreviation.empty() || !doc.readString(section, kAbbreviation).empty()) {
                doc.writeString(section, kAbbreviation, abbreviation);
            }
        });
    } catch (...) {
        files.undo();
        throw;
    }
    files.finish();
    return refusal;
}

// The file of the slot under its new name, unless a file that is not the slot's already has
// that name (one left by a cancelled recording, say): a rename never replaces it, so the slot
// keeps naming the file its macro is in.
std::string MacroPropertiesEdit::fileFor(const std::string& name, int type,
                                         const std::string& storedFile) const {
    const std::string wanted = macroFileName(name, type);
    std::error_code ignored;
    if (wanted == storedFile || !isMacroFile(storedFile) ||
        !std::filesystem::exists(m_folder + wanted, ignored)) {
        return wanted;
    }
    return storedFile;
}

// The new recording takes the place of the slot's file `ownFile`; the old recording goes only
// once the catalogue names the new one. A recording that never reached the disk leaves the old
// file where it is.
void MacroPropertiesEdit::commitRecording(FileChanges& files, const std::string& recording,
                                          const std::string& storedFile,
                                          const std::string& ownFile) const {
    std::error_code ignored;
    if (!std::filesystem::exists(recording, ignored)) {
        return;
    }
    if (ownFile == storedFile) {
        files.replaceAfterWrite(recording, ownFile);
        return;
    }
    files.renameInto(recording, ownFile);
    if (isMacroFile(storedFile)) {
        files.removeAfterWrite(storedFile);
    }
}

std::string MacroPropertiesEdit::advancedFile() const {
    return m_folder + macroFileName(EditedMacroName, kAdvanced);
}

std::string MacroPropertiesEdit::loadAdvancedText() const {
    if (!isMacroFile(macroFileName(EditedMacroName, kAdvanced))) {
        throw Error(UserText::tr("Cannot open file %1", {advancedFile()}));
    }
    std::string script = text::toUtf8(loadScriptFile(advancedFile()));
    // The loaded lines end in CR LF; the editor's lines end in LF.
    std::string lines;
    lines.reserve(script.size());
    for (char c : script) {
        if (c != '\r') {
            lines += c;
        }
    }
    return text::trimControl(lines);
}

void MacroPropertiesEdit::saveAdvancedText(const std::string& text) const {
    const std::string path = advancedFile();
    if (!isMacroFile(macroFileName(EditedMacroName, kAdvanced))) {
        throw Error(UserText::tr("Cannot create file %1", {path}));
    }
    writeMacroText(path, text);
}

}  // namespace keyloom
