#include "core/catalogue/macro_properties.h"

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
    return shown;
}

std::optional<PropertiesRefusal> MacroPropertiesEdit::confirm(
    const PropertiesFields& fields, const std::optional<std::string>& newRecording) {
    const std::string section = macroSection(m_slot);
    const std::string name = storedMacroName(fields.name);
    // A name of blanks alone would be stored empty: it is no name.
    if (name.empty()) {
        return PropertiesRefusal{kNoPropertiesNameMessage};
    }
    const int type = m_catalogue.readInteger(section, kType, 0);
    const std::string command = text::trimTrailingControl(fields.launch.command);
    if (type == kLaunch && command.empty()) {
        return PropertiesRefusal{kNoCommandLineMessage, true};
    }
    const std::string storedName = m_catalogue.readString(section, kName);
    // Blanks at the ends of the field are not stored: a name they alone change is no rename.
    const bool renamed = name != storedName;
    // Two slots of one name would name one file, and one of the macros would be lost.
    if (renamed) {
        if (auto refusal = nameRefusal(name, otherSlotNames(m_catalogue, m_slot))) {
            return PropertiesRefusal{*refusal};
        }
    }

    m_catalogue.writeInteger(section, kHotKey, fields.hotKey);
    const std::string storedFile = m_catalogue.readString(section, kFileName);
    const std::string ownFile = hasOwnFile(type) ? fileFor(name, type, storedFile) : "";
    if (newRecording && isRecorded(type)) {
        commitRecording(*newRecording, storedFile, ownFile);
    } else if (renamed && hasOwnFile(type)) {
        renameInFolder(storedFile, ownFile);
    }
    m_catalogue.writeString(section, kName, name);
    if (type == kLaunch) {
        m_catalogue.writeString(section, kFileName,
                                command + std::string(kLaunchSeparator) + fields.launch.parameters +
                                    std::string(kLaunchSeparator) + fields.launch.folder);
    } else if (hasOwnFile(type)) {
        m_catalogue.writeString(section, kFileName, ownFile);
    }
    if (type == kAdvanced) {
        // The assistant's Save wrote the text under the stored name.
        renameInFolder(macroFileName(EditedMacroName, kAdvanced), ownFile);
    }
    if (type == kRecordedMouse) {
        m_catalogue.writeInteger(section, kSpeed, fields.highSpeed ? 2 : 1);
    }
    m_catalogue.writeString(section, kTrigger, fields.trigger);
    return std::nullopt;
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

// The new recording takes the place of the slot's file `ownFile`. A recording that never
// reached the disk leaves the old file where it is.
void MacroPropertiesEdit::commitRecording(const std::string& recording,
                                          const std::string& storedFile,
                                          const std::string& ownFile) const {
    std::error_code ignored;
    if (!std::filesystem::exists(recording, ignored)) {
        return;
    }
    if (isMacroFile(storedFile)) {
        std::filesystem::remove(m_folder + storedFile, ignored);
    }
    fs::renameWithoutReplacing(recording, m_folder + ownFile);
}

void MacroPropertiesEdit::renameInFolder(const std::string& from, const std::string& to) const {
    if (isMacroFile(from) && isMacroFile(to)) {
        fs::renameWithoutReplacing(m_folder + from, m_folder + to);
    }
}

std::string MacroPropertiesEdit::advancedFile() const {
    return m_folder + macroFileName(EditedMacroName, kAdvanced);
}

std::string MacroPropertiesEdit::loadAdvancedText() const {
    if (!isMacroFile(macroFileName(EditedMacroName, kAdvanced))) {
        throw Error("Cannot open file " + advancedFile());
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
        throw Error("Cannot create file " + path);
    }
    writeMacroText(path, text);
}

}  // namespace keyloom
