#include "core/triggers/trigger_index.h"

#include <algorithm>
#include <unordered_set>

#include "core/catalogue/macro.h"
#include "core/catalogue/slots.h"
#include "core/playback/window_search.h"
#include "core/text/text.h"

namespace keyloom {

namespace {

// Titles that a search takes as the same hash the same: blanks around and ASCII case ignored.
std::size_t titleHash(std::string_view title) {
    return NameHash{}(text::trimmedView(title));
}

}  // namespace

void TriggerIndex::update(const Catalogue& catalogue) {
    // The version first: a change in between leaves an index older than its version says,
    // which the next look makes anew.
    const std::uint64_t version = catalogue.version();
    if (version == m_version) {
        return;
    }
    const auto snapshot = catalogue.current();
    const ProfileDocument& doc = *snapshot;
    const int entries = slotCount(doc);
    m_byTitle.clear();
    m_listing.clear();
    for (int n = 1; n <= entries; ++n) {
        const std::string trigger = macroTrigger(doc, n);
        if (!trigger.empty()) {
            m_byTitle.emplace_back(titleHash(trigger), n);
        }
        if (listsFoundHandles(doc, n)) {
            m_listing.push_back(n);
        }
    }
    std::sort(m_byTitle.begin(), m_byTitle.end());
    m_version = version;
}

std::vector<TriggerIndex::Match> TriggerIndex::matches(const Catalogue& catalogue,
                                                       const platform::WindowSystem& windows,
                                                       int after) {
    update(catalogue);
    const auto doc = catalogue.current();
    std::vector<Match> found;
    std::unordered_set<int> slotsFound;
    for (const auto window : windows.topLevelWindows()) {
        const std::string title = windows.windowTitle(window);
        const std::string_view searched = searchedTitle(title);
        const std::size_t hash = titleHash(searched);
        const auto first =
            std::lower_bound(m_byTitle.begin(), m_byTitle.end(), std::pair{hash, after + 1});
        for (auto it = first; it != m_byTitle.end() && it->first == hash; ++it) {
            const int slot = it->second;
            // Another title may share the hash: the slot's own trigger decides.
            if (!slotsFound.contains(slot) && sameTitle(searched, macroTrigger(*doc, slot))) {
                slotsFound.insert(slot);
                found.push_back({slot, window});
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Match& a, const Match& b) { return a.slot < b.slot; });
    return found;
}

const std::vector<int>& TriggerIndex::slotsListingWindows(const Catalogue& catalogue) {
    update(catalogue);
    return m_listing;
}

}  // namespace keyloom
