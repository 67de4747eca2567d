#include "platform/x11/x11_journal_player.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/x11/x11_held_input.h"

namespace keyloom::x11 {
namespace {

using journal::EventType;

// The keysyms of every keycode as the server has them now (Xlib's own copy may be stale).
struct Keymap {
    int minKeycode = 0;
    int perKeycode = 0;
    // Rows of perKeycode keysyms, one row per keycode from minKeycode up.
    std::vector<KeySym> keysyms;

    KeySym at(int keycode, int level) const {
        // With minKeycode 8 and 7 keysyms a key, keycode 38 at level 1 is entry 30 * 7 + 1 = 211.
        // A keycode below the minimum gives a negative number, which the cast makes huge, so it
        // too returns NoSymbol.
        const auto index = static_cast<std::size_t>((keycode - minKeycode) * perKeycode + level);
        return index < keysyms.size() ? keysyms[index] : NoSymbol;
    }
    int count() const { return perKeycode > 0 ? static_cast<int>(keysyms.size()) / perKeycode : 0; }
};

Keymap readKeymap(Display* display) {
    Keymap map;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &map.minKeycode, &maxKeycode);
    KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(map.minKeycode),
                                       maxKeycode - map.minKeycode + 1, &map.perKeycode);
    if (syms != nullptr) {
        map.keysyms.assign(syms, syms + (maxKeycode - map.minKeycode + 1) * map.perKeycode);
        XFree(syms);
    }
    return map;
}

// The keycode that carries `keysym` today, the first level preferred; 0 for none.
std::uint8_t findKeycode(const Keymap& map, KeySym keysym) {
    // Levels are the outer loop: a key that gives the keysym unshifted wins over a lower keycode
    // that has it only on a higher level. 0 can mean none because X keycodes start at 8.
    for (int level = 0; level < map.perKeycode; ++level) {
        for (int i = 0; i < map.count(); ++i) {
            if (map.at(map.minKeycode + i, level) == keysym) {
                return static_cast<std::uint8_t>(map.minKeycode + i);
            }
        }
    }
    return 0;
}

// A window manager that focuses windows on a click holds each press on a window it manages in
// a synchronous grab until it has given the focus and passed the press on: meanwhile the
// pointer is frozen (the keyboard usually is not). Pointer events behind the held press wait
// in the server and go out at the place the pointer was last sent to, and keys go to the
// window that had the focus. So after a press, the next pointer event is followed by nothing
// until the server shows it, which it does only once the press has gone to its window. Keys
// pressed between a press and that event go out at once: nothing shows whether the press is
// still held. The wait is bounded so that a replay never hangs.
constexpr auto kPointerWaitLimit = std::chrono::milliseconds(200);
constexpr auto kPointerPollInterval = std::chrono::microseconds(100);

// The state bit of a button in the pointer's modifier mask; 0 for buttons that have none.
unsigned buttonMask(std::uint8_t button) {
    return button >= 1 && button <= 5 ? Button1Mask << (button - 1) : 0;
}

// Waits until the server has the pointer at (x, y) (kept on the screen, as the server keeps
// it) with the buttons of `buttons` in the state `pressed`, at most kPointerWaitLimit.
void awaitPointer(Display* display, std::int16_t x, std::int16_t y, unsigned buttons,
                  unsigned pressed) {
    const int screen = DefaultScreen(display);
    const int wantedX = std::clamp<int>(x, 0, DisplayWidth(display, screen) - 1);
    const int wantedY = std::clamp<int>(y, 0, DisplayHeight(display, screen) - 1);
    const auto end = std::chrono::steady_clock::now() + kPointerWaitLimit;
    for (;;) {
        const PointerState now = pointerState(display);
        if ((now.x == wantedX && now.y == wantedY && (now.mask & buttons) == pressed) ||
            std::chrono::steady_clock::now() >= end) {
            return;
        }
        std::this_thread::sleep_for(kPointerPollInterval);
    }
}

}  // namespace

journal::Header currentJournalHeader(X11Connection& connection, bool keyStrokesOnly) {
    const Keymap map = readKeymap(connection.display());
    journal::Header header;
    header.flags = keyStrokesOnly ? journal::kFlagKeyStrokesOnly : 0;
    header.minKeycode = static_cast<std::uint8_t>(map.minKeycode);
    // Only the first level is kept, which is also the level the player compares when it maps keys.
    for (int i = 0; i < map.count(); ++i) {
        header.keysyms.push_back(static_cast<std::uint32_t>(map.at(map.minKeycode + i, 0)));
    }
    return header;
}

