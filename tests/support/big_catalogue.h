#pragma once
// A catalogue of many slots, each as the program writes one: name, type, hotkey, launch value,
// trigger and window list.

#include <string>

namespace keyloom::testing {

inline std::string catalogueWithSlots(int slots) {
    std::string text = "[Main]\nEntries=" + std::to_string(slots) + "\nFirstRun=0\n";
    for (int n = 1; n <= slots; ++n) {
        const std::string number = std::to_string(n);
        text += "[Macro" + number + "]\nName=Macro number " + number +
                "\nType=1\nHotKey=0\nFileName=/usr/bin/xdg-open~~https://example.org/" + number +
                "~~\nTrigger=\nFoundHandle=\n";
    }
    return text;
}

}  // namespace keyloom::testing
