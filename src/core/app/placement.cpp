#include "core/app/placement.h"

#include "core/catalogue/catalogue_keys.h"

namespace keyloom {

using namespace catalogue_keys;

void SavePosition(Catalogue& catalogue, const Placement& placement) {
    catalogue.edit([&](ProfileDocument& doc) {
        doc.writeInteger(kPosition, kWidth, placement.width);
        doc.writeInteger(kPosition, kHeight, placement.height);
        if (placement.top != Placement::kNeverPlaced) {
            doc.writeInteger(kPosition, kTop, placement.top);
        }
        if (placement.left != Placement::kNeverPlaced) {
            doc.writeInteger(kPosition, kLeft, placement.left);
        }
    });
}

std::optional<Placement> storedPlacement(const Catalogue& catalogue, int screenWidth,
                                         int screenHeight) {
    const ProfileDocument& doc = catalogue.current();
    constexpr int kNothingStored = 10000;
    if (doc.readInteger(kPosition, kWidth, kNothingStored) == kNothingStored) {
        return std::nullopt;
    }
    Placement placement;
    placement.width = doc.readInteger(kPosition, kWidth, 421);
    placement.height = doc.readInteger(kPosition, kHeight, 343);
    placement.top = doc.readInteger(kPosition, kTop, (screenHeight - placement.height) / 2);
    placement.left = doc.readInteger(kPosition, kLeft, (screenWidth - placement.width) / 2);
    return placement;
}

}  // namespace keyloom
