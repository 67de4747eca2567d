#include "core/app/startup.h"

#include "core/catalogue/macro.h"
#include "core/catalogue/settings.h"
#include "core/catalogue/slots.h"

namespace keyloom {

int searchInterval(const Catalogue& catalogue) {
    return readSetting(catalogue, settings::kSearchInterval);
}

void resetFoundHandles(Catalogue& catalogue) {
    const auto doc = catalogue.current();
    const int entries = slotCount(*doc);
    bool anyRecorded = false;
    for (int slot = 1; slot <= entries && !anyRecorded; ++slot) {
        anyRecorded = listsFoundHandles(*doc, slot);
    }
    if (!anyRecorded) {
        return;  // every list is empty already: spare the big write
    }
    catalogue.edit([entries](ProfileDocument& doc) {
        for (int slot = 1; slot <= entries; ++slot) {
            writeFoundHandles(doc, slot, "");
        }
    });
}

bool isFirstRun(const Catalogue& catalogue) {
    return readSetting(catalogue, settings::kFirstRun);
}

void recordFirstRunOver(Catalogue& catalogue) {
    writeSetting(catalogue, settings::kFirstRun, false);
}

}  // namespace keyloom
