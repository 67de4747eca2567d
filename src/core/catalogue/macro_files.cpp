#include "core/catalogue/macro_files.h"

#include "core/catalogue/macro_names.h"

namespace keyloom {

namespace {

constexpr std::string_view kSeparator = "~~";

}  // namespace

bool isKnownType(MacroType type) {
    return type >= MacroType::kLaunch && type <= MacroType::kAdvanced;
}

bool isRecorded(MacroType type) {
    return type == MacroType::kRecordedKeys || type == MacroType::kRecordedMouse;
}

bool hasOwnFile(MacroType type) {
    return isRecorded(type) || type == MacroType::kAdvanced;
}

LaunchValue splitLaunchValue(std::string_view value) {
    const auto first = value.find(kSeparator);
    if (first == std::string_view::npos) {
        return LaunchValue{std::string(value), {}, {}};
    }
    LaunchValue launch;
    launch.command = std::string(value.substr(0, first));
    const std::string_view rest = value.substr(first + kSeparator.size());
    const auto second = rest.find(kSeparator);
    if (second == std::string_view::npos) {
        // Never written by the program ("command~~parameters" by hand): no folder.
        launch.parameters = std::string(rest);
        return launch;
    }
    launch.parameters = std::string(rest.substr(0, second));
    launch.folder = std::string(rest.substr(second + kSeparator.size()));
    return launch;
}

std::string joinLaunchValue(const LaunchValue& launch) {
    return launch.command + std::string(kSeparator) + launch.parameters + std::string(kSeparator) +
           launch.folder;
}

std::string macroFileName(std::string_view macroName, MacroType macroType) {
    const char* extension = macroType == MacroType::kAdvanced ? ".key" : ".dat";
    return storedMacroName(macroName) + extension;
}

}  // namespace keyloom
