#include "core/catalogue/profile_document.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/slots.h"
#include "core/text/text.h"

namespace keyloom {
namespace {

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the same characters, not a copy; makeLine relies on this to compute
// the key's offset.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A line as the reader sees it: it ends at its first CR, whatever follows (a CR LF file, or one
// whose lines end in CR CR LF).
std::string_view contentOf(std::string_view line) {
    return line.substr(0, line.find('\r'));
}

// The CRs that end a line before its LF: written back with the line.
std::string_view carriageReturnsAtEnd(std::string_view line) {
    const auto last = line.find_last_not_of('\r');
    return line.substr(last == std::string_view::npos ? 0 : last + 1);
}

bool sameName(std::string_view a, std::string_view b) {
    return text::equalsIgnoringAsciiCase(trimSpaces(a), trimSpaces(b));
}

// A cheap first look: only a line whose first non-blank is "[" may be a header.
bool startsHeader(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i])) {
        ++i;
    }
    return i < line.size() && line[i] == '[';
}

// The section name of a header line, or nullopt when the line is no header.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view t = trimSpaces(contentOf(line));
    if (t.empty() || t.front() != '[') {
        return std::nullopt;
    }
    const auto close = t.find(']');
    return trimSpaces(t.substr(1, close == std::string_view::npos ? t.npos : close - 1));
}

void checkName(std::string_view name) {
    // A "]" would end a header early, a "=" would split a key, and a line break would start a new
    // line, so the name would not read back as written.
    if (name.find_first_of("\r\n[]=") != std::string_view::npos) {
        throw std::invalid_argument("name breaks the file's line structure");
    }
}

std::optional<std::uint32_t> parseDigits(std::string_view digits, int base, std::uint64_t max) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // from_chars takes no sign for an unsigned type and no "0x" prefix; the callers strip those
    // first. It stops at the first foreign character, so comparing end rejects "12a".
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > max) {
        return std::nullopt;
    }
    // The cast loses nothing as long as max fits in 32 bits, which holds for each caller here.
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// Names that NameEqual calls equal must hash alike, or lookups would miss them; this is why
// lower-case letters are folded first.
std::size_t NameHash::operator()(std::string_view name) const noexcept {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a over the upper-cased bytes
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 32 : c)) *
               1099511628211ull;
    }
    return hash;
}

bool NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return text::equalsIgnoringAsciiCase(a, b);
}

namespace {

// The key of a line, trimmed; empty for a line without one.
std::string_view keyOf(std::string_view line) {
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : trimSpaces(line.substr(0, eq));
}

// The raw value of a key line: after the "=", up to the line's first CR.
std::string_view valueOf(std::string_view line) {
    const std::string_view rest = line.substr(line.find('=') + 1);
    return rest.substr(0, rest.find('\r'));
}

}  // namespace

ProfileDocument::Line ProfileDocument::appendLine(std::string_view text) {
    const Line line{m_text.size(), text.size()};
    m_text += text;
    return line;
}

// Sections hold a handful of keys: a scan beats an index per section.
std::ptrdiff_t ProfileDocument::findLine(const Section& section, std::string_view key) const {
    key = trimSpaces(key);
    if (key.empty()) {
        return -1;
    }
    const char first = upperAscii(key.front());
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        const std::string_view line = textOf(section.lines[i]);
        // Most lines hold another key: its first letter tells.
        std::size_t start = 0;
        while (start < line.size() && isSpace(line[start])) {
            ++start;
        }
        if (start == line.size() || upperAscii(line[start]) != first) {
            continue;
        }
        const std::string_view lineKey = keyOf(line);
        if (text::equalsIgnoringAsciiCase(lineKey, key)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// A value as read: no blanks around it, one pair of matching quotes dropped, 1023 characters.
std::string_view ProfileDocument::cleanValue(std::string_view raw) {
    std::string_view value = trimSpaces(raw);
    // Blanks inside the quotes survive because trimming came first. The size test keeps a lone
    // quote character from being taken as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return text::utf8Prefix(value, kMaxValueChars);
}

std::optional<std::int32_t> parseProfileInteger(std::string_view value) {
    // Eight hex digits cover the full 32 bits, so "0xFFFFFFFF" gives -1. A sign before "0x" does
    // not get here, and "-0x10" fails in the decimal branch.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        const auto hex = parseDigits(value.substr(2), 16, 0xFFFFFFFFu);
        return hex ? std::optional(static_cast<std::int32_t>(*hex)) : std::nullopt;
    }
    bool negative = false;
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) {
        negative = value[0] == '-';
        value.remove_prefix(1);
    }
    if (!value.empty() && value[0] == '$') {
        const auto hex = parseDigits(value.substr(1), 16, 0xFFFFFFFFu);
        if (!hex) {
            return std::nullopt;
        }
        const auto v = static_cast<std::int32_t>(*hex);
        // Negating as unsigned avoids signed overflow: "-$10" gives -16, and "-$80000000" stays at
        // the lowest value.
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
    }
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 31 : std::numeric_limits<std::int32_t>::max();
    const auto dec = parseDigits(value, 10, limit);
    if (!dec) {
        return std::nullopt;
    }
    // Widened to 64 bits first, because 2147483648 has no positive 32-bit form to negate.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(*dec))
                    : static_cast<std::int32_t>(*dec);
}

