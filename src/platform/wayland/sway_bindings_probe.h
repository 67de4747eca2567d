#pragma once
// The HotKey field's "another program uses these keys" on sway: the combinations that sway's
// configuration binds (IPC GET_CONFIG), with its variables put in, in the default mode. What
// another program binds at run time is not in the configuration and is not seen; ours neither.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::wayland {

class SwayBindingsProbe final : public platform::HotkeyProbe {
public:
    // nullptr and why when sway's socket cannot be reached or gives no configuration.
    // `keyName` gives the keysym name of a virtual key ("" for none).
    static std::unique_ptr<SwayBindingsProbe> open(const std::string& socketPath,
                                                   std::function<std::string(std::uint8_t)> keyName,
                                                   std::string* error);

    bool heldElsewhere(unsigned modifiers, std::uint8_t virtualKey) override;

    // The combinations the `bindsym` lines of a configuration bind outside its modes, each as
    // its parts in lower case, sorted and joined by '+' ("alt+ctrl+t"), modifiers by one name.
    static std::set<std::string> boundCombos(const std::string& config);
    // A combination in sway's notation in the same form.
    static std::string comboKey(const std::string& combo);

private:
    SwayBindingsProbe(std::set<std::string> bound, std::function<std::string(std::uint8_t)> keyName)
        : m_bound(std::move(bound)), m_keyName(std::move(keyName)) {}

    std::set<std::string> m_bound;
    std::function<std::string(std::uint8_t)> m_keyName;
};

}  // namespace keyloom::wayland
