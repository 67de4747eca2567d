#pragma once
// Hotkeys on sway: a Wayland client cannot grab keys, so each registration is a binding of
// sway's own, made through its IPC socket: `bindsym --no-repeat COMBO nop keyloom-hotkey-...`.
// A second connection subscribes to the binding events, and a press of one of ours calls
// onHotkey from the event loop. The bindings go when they are unregistered and when the
// object goes. The same way, Esc cancels a replay while one runs.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/wayland/sway_ipc.h"

namespace keyloom::wayland {

class SwayHotkeys final : public platform::HotkeyService {
public:
    // nullptr and why when sway's socket cannot be reached. `keyName` gives the keysym name of
    // a virtual key ("" for none).
    static std::unique_ptr<SwayHotkeys> open(const std::string& socketPath,
                                             std::function<std::string(std::uint8_t)> keyName,
                                             std::string* error);
    ~SwayHotkeys() override;

    bool registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
    void unregisterHotkey(int id) override;
    // A client sees no key of another: the wait for the user's keys to come up has nothing to
    // wait for (the virtual keyboard's own keys are looked at directly).
    bool startWatchingKeyReleases() override { return false; }
    void stopWatchingKeyReleases() override {}

    // The user's Esc that cancels a replay: a binding of Escape of its own while a replay runs;
    // `onPress` is called from the event loop. False when sway refuses it.
    bool bindCancelKey(std::function<void()> onPress);
    void unbindCancelKey();

    // The subscription's socket, readable when a binding event is waiting.
    int eventFd() const { return m_events->fileDescriptor(); }
    // Calls onHotkey for every press of ours that has arrived; true when any event had.
    bool dispatchEvents();

    // When the last press of one of ours came (the epoch before any).
    std::chrono::steady_clock::time_point lastPressTime() const { return m_lastPress; }

    // The combination in sway's notation ("Ctrl+Alt+g"), "" when the key has no name.
    static std::string comboText(unsigned modifiers, const std::string& keyName);

private:
    SwayHotkeys(std::unique_ptr<SwayIpc> commands, std::unique_ptr<SwayIpc> events,
                std::function<std::string(std::uint8_t)> keyName);
    bool run(const std::string& command);

    std::unique_ptr<SwayIpc> m_commands;
    std::unique_ptr<SwayIpc> m_events;
    std::function<std::string(std::uint8_t)> m_keyName;
    std::string m_marker;                 // "keyloom-hotkey-PID-": ours, not another copy's
    std::map<int, std::string> m_combos;  // by id
    std::function<void()> m_onCancel;     // while the cancel key is bound
    std::chrono::steady_clock::time_point m_lastPress;
};

}  // namespace keyloom::wayland