ProfileDocument ProfileDocument::parse(std::string text) {
    ProfileDocument doc;
    doc.m_text = std::move(text);
    const std::string_view all(doc.m_text);
    // Editors on Windows put a UTF-8 byte-order mark first; it would hide the first section.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t at = 0;
    if (all.starts_with(kByteOrderMark)) {
        at = kByteOrderMark.size();
        doc.m_byteOrderMark = true;
    }
    // Each section's lines are gathered first and then stored in one allocation of their size.
    std::vector<Line> lines;
    const auto endSection = [&] {
        doc.m_sections.back().lines.assign(lines.begin(), lines.end());
        lines.clear();
    };
    bool lineEndSeen = false;
    while (at < all.size()) {
        const auto eol = all.find('\n', at);
        const Line line{at, (eol == std::string_view::npos ? all.size() : eol) - at};
        at = eol == std::string_view::npos ? all.size() : eol + 1;
        const std::string_view lineText = doc.textOf(line);
        if (eol != std::string_view::npos && !lineEndSeen) {
            doc.m_lineEndCarriageReturns = carriageReturnsAtEnd(lineText);
            lineEndSeen = true;
        }
        if (startsHeader(lineText) && headerName(lineText)) {
            endSection();
            doc.m_sections.push_back(Section{line, {}});
            continue;
        }
        lines.push_back(line);
    }
    endSection();
    doc.reindex();
    return doc;
}

std::string_view ProfileDocument::nameOf(const Section& section) const {
    return *headerName(textOf(section.header));
}

void ProfileDocument::index(std::string_view name, std::size_t at) {
    if (const auto slot = slotOfSection(name); slot && *slot <= kMostSlots) {
        const auto n = static_cast<std::size_t>(*slot);
        if (n >= m_slotSections.size()) {
            m_slotSections.resize(n + 1);
        }
        if (m_slotSections[n] == 0) {
            m_slotSections[n] = at;
        }
        return;
    }
    m_sectionIndex.emplace(std::string(name), at);
}

void ProfileDocument::reindex() {
    m_slotSections.clear();
    m_sectionIndex.clear();
    for (std::size_t i = 1; i < m_sections.size(); ++i) {
        index(nameOf(m_sections[i]), i);
    }
}

std::string ProfileDocument::serialize() const {
    std::string out = m_byteOrderMark ? "\xEF\xBB\xBF" : "";
    out.reserve(m_text.size());
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        if (i != 0) {
            out += textOf(section.header);
            out += '\n';
        }
        for (const Line line : section.lines) {
            out += textOf(line);
            out += '\n';
        }
    }
    return out;
}

int ProfileDocument::lastSlotWithSection(int most) const {
    for (auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(most, 0)),
                                        m_slotSections.empty() ? 0 : m_slotSections.size() - 1);
         n > 0; --n) {
        if (m_slotSections[n] != 0) {
            return static_cast<int>(n);
        }
    }
    return 0;
}

