#pragma once
// The "Show Hints" setting of the catalogue, read afresh at every request (a missing key
// means hints are shown), and the two ways the user changes it. The tray menu's check mark
// follows the setting; the hints window's own check box is the user's, and neither way of
// changing the setting touches it.

#include "core/catalogue/catalogue.h"

namespace keyloom {

bool hintsShown(const Catalogue& catalogue);

// The hints window closes with its "Show hints" box as given: an unticked box switches hints
// off, a ticked one writes nothing. Returns the tray item's check mark.
bool hintWindowClosed(Catalogue& catalogue, bool showHintTicked);

// The tray item is chosen while it carries `checked`: hints are switched the other way.
// Returns the new check mark.
bool showHintsChosen(Catalogue& catalogue, bool checked);

}  // namespace keyloom
