#pragma once
// Injects the events of one journal through XTest, by keysym so that the recorded keys arrive
// under today's keymap, and keeps track of what it holds pressed so that nothing stays down.
// The journal is read as it plays, a chunk at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/common/journal_file.h"
#include "platform/x11/x11_caps_lock.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input_monitor.h"

namespace keyloom::x11 {

// The journal header for a recording starting now: the server's keymap and the flags.
journal::Header currentJournalHeader(X11Connection& connection, bool keyStrokesOnly);

class X11JournalPlayer final {
public:
    using Clock = std::chrono::steady_clock;
    // `onInject` sees every event just before it is injected (for echo filtering).
    X11JournalPlayer(X11Connection& connection, std::unique_ptr<journal::JournalReader> reader,
                     std::function<void(const InputEvent&)> onInject);
    ~X11JournalPlayer();
    X11JournalPlayer(const X11JournalPlayer&) = delete;
    X11JournalPlayer& operator=(const X11JournalPlayer&) = delete;

    // Recorded speed: injects every event due at `elapsed` since the replay's start and
    // returns how long until the next one is due, nullopt when all are played.
    std::optional<Clock::duration> playDue(Clock::duration elapsed);
    // High speed: injects the next events for at most `budget` and waits until the server
    // has them; false when all are played.
    bool playBatch(Clock::duration budget);
    // Releases every key and button this replay pressed and still holds.
    void releaseHeld();

private:
    void inject(const journal::Event& event);
    void injectMotion(std::int16_t x, std::int16_t y);
    void readNext();

    X11Connection& m_connection;
    CapsLockPause m_capsLock;  // for the whole replay, so recorded keys give what they gave
    std::unique_ptr<journal::JournalReader> m_reader;
    std::function<void(const InputEvent&)> m_onInject;
    std::vector<std::uint8_t> m_keycodes;  // recorded keycode - minKeycode -> keycode today
    std::optional<journal::Event> m_next;  // nullopt once all are played
    std::set<std::uint8_t> m_heldKeys;
    std::set<std::uint8_t> m_heldButtons;
    std::optional<std::pair<std::int16_t, std::int16_t>> m_pointer;  // last position set
    bool m_pressInFlight = false;  // a button was pressed and no pointer event has shown it through
};

}  // namespace keyloom::x11
