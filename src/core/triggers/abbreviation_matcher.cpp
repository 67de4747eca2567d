#include "core/triggers/abbreviation_matcher.h"

#include <algorithm>

namespace keyloom {

void AbbreviationMatcher::setAbbreviations(const std::vector<Abbreviation>& abbreviations) {
    m_edges.clear();
    m_slotOfNode.assign(1, 0);
    m_longest = 0;
    for (const Abbreviation& abbreviation : abbreviations) {
        if (abbreviation.text.empty()) {
            continue;
        }
        std::uint32_t node = 0;
        for (auto c = abbreviation.text.rbegin(); c != abbreviation.text.rend(); ++c) {
            const auto [edge, added] = m_edges.try_emplace(
                edgeKey(node, *c), static_cast<std::uint32_t>(m_slotOfNode.size()));
            if (added) {
                m_slotOfNode.push_back(0);
            }
            node = edge->second;
        }
        if (m_slotOfNode[node] == 0) {
            m_slotOfNode[node] = abbreviation.slot;
        }
        m_longest = std::max(m_longest, abbreviation.text.size());
    }
    m_ring.assign(m_longest, U'\0');
    reset();
}

std::optional<AbbreviationMatcher::Completed> AbbreviationMatcher::type(char32_t character) {
    if (m_longest == 0) {
        return std::nullopt;
    }
    m_ring[m_next] = character;
    m_next = (m_next + 1) % m_longest;
    m_typed = std::min(m_typed + 1, m_longest);

    std::optional<Completed> found;
    std::uint32_t node = 0;
    std::size_t at = m_next;
    for (std::size_t depth = 1; depth <= m_typed; ++depth) {
        at = (at == 0 ? m_longest : at) - 1;
        const auto edge = m_edges.find(edgeKey(node, m_ring[at]));
        if (edge == m_edges.end()) {
            break;
        }
        node = edge->second;
        if (m_slotOfNode[node] != 0) {
            found = Completed{m_slotOfNode[node], depth};
        }
    }
    if (found) {
        reset();
    }
    return found;
}

void AbbreviationMatcher::takeBack() {
    if (m_typed == 0) {
        return;
    }
    m_next = (m_next == 0 ? m_longest : m_next) - 1;
    --m_typed;
}

void AbbreviationMatcher::reset() {
    m_next = 0;
    m_typed = 0;
}

}  // namespace keyloom