const ProfileDocument::Section* ProfileDocument::findSection(std::string_view section) const {
    const std::string_view name = trimSpaces(section);
    if (const auto slot = slotOfSection(name); slot && *slot <= kMostSlots) {
        return findSlotSection(*slot);
    }
    const auto it = m_sectionIndex.find(name);
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const ProfileDocument::Section* ProfileDocument::findSlotSection(int slot) const {
    const auto n = static_cast<std::size_t>(slot);
    return n < m_slotSections.size() && m_slotSections[n] != 0 ? &m_sections[m_slotSections[n]]
                                                               : nullptr;
}

ProfileDocument::Section* ProfileDocument::findSection(std::string_view section) {
    return const_cast<Section*>(std::as_const(*this).findSection(section));
}

std::optional<std::string_view> ProfileDocument::rawValue(std::string_view section,
                                                          std::string_view key) const {
    const Section* s = findSection(section);
    const std::ptrdiff_t at = s ? findLine(*s, key) : -1;
    if (at < 0) {
        return std::nullopt;
    }
    return valueOf(textOf(s->lines[static_cast<std::size_t>(at)]));
}

std::string ProfileDocument::readString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const {
    const auto raw = rawValue(section, key);
    // The default is cut to the same length, but its blanks and quotes stay.
    return raw ? std::string(cleanValue(*raw)) : text::truncateUtf8(defaultValue, kMaxValueChars);
}

std::optional<std::string_view> ProfileDocument::readSlotValue(int slot,
                                                               std::string_view key) const {
    // Beyond the slots a section of that name is looked up as any other.
    const Section* s = slot >= 1 && slot <= kMostSlots
                           ? findSlotSection(slot)
                           : findSection(catalogue_keys::macroSection(slot));
    const std::ptrdiff_t at = s ? findLine(*s, key) : -1;
    if (at < 0) {
        return std::nullopt;
    }
    return cleanValue(valueOf(textOf(s->lines[static_cast<std::size_t>(at)])));
}

std::int32_t ProfileDocument::readInteger(std::string_view section, std::string_view key,
                                          std::int32_t defaultValue) const {
    const auto raw = rawValue(section, key);
    // The default also stands in for a value that is present but does not parse, such as "fast".
    return raw ? parseProfileInteger(cleanValue(*raw)).value_or(defaultValue) : defaultValue;
}

bool ProfileDocument::readBool(std::string_view section, std::string_view key,
                               bool defaultValue) const {
    // A stored number other than 0 is true; a word such as "yes" does not parse and gives the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileDocument::writeString(std::string_view section, std::string_view key,
                                  std::string_view value) {
    checkName(section);
    checkName(key);
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument("value holds a line break");
    }
    const std::string keyLine = std::string(trimSpaces(key)) + "=" + std::string(value);

    Section* s = findSection(section);
    if (s == nullptr) {
        m_changed = true;
        // A copy: the name may lie in the text that the new line is appended to.
        const std::string name(trimSpaces(section));
        m_sections.push_back(Section{appendLine("[" + name + "]" + m_lineEndCarriageReturns), {}});
        s = &m_sections.back();
        index(name, m_sections.size() - 1);
    }
    if (const std::ptrdiff_t at = findLine(*s, key); at >= 0) {
        Line& existing = s->lines[static_cast<std::size_t>(at)];
        const std::string_view existingText = textOf(existing);
        if (valueOf(existingText) != value) {
            const std::string lineEnd(carriageReturnsAtEnd(existingText));
            existing = appendLine(keyLine + lineEnd);
            m_changed = true;
        }
        return;
    }
    m_changed = true;
    // A new key goes after the section's last key line, before any trailing blank lines.
    std::size_t at = s->lines.size();
    while (at > 0 && trimSpaces(contentOf(textOf(s->lines[at - 1]))).empty()) {
        --at;
    }
    const Line line = appendLine(keyLine + m_lineEndCarriageReturns);
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void ProfileDocument::writeInteger(std::string_view section, std::string_view key,
                                   std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

void ProfileDocument::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void ProfileDocument::eraseSection(std::string_view section) {
    bool erased = false;
    for (std::size_t i = m_sections.size(); i-- > 1;) {
        if (sameName(nameOf(m_sections[i]), section)) {
            m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        }
    }
    if (erased) {
        m_changed = true;
        reindex();
    }
}

void ProfileDocument::renameSections(
    const std::function<std::optional<std::string>(std::string_view name)>& rename) {
    // Every new name is checked before anything changes, so a refused one changes nothing.
    std::vector<std::optional<std::string>> newNames;
    newNames.reserve(m_sections.size());
    for (std::size_t i = 1; i < m_sections.size(); ++i) {
        newNames.push_back(rename(nameOf(m_sections[i])));
        if (newNames.back()) {
            checkName(*newNames.back());
        }
    }
    std::vector<Section> kept;
    kept.reserve(m_sections.size());
    kept.push_back(std::move(m_sections[0]));
    for (std::size_t i = 1; i < m_sections.size(); ++i) {
        Section& section = m_sections[i];
        const auto& newName = newNames[i - 1];
        if (!newName) {
            m_changed = true;
            continue;
        }
        if (*newName != nameOf(section)) {
            const std::string lineEnd(carriageReturnsAtEnd(textOf(section.header)));
            section.header = appendLine("[" + *newName + "]" + lineEnd);
            m_changed = true;
        }
        kept.push_back(std::move(section));
    }
    m_sections = std::move(kept);
    reindex();
}

std::vector<std::string_view> ProfileDocument::sectionNames() const {
    std::vector<std::string_view> names;
    names.reserve(m_sections.size() - 1);
    for (std::size_t i = 1; i < m_sections.size(); ++i) {
        names.push_back(nameOf(m_sections[i]));
    }
    return names;
}

}  // namespace keyloom
