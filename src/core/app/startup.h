#pragma once
// The catalogue steps of start-up.

#include "core/catalogue/catalogue.h"

namespace keyloom {

// Main/SearchInterval in milliseconds (default 1000). A timer with an interval of 0 or less
// never fires (see WindowTrigger::scanTimer).
int searchInterval(const Catalogue& catalogue);

// Writes an empty FoundHandle into every slot 1..Entries, in one write: no window counts as
// triggered after a restart.
void resetFoundHandles(Catalogue& catalogue);

// True on the first start (Main/FirstRun, default true).
bool isFirstRun(const Catalogue& catalogue);
// Records the first start as over.
void recordFirstRunOver(Catalogue& catalogue);

}  // namespace keyloom
