#pragma once
// Finds the abbreviations the user completes while typing. Fed one typed character at a time,
// it keeps the tail of what was typed, as long as the longest abbreviation, and looks it up
// backwards from the newest character in a trie of the reversed abbreviations: a key costs at
// most one step per character of the longest abbreviation, however many there are. When one
// abbreviation ends another (";sig" and "sig"), the longer wins.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace keyloom {

class AbbreviationMatcher final {
public:
    struct Abbreviation {
        std::u32string text;
        int slot = 0;
    };
    struct Completed {
        int slot = 0;
        std::size_t characters = 0;  // how many typed characters it took
        bool operator==(const Completed&) const = default;
    };

    // Replaces every abbreviation (empty ones are left out; of two equal ones the first
    // counts) and forgets the typed tail.
    void setAbbreviations(const std::vector<Abbreviation>& abbreviations);
    bool empty() const { return m_longest == 0; }

    // One typed character: the abbreviation it completes, if any. A completed abbreviation
    // clears the tail (its text is replaced), so it cannot end a later one.
    std::optional<Completed> type(char32_t character);
    // A BackSpace: the newest character of the tail is taken back. Characters older than the
    // longest abbreviation are not kept, so only what is typed after them can complete one.
    void takeBack();
    // Forgets what was typed: the caret moved, the focus changed, or the user paused.
    void reset();

private:
    static std::uint64_t edgeKey(std::uint32_t node, char32_t character) {
        return (std::uint64_t{node} << 32) | character;
    }

    // Node 0 is the root; m_slotOfNode[n] is the slot of the abbreviation that ends at n, or 0.
    std::unordered_map<std::uint64_t, std::uint32_t> m_edges;
    std::vector<int> m_slotOfNode;
    std::size_t m_longest = 0;
    // The typed tail as a ring of m_longest characters; m_typed counts those that are valid.
    std::u32string m_ring;
    std::size_t m_next = 0;
    std::size_t m_typed = 0;
};

}  // namespace keyloom
