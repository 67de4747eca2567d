#include "core/app/placement.h"

#include "core/catalogue/settings.h"

namespace keyloom {

void SavePosition(Catalogue& catalogue, const Placement& placement) {
    catalogue.edit([&](ProfileDocument& doc) {
        writeSetting(doc, settings::kWidth, placement.width);
        writeSetting(doc, settings::kHeight, placement.height);
        if (placement.top != Placement::kNeverPlaced) {
            writeSetting(doc, settings::kTop, placement.top);
        }
        if (placement.left != Placement::kNeverPlaced) {
            writeSetting(doc, settings::kLeft, placement.left);
        }
    });
}

std::optional<Placement> storedPlacement(const Catalogue& catalogue, int screenWidth,
                                         int screenHeight) {
    const auto snapshot = catalogue.current();
    const ProfileDocument& doc = *snapshot;
    constexpr int kNothingStored = 10000;
    if (readSetting(doc, settings::kWidth, kNothingStored) == kNothingStored) {
        return std::nullopt;
    }
    Placement placement;
    placement.width = readSetting(doc, settings::kWidth);
    placement.height = readSetting(doc, settings::kHeight);
    placement.top = readSetting(doc, settings::kTop, (screenHeight - placement.height) / 2);
    placement.left = readSetting(doc, settings::kLeft, (screenWidth - placement.width) / 2);
    return placement;
}

}  // namespace keyloom
