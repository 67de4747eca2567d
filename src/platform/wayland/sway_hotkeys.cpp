/*
 * Gives each hotkey a sway binding that does nothing but carry a tag, and recognises a press by
 * finding that tag in the events sway sends back. Commands and their replies use one connection
 * and the events the other. m_combos records the bindings sway has accepted, and a press whose id
 * is not in it is ignored. The cancel key is kept apart: m_onCancel is both its callback and the
 * sign that it is bound.
 */
#include "platform/wayland/sway_hotkeys.h"

#include <unistd.h>

#include <cstdlib>

namespace keyloom::wayland {

namespace modifier = platform::hotkey_modifier;

std::unique_ptr<SwayHotkeys> SwayHotkeys::open(const std::string& socketPath,
                                               std::function<std::string(std::uint8_t)> keyName,
                                               std::string* error) {
    auto commands = SwayIpc::open(socketPath, error);
    auto events = commands ? SwayIpc::open(socketPath, error) : nullptr;
    if (!events) {
        return nullptr;
    }
    // Subscribed before the object exists, so no binding can be made whose presses would go
    // unheard.
    const auto reply = events->request(SwayIpc::kSubscribe, "[\"binding\"]");
    if (!reply || !commandsSucceeded(*reply)) {
        *error = "sway does not send its binding events";
        return nullptr;
    }
    return std::unique_ptr<SwayHotkeys>(
        new SwayHotkeys(std::move(commands), std::move(events), std::move(keyName)));
}

SwayHotkeys::SwayHotkeys(std::unique_ptr<SwayIpc> commands, std::unique_ptr<SwayIpc> events,
                         std::function<std::string(std::uint8_t)> keyName)
    : m_commands(std::move(commands)),
      m_events(std::move(events)),
      m_keyName(std::move(keyName)),
      m_marker("keyloom-hotkey-" + std::to_string(getpid()) + "-") {}

SwayHotkeys::~SwayHotkeys() {
    unbindCancelKey();
    // unregisterHotkey erases the entry it is given, so the loop takes the first one afresh
    // instead of holding an iterator.
    while (!m_combos.empty()) {
        unregisterHotkey(m_combos.begin()->first);
    }
}

// The order of modifiers is fixed, so equal combinations give equal text, which registerHotkey
// relies on to find duplicates. Control and Shift with "g" give "Ctrl+Shift+g".
std::string SwayHotkeys::comboText(unsigned modifiers, const std::string& keyName) {
    if (keyName.empty()) {
        return "";
    }
    std::string combo;
    if ((modifiers & modifier::kControl) != 0) {
        combo += "Ctrl+";
    }
    if ((modifiers & modifier::kAlt) != 0) {
        combo += "Alt+";
    }
    if ((modifiers & modifier::kShift) != 0) {
        combo += "Shift+";
    }
    return combo + keyName;
}

bool SwayHotkeys::run(const std::string& command) {
    const auto reply = m_commands->request(SwayIpc::kRunCommand, command);
    return reply && commandsSucceeded(*reply);
}

bool SwayHotkeys::registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) {
    // The id's old binding goes first, so a refusal below leaves the id with no hotkey at all.
    unregisterHotkey(id);
    const std::string combo = comboText(modifiers, m_keyName(virtualKey));
    if (combo.empty()) {
        return false;
    }
    for (const auto& [other, otherCombo] : m_combos) {
        if (otherCombo == combo) {
            return false;  // an earlier registration holds it
        }
    }
    // For process 1234 and id 3 the tag is "keyloom-hotkey-1234-3"; dispatchEvents reads the 3
    // back from it.
    if (!run("bindsym --no-repeat " + combo + " nop " + m_marker + std::to_string(id))) {
        return false;
    }
    m_combos[id] = combo;
    return true;
}

void SwayHotkeys::unregisterHotkey(int id) {
    auto it = m_combos.find(id);
    if (it == m_combos.end()) {
        return;
    }
    run("unbindsym --no-repeat " + it->second);
    // Erased whatever sway answered, which also lets the destructor's loop end.
    m_combos.erase(it);
}

bool SwayHotkeys::bindCancelKey(std::function<void()> onPress) {
    unbindCancelKey();
    if (!run("bindsym --no-repeat Escape nop " + m_marker + "cancel")) {
        return false;
    }
    // Stored only once sway has accepted the binding, so a refused one is not unbound later.
    m_onCancel = std::move(onPress);
    return true;
}

void SwayHotkeys::unbindCancelKey() {
    if (m_onCancel) {
        run("unbindsym --no-repeat Escape");
        m_onCancel = nullptr;
    }
}

bool SwayHotkeys::dispatchEvents() {
    const auto events = m_events->takeEvents();
    for (const auto& event : events) {
        if (event.type != SwayIpc::kBindingEvent) {
            continue;
        }
        const std::size_t at = event.payload.find(m_marker);
        if (at == std::string::npos) {
            continue;
        }
        // Tested before the number is read: atoi would turn "cancel" into 0, which may be a
        // registered id.
        if (event.payload.compare(at + m_marker.size(), 6, "cancel") == 0) {
            if (m_onCancel) {
                auto onCancel = m_onCancel;  // may unbind the key, and with it m_onCancel
                onCancel();
            }
            continue;
        }
        // atoi stops at the first character that is not a digit, so the JSON after the id does no
        // harm.
        const int id = std::atoi(event.payload.c_str() + at + m_marker.size());
        // A press may still be waiting when its hotkey is unregistered; it is dropped here.
        if (m_combos.count(id) != 0 && onHotkey) {
            // Set before the call, so the handler already sees this press in lastPressTime(). It
            // is the time of dispatch.
            m_lastPress = std::chrono::steady_clock::now();
            onHotkey(id);
        }
    }
    return !events.empty();
}

}  // namespace keyloom::wayland
