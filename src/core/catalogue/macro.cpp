#include "core/catalogue/macro.h"

#include "core/catalogue/catalogue_keys.h"

namespace keyloom {

using namespace catalogue_keys;

namespace {

// A key of the slot as stored, empty when it is missing.
std::string_view slotValue(const ProfileDocument& doc, int slot, std::string_view key) {
    return doc.readSlotValue(slot, key).value_or(std::string_view());
}

}  // namespace

Macro readMacro(const ProfileDocument& doc, int slot) {
    const std::string section = macroSection(slot);
    Macro macro;
    macro.name = doc.readString(section, kName);
    macro.type = static_cast<MacroType>(doc.readInteger(section, kType, 0));
    macro.hotKey = doc.readInteger(section, kHotKey, 0);
    macro.fileName = doc.readString(section, kFileName);
    macro.trigger = doc.readString(section, kTrigger);
    macro.abbreviation = doc.readString(section, kAbbreviation);
    macro.speed = doc.readInteger(section, kSpeed, 1);
    return macro;
}

void writeMacro(ProfileDocument& doc, int slot, const Macro& macro) {
    const std::string section = macroSection(slot);
    doc.writeString(section, kName, macro.name);
    if (macro.type != MacroType::kNone) {
        doc.writeInteger(section, kType, static_cast<std::int32_t>(macro.type));
    }
    doc.writeInteger(section, kHotKey, macro.hotKey);
    if (macro.type == MacroType::kLaunch) {
        doc.writeString(section, kFileName, macro.fileName);
    }
    doc.writeString(section, kTrigger, macro.trigger);
    if (!macro.abbreviation.empty() || !doc.readString(section, kAbbreviation).empty()) {
        doc.writeString(section, kAbbreviation, macro.abbreviation);
    }
    if (hasOwnFile(macro.type)) {
        doc.writeString(section, kFileName, macro.fileName);
    }
    if (macro.type == MacroType::kRecordedMouse) {
        doc.writeInteger(section, kSpeed, macro.speed);
    }
}

std::string macroName(const ProfileDocument& doc, int slot, std::string_view defaultName) {
    return doc.readString(macroSection(slot), kName, defaultName);
}

std::string listedMacroName(const ProfileDocument& doc, int slot) {
    return macroName(doc, slot, "Macro" + std::to_string(slot));
}

std::string_view storedMacroName(const ProfileDocument& doc, int slot) {
    return slotValue(doc, slot, kName);
}

std::int32_t macroHotKey(const ProfileDocument& doc, int slot) {
    const auto value = doc.readSlotValue(slot, kHotKey);
    return value ? parseProfileInteger(*value).value_or(0) : 0;
}

std::string macroTrigger(const ProfileDocument& doc, int slot) {
    return std::string(slotValue(doc, slot, kTrigger));
}

std::string macroAbbreviation(const ProfileDocument& doc, int slot) {
    return std::string(slotValue(doc, slot, kAbbreviation));
}

std::string foundHandles(const ProfileDocument& doc, int slot) {
    return std::string(slotValue(doc, slot, kFoundHandle));
}

bool listsFoundHandles(const ProfileDocument& doc, int slot) {
    return !slotValue(doc, slot, kFoundHandle).empty();
}

void writeFoundHandles(ProfileDocument& doc, int slot, std::string_view handles) {
    doc.writeString(macroSection(slot), kFoundHandle, handles);
}

}  // namespace keyloom
