/*
 * Reads and writes one boolean key of the catalogue; both writers return the value for the tray's
 * check mark.
 */
#include "core/app/hint_setting.h"

#include "core/catalogue/catalogue_keys.h"

namespace keyloom {

using catalogue_keys::kMain;
using catalogue_keys::kShowHints;

bool hintsShown(const Catalogue& catalogue) {
    return catalogue.readBool(kMain, kShowHints, true);
}

bool hintWindowClosed(Catalogue& catalogue, bool showHintTicked) {
    if (!showHintTicked) {
        catalogue.writeBool(kMain, kShowHints, false);
    }
    return showHintTicked;
}

bool showHintsChosen(Catalogue& catalogue, bool checked) {
    // `checked` is the mark before the click, so its opposite is stored.
    catalogue.writeBool(kMain, kShowHints, !checked);
    return !checked;
}

}  // namespace keyloom
