#pragma once
// The Keyloom folder of a hotkey benchmark: in `config` (the program's XDG_CONFIG_HOME), a
// catalogue of one advanced macro that types `text` at the hotkey `hotKey` (the catalogue's
// number), with no hints and no window triggers.

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace keyloom::bench {

inline void writeHotkeyCatalogue(const testing::TempDir& config, int hotKey,
                                 const std::string& text) {
    std::filesystem::create_directories(config.path() / "keyloom");
    config.write("keyloom/macros.ini",
                 "[Main]\nEntries=1\nFirstRun=0\nShow Hints=0\nSearchInterval=0\n\n"
                 "[Macro1]\nName=bench\nType=4\nHotKey=" +
                     std::to_string(hotKey) + "\nFileName=bench.key\n");
    config.write("keyloom/bench.key", text);
}

}  // namespace keyloom::bench
