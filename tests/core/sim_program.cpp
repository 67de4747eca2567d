#include "core/sim_program.h"

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/macro_files.h"
#include "core/catalogue/settings.h"

namespace keyloom::testing {

using namespace catalogue_keys;

void SimProgram::addSlot(int n, const std::string& name, MacroType type,
                         const std::string& fileName, int hotKey, const std::string& trigger) {
    catalogue.edit([&](ProfileDocument& doc) {
        const std::string section = macroSection(n);
        doc.writeString(section, kName, name);
        doc.writeInteger(section, kType, static_cast<std::int32_t>(type));
        doc.writeString(section, kFileName, fileName);
        doc.writeInteger(section, kHotKey, hotKey);
        doc.writeString(section, kTrigger, trigger);
        if (readSetting(doc, settings::kEntries) < n) {
            writeSetting(doc, settings::kEntries, n);
        }
    });
}

void SimProgram::addLaunch(int n, const std::string& command, int hotKey,
                           const std::string& trigger) {
    addSlot(n, command, MacroType::kLaunch, command + "~~~~", hotKey, trigger);
}

void SimProgram::addAdvanced(int n, const std::string& name, const std::string& script, int hotKey,
                             const std::string& trigger) {
    if (!script.empty()) {
        dir.write(name + ".key", script);
    }
    addSlot(n, name, MacroType::kAdvanced, name + ".key", hotKey, trigger);
}

std::vector<std::string> SimProgram::launched() const {
    std::vector<std::string> commands;
    for (const auto& request : sim.shell.opened) {
        commands.push_back(request.command);
    }
    return commands;
}

}  // namespace keyloom::testing
