#pragma once
// The window triggers of the catalogue, indexed by title. A scan looks the open windows' titles
// up in it instead of searching the windows for every slot's trigger, so a scan costs in
// proportion to the windows and the slots that match them, not to the slots. The index is made
// afresh once per version of the catalogue file (every write of any copy makes a new one).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "platform/platform.h"

namespace keyloom {

class TriggerIndex final {
public:
    struct Match {
        int slot = 0;
        platform::WindowId window = 0;
        bool operator==(const Match&) const = default;
    };

    // The slots above `after` whose trigger a window's title matches (as a window search
    // matches it), in slot order, each with the first such window in the enumeration order:
    // the window that a search for the slot's trigger finds.
    std::vector<Match> matches(const Catalogue& catalogue, const platform::WindowSystem& windows,
                               int after = 0);

    // The slots whose FoundHandle lists a window.
    const std::vector<int>& slotsListingWindows(const Catalogue& catalogue);

private:
    void update(const Catalogue& catalogue);

    std::uint64_t m_version = 0;  // of the catalogue the index was made from; 0: not made
    // (hash of the trigger's title, slot), in that order: the slots of one title side by side.
    std::vector<std::pair<std::size_t, int>> m_byTitle;
    std::vector<int> m_listing;
};

}  // namespace keyloom
