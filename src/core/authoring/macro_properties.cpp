#include "core/authoring/macro_properties.h"

#include <filesystem>
#include <system_error>

#include "core/authoring/macro_name_rules.h"
#include "core/authoring/new_macro.h"
#include "core/authoring/wizard_flow.h"
#include "core/catalogue/file_system.h"
#include "core/catalogue/macro.h"
#include "core/catalogue/macro_names.h"
#include "core/error.h"
#include "core/playback/script_file.h"
#include "core/text/text.h"
#include "core/text/user_text.h"
#include "core/triggers/abbreviation_rules.h"

namespace keyloom {

namespace {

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
    const auto doc = m_catalogue.current();  // one look at the file for the whole slot
    const Macro stored = readMacro(*doc, slot);
    MacroProperties shown;
    shown.type = stored.type;
    if (shown.type == MacroType::kLaunch) {
        shown.launch = stored.launch();
    }
    if (isRecorded(shown.type)) {
        shown.fileName = stored.fileName;
    }
    if (shown.type == MacroType::kRecordedMouse) {
        shown.highSpeed = stored.speed != 1;
    }
    if (isKnownType(shown.type)) {
        EditedMacroType = shown.type;
    }
    shown.name = stored.name;
    EditedMacroName = shown.name;
    shown.hotKey = static_cast<std::uint16_t>(stored.hotKey);
    shown.trigger = stored.trigger;
    shown.abbreviation = stored.abbreviation;
    m_shown = macroInSlot(*doc, slot);
    return shown;
}

std::optional<PropertiesRefusal> MacroPropertiesEdit::confirm(
    const PropertiesFields& fields, const std::optional<std::string>& newRecording) {
    const std::string name = storedMacroName(fields.name);
    // A name of blanks alone would be stored empty: it is no name.
    if (name.empty()) {
        return PropertiesRefusal{UserText::tr(kNoPropertiesNameMessage)};
    }
    const MacroType type = m_shown.type;
    const std::string command = text::trimTrailingControl(fields.launch.command);
    if (type == MacroType::kLaunch && command.empty()) {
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
            Macro macro = readMacro(doc, m_slot);
            const bool renamed = name != macro.name;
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
            const std::string storedFile = macro.fileName;
            const std::string ownFile = hasOwnFile(type) ? fileFor(name, type, storedFile) : "";
            if (newRecording && isRecorded(type)) {
                commitRecording(files, *newRecording, storedFile, ownFile);
            } else if (renamed && hasOwnFile(type)) {
                files.rename(storedFile, ownFile);
            }
            if (type == MacroType::kAdvanced) {
                // The assistant's Save wrote the text under the stored name.
                files.rename(macroFileName(EditedMacroName, MacroType::kAdvanced), ownFile);
            }
            macro.name = name;
            macro.hotKey = fields.hotKey;
            macro.trigger = fields.trigger;
            if (type == MacroType::kLaunch) {
                macro.fileName =
                    joinLaunchValue({command, fields.launch.parameters, fields.launch.folder});
            } else if (hasOwnFile(type)) {
                macro.fileName = ownFile;
            }
            macro.abbreviation = abbreviation;
            if (type == MacroType::kRecordedMouse) {
                macro.speed = fields.highSpeed ? 2 : 1;
            }
            writeMacro(doc, m_slot, macro);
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
std::string MacroPropertiesEdit::fileFor(const std::string& name, MacroType type,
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
    return m_folder + macroFileName(EditedMacroName, MacroType::kAdvanced);
}

std::string MacroPropertiesEdit::loadAdvancedText() const {
    if (!isMacroFile(macroFileName(EditedMacroName, MacroType::kAdvanced))) {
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
    if (!isMacroFile(macroFileName(EditedMacroName, MacroType::kAdvanced))) {
        throw Error(UserText::tr("Cannot create file %1", {path}));
    }
    writeMacroText(path, text);
}

}  // namespace keyloom
