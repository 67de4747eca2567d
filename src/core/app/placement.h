#pragma once
// The macro list window's placement, kept in section Position.

#include <optional>

#include "core/catalogue/catalogue.h"

namespace keyloom {

struct Placement {
    static constexpr int kNeverPlaced = -2000;  // Top/Left of a window never placed on screen
    int width = 0;
    int height = 0;
    int top = kNeverPlaced;
    int left = kNeverPlaced;
};

// Width and Height, then Top and Left unless they are -2000.
void SavePosition(Catalogue& catalogue, const Placement& placement);
// The stored placement; nullopt when none is stored (the window is then centred). Top and Left
// missing beside a stored Width fall back to the middle of the screen.
std::optional<Placement> storedPlacement(const Catalogue& catalogue, int screenWidth,
                                         int screenHeight);

}  // namespace keyloom
