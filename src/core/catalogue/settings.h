#pragma once
// The program's settings in the catalogue, [Main] and [Position]: one table of their keys and
// defaults. Every other part reads and writes a setting by its entry here, never by key name;
// a new setting is one more line of the table.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/profile_document.h"

namespace keyloom {

struct IntegerSetting {
    std::string_view section;
    std::string_view key;
    std::int32_t defaultValue;
};

struct BoolSetting {
    std::string_view section;
    std::string_view key;
    bool defaultValue;
};

struct TextSetting {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
};

namespace settings {

// [Main]
// Entries: the number of macro slots (slots.h bounds what a loop visits).
inline constexpr IntegerSetting kEntries{"Main", "Entries", 0};
inline constexpr BoolSetting kFirstRun{"Main", "FirstRun", true};
// Milliseconds between two looks for the windows of the window triggers.
inline constexpr IntegerSetting kSearchInterval{"Main", "SearchInterval", 1000};
inline constexpr BoolSetting kShowHints{"Main", "Show Hints", true};
// What separates the title from the text in the WaitFor command of a macro.
inline constexpr TextSetting kWaitForSeparator{"Main", "WaitForSeparator", "~~"};
// Whether the user's own Esc stops every running macro.
inline constexpr BoolSetting kStopOnEscape{"Main", "StopOnEscape", true};

// [Position]: the list window's placement. The width stands for all four: a catalogue without
// one has never stored a placement. Top and Left default to a centred window (readers pass that
// default).
inline constexpr IntegerSetting kWidth{"Position", "Width", 421};
inline constexpr IntegerSetting kHeight{"Position", "Height", 343};
inline constexpr IntegerSetting kTop{"Position", "Top", 0};
inline constexpr IntegerSetting kLeft{"Position", "Left", 0};

}  // namespace settings

inline std::int32_t readSetting(const ProfileDocument& doc, const IntegerSetting& setting) {
    return doc.readInteger(setting.section, setting.key, setting.defaultValue);
}
inline bool readSetting(const ProfileDocument& doc, const BoolSetting& setting) {
    return doc.readBool(setting.section, setting.key, setting.defaultValue);
}
inline std::string readSetting(const ProfileDocument& doc, const TextSetting& setting) {
    return doc.readString(setting.section, setting.key, setting.defaultValue);
}
// With a default only known when reading (Top and Left centre the window on the screen).
inline std::int32_t readSetting(const ProfileDocument& doc, const IntegerSetting& setting,
                                std::int32_t defaultValue) {
    return doc.readInteger(setting.section, setting.key, defaultValue);
}

inline void writeSetting(ProfileDocument& doc, const IntegerSetting& setting, std::int32_t value) {
    doc.writeInteger(setting.section, setting.key, value);
}
inline void writeSetting(ProfileDocument& doc, const BoolSetting& setting, bool value) {
    doc.writeBool(setting.section, setting.key, value);
}
inline void writeSetting(ProfileDocument& doc, const TextSetting& setting, std::string_view value) {
    doc.writeString(setting.section, setting.key, value);
}

// The catalogue as it is now, and one locked write of it.
template <typename Setting>
auto readSetting(const Catalogue& catalogue, const Setting& setting) {
    return readSetting(*catalogue.current(), setting);
}
template <typename Setting, typename Value>
void writeSetting(Catalogue& catalogue, const Setting& setting, const Value& value) {
    catalogue.edit([&](ProfileDocument& doc) { writeSetting(doc, setting, value); });
}

}  // namespace keyloom
