#include "core/app/hint_setting.h"

#include "core/catalogue/settings.h"

namespace keyloom {

bool hintsShown(const Catalogue& catalogue) {
    return readSetting(catalogue, settings::kShowHints);
}

bool hintWindowClosed(Catalogue& catalogue, bool showHintTicked) {
    if (!showHintTicked) {
        writeSetting(catalogue, settings::kShowHints, false);
    }
    return showHintTicked;
}

bool showHintsChosen(Catalogue& catalogue, bool checked) {
    writeSetting(catalogue, settings::kShowHints, !checked);
    return !checked;
}

}  // namespace keyloom
