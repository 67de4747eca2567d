#pragma once
// Keycodes without keysyms, lent to characters that no key of the layout types. X clients read
// the keymap lazily after a mapping change, so a keycode keeps its character while typing goes
// on and is only remapped long after its last use: each distinct character gets a keycode of
// its own, the least recently used one is taken over only when all are lent.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

namespace keyloom::x11 {

class SpareKeycodes final {
public:
    using Clock = std::chrono::steady_clock;
    // How long a keycode stays untouched after its last use before it may be remapped.
    static constexpr std::chrono::milliseconds kSettleTime{1000};

    explicit SpareKeycodes(Display* display) : m_display(display) {}

    // A fresh keymap: `freeKeycodes` hold no keysym, `stillOurs` still carry our mapping (see
    // holds()); every other lending is forgotten.
    void reset(const std::vector<unsigned>& freeKeycodes, const std::vector<unsigned>& stillOurs);
    // Whether `keycode` currently carries our mapping of `keysym`.
    bool holds(unsigned keycode, KeySym keysym) const;

    // The keycode typing `ch`, mapped now when it has none (0 when there is no spare keycode).
    unsigned acquire(char32_t ch);
    // The keycode lent to `ch`, 0 for none; counts as a use.
    unsigned find(char32_t ch);
    // Empties every lent keycode.
    void restoreAll();
    bool anyLent() const { return !m_lent.empty(); }
    Clock::time_point lastUse() const { return m_lastUse; }

    // Whether a keyboard MappingNotify for these keycodes is one of our own changes (consumed).
    bool isOwnChange(unsigned firstKeycode, int count);
    int changesMade() const { return m_changesMade; }

private:
    struct Lending {
        char32_t character = 0;
        KeySym keysym = 0;
        Clock::time_point lastUse{};
    };

    void map(unsigned keycode, KeySym keysym);
    unsigned leastRecentlyUsed() const;

    Display* m_display;
    std::vector<unsigned> m_free;  // spare keycodes lent to nobody
    std::map<unsigned, Lending> m_lent;
    std::map<char32_t, unsigned> m_keycodeOf;
    std::map<unsigned, int> m_ownChanges;  // MappingNotify events still to come, per keycode
    Clock::time_point m_lastUse{};
    int m_changesMade = 0;
};

}  // namespace keyloom::x11
