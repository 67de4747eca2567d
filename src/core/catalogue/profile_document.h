#pragma once
// A settings file in memory, with the semantics of private profile files: sections and keys
// match regardless of ASCII letter case, values lose their surrounding blanks and one pair of
// matching quotes on reading and come back with at most 1023 characters, integers read "0x"
// and "$" hexadecimal, booleans are written as "1" and "0". A line ends at its first CR or LF
// on reading. Lines it does not understand are kept as they stand when the file is written
// back, and every line keeps its line end: written lines end as the file's first line does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keyloom {

// Section and key names: looked up ignoring ASCII letter case, without building a key string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept;
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};
using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;

class ProfileDocument {
public:
    static constexpr std::size_t kMaxValueChars = 1023;

    static ProfileDocument parse(std::string text);
    std::string serialize() const;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // A key of section MacroN as readString reads it, nullopt when the section or the key is
    // missing; a view into the document that lasts until its next change. The loops over every
    // slot read through it: they build no section name and copy no value.
    std::optional<std::string_view> readSlotValue(int slot, std::string_view key) const;

    // Writers throw std::invalid_argument for a name or value that would break the file's
    // line structure (a line break, or a bracket or "=" in a name).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void eraseSection(std::string_view section);
    // Renames and erases many sections in one pass: `rename` gets each section's name and
    // gives its new name (the same one to keep it), or nullopt to erase it.
    void renameSections(
        const std::function<std::optional<std::string>(std::string_view name)>& rename);
    // The names of the sections in file order, valid until the next change.
    std::vector<std::string_view> sectionNames() const;
    // The highest macro slot up to `most` that has a section of its own, 0 for none.
    int lastSlotWithSection(int most) const;

    // Whether a write or erase has changed the document since it was parsed.
    bool changed() const { return m_changed; }
    void markUnchanged() { m_changed = false; }

private:
    // A line as it stands in the file, with its CRs, without its LF. The text of every line
    // lies in m_text: the file as read, and after it the lines written since. A catalogue of a
    // million macros holds six million lines, so a line is two numbers.
    struct Line {
        std::size_t begin = 0;
        std::size_t length = 0;
    };
    struct Section {
        Line header;  // unused for the lines before the first section
        std::vector<Line> lines;
    };

    std::string_view textOf(Line line) const {
        return std::string_view(m_text).substr(line.begin, line.length);
    }
    Line appendLine(std::string_view text);
    std::optional<std::string_view> rawValue(std::string_view section, std::string_view key) const;
    Section* findSection(std::string_view section);
    const Section* findSection(std::string_view section) const;
    const Section* findSlotSection(int slot) const;
    std::string_view nameOf(const Section& section) const;
    // Index of the key's first line in the section, or -1.
    std::ptrdiff_t findLine(const Section& section, std::string_view key) const;
    static std::string_view cleanValue(std::string_view raw);
    void index(std::string_view name, std::size_t at);
    void reindex();

    std::string m_text;
    std::vector<Section> m_sections = std::vector<Section>(1);  // [0]: lines before any section
    // The first section of each name: those of macro slots by number (0: none), others by name.
    std::vector<std::size_t> m_slotSections;
    NameIndex m_sectionIndex;
    bool m_byteOrderMark = false;          // the file began with one: it is written back
    std::string m_lineEndCarriageReturns;  // before the LF of the file's first line: "\r" for CR LF
    bool m_changed = false;
};

// Parses an integer value the way the catalogue reads it; nullopt when it does not parse.
std::optional<std::int32_t> parseProfileInteger(std::string_view value);

}  // namespace keyloom