X11JournalPlayer::X11JournalPlayer(X11Connection& connection,
                                   std::unique_ptr<journal::JournalReader> reader,
                                   std::function<void(const InputEvent&)> onInject)
    : m_connection(connection),
      m_capsLock(connection.display()),
      m_reader(std::move(reader)),
      m_onInject(std::move(onInject)) {
    m_capsLock.begin();
    const Keymap today = readKeymap(m_connection.display());
    const auto& header = m_reader->header();
    for (std::size_t i = 0; i < header.keysyms.size(); ++i) {
        const auto recorded = static_cast<std::uint8_t>(header.minKeycode + i);
        const KeySym keysym = header.keysyms[i];
        std::uint8_t keycode = recorded;
        if (keysym != NoSymbol && today.at(recorded, 0) != keysym) {
            const auto found = findKeycode(today, keysym);
            keycode = found != 0 ? found : recorded;
        }
        m_keycodes.push_back(keycode);
    }
    readNext();
}

X11JournalPlayer::~X11JournalPlayer() {
    // Runs while m_capsLock still exists, so the releases are sent before the pause object is
    // destroyed.
    releaseHeld();
}

std::optional<X11JournalPlayer::Clock::duration> X11JournalPlayer::playDue(
    Clock::duration elapsed) {
    bool injected = false;
    while (m_next && std::chrono::milliseconds(m_next->timeMs) <= elapsed) {
        inject(*m_next);
        readNext();
        injected = true;
    }
    if (injected) {
        XFlush(m_connection.display());
    }
    if (!m_next) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(m_next->timeMs) - elapsed;
}

bool X11JournalPlayer::playBatch(Clock::duration budget) {
    const auto end = Clock::now() + budget;
    // The clock is read every few events only: it costs more than an injection.
    for (int played = 1; m_next; ++played) {
        inject(*m_next);
        readNext();
        if (played % 16 == 0 && Clock::now() >= end) {
            break;
        }
    }
    // The server takes in this batch before the next is written: input stays in order and
    // the event loop gets its turn at a steady pace.
    XSync(m_connection.display(), False);
    return m_next.has_value();
}

void X11JournalPlayer::readNext() {
    journal::Event event;
    m_next = m_reader->next(event) ? std::optional(event) : std::nullopt;
}

void X11JournalPlayer::releaseHeld() {
    Display* display = m_connection.display();
    const bool any = !m_heldKeys.empty() || !m_heldButtons.empty();
    for (auto button : std::exchange(m_heldButtons, {})) {
        m_onInject({EventType::kButtonRelease, button, 0, 0, 0});
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    for (auto keycode : std::exchange(m_heldKeys, {})) {
        m_onInject({EventType::kKeyRelease, keycode, 0, 0, 0});
        XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    }
    if (any) {
        XSync(display, False);
    }
}

void X11JournalPlayer::inject(const journal::Event& event) {
    Display* display = m_connection.display();
    switch (event.type) {
        case EventType::kKeyPress:
        case EventType::kKeyRelease: {
            const auto keycode = m_keycodes[event.detail - m_reader->header().minKeycode];
            const bool press = event.type == EventType::kKeyPress;
            m_onInject({event.type, keycode, 0, 0, 0});
            XTestFakeKeyEvent(display, keycode, press, CurrentTime);
            if (press) {
                m_heldKeys.insert(keycode);
            } else {
                m_heldKeys.erase(keycode);
            }
            break;
        }
        case EventType::kButtonPress:
        case EventType::kButtonRelease: {
            // A click lands where it was recorded even when the motions before it are not
            // in the journal.
            injectMotion(event.x, event.y);
            const bool press = event.type == EventType::kButtonPress;
            m_onInject({event.type, event.detail, event.x, event.y, 0});
            XTestFakeButtonEvent(display, event.detail, press, CurrentTime);
            const unsigned mask = buttonMask(event.detail);
            if (std::exchange(m_pressInFlight, press)) {
                awaitPointer(display, event.x, event.y, mask, press ? mask : 0);
            }
            if (press) {
                m_heldButtons.insert(event.detail);
            } else {
                m_heldButtons.erase(event.detail);
            }
            break;
        }
        case EventType::kMotion:
            injectMotion(event.x, event.y);
            break;
    }
}

void X11JournalPlayer::injectMotion(std::int16_t x, std::int16_t y) {
    if (m_pointer == std::pair(x, y)) {
        return;
    }
    m_pointer = std::pair(x, y);
    m_onInject({EventType::kMotion, 0, x, y, 0});
    XTestFakeMotionEvent(m_connection.display(), -1, x, y, CurrentTime);
    if (std::exchange(m_pressInFlight, false)) {
        awaitPointer(m_connection.display(), x, y, 0, 0);
    }
}

}  // namespace keyloom::x11
