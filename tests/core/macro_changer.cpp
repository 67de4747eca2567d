// A separate copy of Keyloom for the tests of copies that change macros at once: it does what
// the list window, the assistant and the properties dialog do, over and over, and prints the
// name of every macro it deleted, one a line.
//
//   macro_changer FOLDER new PREFIX COUNT      saves COUNT advanced macros PREFIX1..PREFIXCOUNT
//   macro_changer FOLDER delete-first COUNT    deletes the macro in slot 1, COUNT times
//   macro_changer FOLDER rename-second COUNT   appends "+" to slot 2's macro's name, COUNT times
//   macro_changer FOLDER delete NAME...        deletes these macros from a list read once
//
// A change refused because another copy changed the list is tried again on the list as it
// now is, as a user would after the message. Exit code 3: a write failed.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/authoring/macro_properties.h"
#include "core/authoring/new_macro.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/delete_macro.h"
#include "core/error.h"

namespace {

using namespace keyloom;

void deleted(const ShownMacro& macro) {
    std::printf("%s\n", macro.name.c_str());
    std::fflush(stdout);
}

void saveNew(Catalogue& catalogue, const std::string& folder, const std::string& prefix,
             int count) {
    for (int i = 1; i <= count; ++i) {
        NewMacro macro;
        macro.kind = MacroType::kAdvanced;
        macro.name = prefix + std::to_string(i);
        macro.text = macro.name;
        saveNewMacro(catalogue, folder, macro);
    }
}

void deleteFirst(Catalogue& catalogue, const std::string& folder, int count) {
    for (int done = 0; done < count && catalogue.slotCount() > 0;) {
        const ShownMacro first = macroInSlot(*catalogue.current(), 1);
        try {
            DeleteMacro(catalogue, folder, first);
            deleted(first);
            ++done;
        } catch (const CatalogueChanged&) {
        }
    }
}

void renameSecond(Catalogue& catalogue, const std::string& folder, int count) {
    MacroPropertiesEdit edit(catalogue, folder);
    for (int done = 0; done < count && catalogue.slotCount() > 1;) {
        const MacroProperties shown = edit.show(2);
        PropertiesFields fields{shown.name + "+", shown.hotKey,    shown.trigger,
                                shown.launch,     shown.highSpeed, shown.abbreviation};
        try {
            if (!edit.confirm(fields, std::nullopt)) {
                ++done;
            }
        } catch (const CatalogueChanged&) {
        }
    }
}

// The list is read once, as a window that shows it; a refusal reads it again.
void deleteNames(Catalogue& catalogue, const std::string& folder, std::vector<std::string> names) {
    std::vector<ShownMacro> list;
    const auto readList = [&] {
        list.clear();
        for (int slot = 1; slot <= catalogue.slotCount(); ++slot) {
            list.push_back(macroInSlot(*catalogue.current(), slot));
        }
    };
    readList();
    while (!names.empty()) {
        const auto row = std::find_if(list.begin(), list.end(),
                                      [&](const ShownMacro& m) { return m.name == names.back(); });
        if (row == list.end()) {
            names.pop_back();  // not there (any more)
            continue;
        }
        try {
            DeleteMacro(catalogue, folder, *row);
            deleted(*row);
            names.pop_back();
            // The list window removes the row and keeps the rest.
            for (auto later = list.erase(row); later != list.end(); ++later) {
                --later->slot;
            }
        } catch (const CatalogueChanged&) {
            readList();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string mode = argv[2];
    Catalogue catalogue(folder + "macros.ini");
    try {
        if (mode == "new" && argc == 5) {
            saveNew(catalogue, folder, argv[3], std::atoi(argv[4]));
        } else if (mode == "delete-first") {
            deleteFirst(catalogue, folder, std::atoi(argv[3]));
        } else if (mode == "rename-second") {
            renameSecond(catalogue, folder, std::atoi(argv[3]));
        } else if (mode == "delete") {
            deleteNames(catalogue, folder, std::vector<std::string>(argv + 3, argv + argc));
        } else {
            return 2;
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
    return 0;
}
