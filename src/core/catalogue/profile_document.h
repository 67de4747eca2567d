#pragma once
// A settings file in memory, with the semantics of private profile files: sections and keys
// match regardless of ASCII letter case, values lose their surrounding blanks and one pair of
// matching quotes on reading and come back with at most 1023 characters, integers read "0x"
// and "$" hexadecimal, booleans are written as "1" and "0". Lines it does not understand are
// kept as they stand when the file is written back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keyloom {

class ProfileDocument {
public:
    static constexpr std::size_t kMaxValueChars = 1023;

    static ProfileDocument parse(std::string_view text);
    std::string serialize() const;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Writers throw std::invalid_argument for a name or value that would break the file's
    // line structure (a line break, or a bracket or "=" in a name).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseSection(std::string_view section);
    // Gives section `from` the name `to` with all its lines; an existing `to` is erased first
    // (also when there is no `from`).
    void renameSection(std::string_view from, std::string_view to);

    // Whether a write or erase has changed the document since it was parsed.
    bool changed() const { return m_changed; }
    void markUnchanged() { m_changed = false; }

private:
    struct Line {
        std::string text;          // the line as it stands in the file
        std::string key;           // empty for lines that hold no key
        std::size_t valuePos = 0;  // where the raw value starts in `text`
    };
    struct Section {
        std::string header;  // the header line; empty for the lines before the first section
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys;  // upper-cased key -> first line
    };

    std::optional<std::string_view> rawValue(std::string_view section, std::string_view key) const;
    Section* findSection(std::string_view section);
    const Section* findSection(std::string_view section) const;
    static void indexKeys(Section& section);
    void reindex();

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex;  // upper-cased name -> first
    bool m_changed = false;
};

// Parses an integer value the way the catalogue reads it; nullopt when it does not parse.
std::optional<std::int32_t> parseProfileInteger(std::string_view value);

}  // namespace keyloom
