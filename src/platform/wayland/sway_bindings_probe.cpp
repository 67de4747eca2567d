/*
 * Answers whether a key combination is bound in sway's configuration. Opening the probe asks for
 * the configuration over IPC, takes the text out of the JSON reply and turns its bindings into a
 * set of normalized keys. heldElsewhere puts its own combination through the same comboKey, so
 * order, letter case and modifier aliases do not matter. The set is built once, so later
 * configuration changes need a newly opened probe.
 */
#include "platform/wayland/sway_bindings_probe.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "platform/wayland/sway_hotkeys.h"
#include "platform/wayland/sway_ipc.h"

namespace keyloom::wayland {
namespace {

constexpr std::uint32_t kGetConfig = 9;

std::string lowered(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 0x7F may be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The string value of "config" in GET_CONFIG's reply, its escapes undone ("" for none).
std::string configOfReply(const std::string& reply) {
    std::size_t at = reply.find("\"config\"");
    // Finds the value's opening quote after the colon; a missing key or colon carries npos through
    // to the check below.
    at = at == std::string::npos ? at : reply.find('"', reply.find(':', at));
    if (at == std::string::npos) {
        return "";
    }
    std::string text;
    for (++at; at < reply.size() && reply[at] != '"'; ++at) {
        if (reply[at] != '\\' || at + 1 >= reply.size()) {
            text += reply[at];
            continue;
        }
        const char escaped = reply[++at];
        switch (escaped) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'u':  // not in a combination: kept out of the way
                text += '?';
                // Lands on the last of the four hex digits, and the loop's own step moves past it.
                at += 4;
                break;
            default:
                text += escaped;  // \" \\ \/
        }
    }
    return text;
}

}  // namespace

std::unique_ptr<SwayBindingsProbe> SwayBindingsProbe::open(
    const std::string& socketPath, std::function<std::string(std::uint8_t)> keyName,
    std::string* error) {
    auto ipc = SwayIpc::open(socketPath, error);
    if (!ipc) {
        return nullptr;
    }
    const auto reply = ipc->request(kGetConfig, "");
    if (!reply || reply->find("\"config\"") == std::string::npos) {
        *error = "sway does not give its configuration";
        return nullptr;
    }
    return std::unique_ptr<SwayBindingsProbe>(
        new SwayBindingsProbe(boundCombos(configOfReply(*reply)), std::move(keyName)));
}

bool SwayBindingsProbe::heldElsewhere(unsigned modifiers, std::uint8_t virtualKey) {
    const std::string combo = SwayHotkeys::comboText(modifiers, m_keyName(virtualKey));
    // An empty text means the keys have no name in sway's notation, and they count as not held.
    return !combo.empty() && m_bound.count(comboKey(combo)) != 0;
}

// "Mod1+Control+T" becomes the parts "alt", "ctrl" and "t", and is joined as "alt+ctrl+t". Parts
// that are no known alias just become lower case.
std::string SwayBindingsProbe::comboKey(const std::string& combo) {
    static const std::map<std::string, std::string> kSameModifier = {
        {"control", "ctrl"}, {"mod1", "alt"}, {"mod4", "super"}, {"mod2", "numlock"}};
    std::vector<std::string> parts;
    std::istringstream in(combo);
    for (std::string part; std::getline(in, part, '+');) {
        part = lowered(part);
        const auto same = kSameModifier.find(part);
        parts.push_back(same != kSameModifier.end() ? same->second : part);
    }
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const auto& part : parts) {
        key += (key.empty() ? "" : "+") + part;
    }
    return key;
}

std::set<std::string> SwayBindingsProbe::boundCombos(const std::string& config) {
    // Descending order puts "$mod2" before "$mod"; the other way round, "$mod2" would be replaced
    // in part and leave a stray "2".
    std::map<std::string, std::string, std::greater<>> variables;  // longest name first
    std::set<std::string> bound;
    int depth = 0;  // inside a mode's braces
    std::istringstream lines(config);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "set") {
            std::string name;
            std::string value;
            words >> name >> value;
            variables[name] = value;
        } else if (word == "bindsym" && depth == 0) {
            std::string combo;
            // Skips options such as "--release" and stops at the first word without leading
            // dashes, the combination.
            while (words >> combo && combo.rfind("--", 0) == 0) {
            }
            for (const auto& [name, value] : variables) {
                for (std::size_t at; (at = combo.find(name)) != std::string::npos;) {
                    combo.replace(at, name.size(), value);
                }
            }
            // A bare "{" opens a block and is not a combination.
            if (!combo.empty() && combo != "{") {
                bound.insert(comboKey(combo));
            }
        }
        // Counted after the line is handled, so the braces affect the lines that follow: `mode
        // "resize" {` raises the depth to 1 and its bindings are passed over until "}" brings it
        // back to 0.
        depth += static_cast<int>(std::count(line.begin(), line.end(), '{')) -
                 static_cast<int>(std::count(line.begin(), line.end(), '}'));
    }
    return bound;
}

}  // namespace keyloom::wayland
