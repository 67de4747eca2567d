/*
 * Reads the search interval and the first-run flag, and clears the window handles recorded by an
 * earlier run. The clearing first looks without writing, then edits only if something is there to
 * clear.
 */
#include "core/app/startup.h"

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/slots.h"

namespace keyloom {

using namespace catalogue_keys;

int searchInterval(const Catalogue& catalogue) {
    return catalogue.readInteger(kMain, kSearchInterval, kDefaultSearchInterval);
}

void resetFoundHandles(Catalogue& catalogue) {
    const ProfileDocument& doc = catalogue.current();
    const int entries = slotCount(doc);
    bool anyRecorded = false;
    // Slots count from 1, and the search ends at the first handle found, since one is enough to
    // need the write.
    for (int slot = 1; slot <= entries && !anyRecorded; ++slot) {
        anyRecorded = !doc.readString(macroSection(slot), kFoundHandle).empty();
    }
    if (!anyRecorded) {
        return;  // every list is empty already: spare the big write
    }
    catalogue.edit([entries](ProfileDocument& doc) {
        // Clears each slot, including those already empty, within the one edit.
        for (int slot = 1; slot <= entries; ++slot) {
            doc.writeString(macroSection(slot), kFoundHandle, "");
        }
    });
}

bool isFirstRun(const Catalogue& catalogue) {
    return catalogue.readBool(kMain, kFirstRun, true);
}

void recordFirstRunOver(Catalogue& catalogue) {
    catalogue.writeBool(kMain, kFirstRun, false);
}

}  // namespace keyloom
