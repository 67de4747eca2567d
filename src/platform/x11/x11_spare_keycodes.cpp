/*
 * Lends keycodes that carry no keysym to characters the layout lacks, and takes them back later.
 * acquire() finds or maps a keycode, find() looks one up for a release, and restoreAll() empties
 * them. m_lent and m_keycodeOf are mirror images and must change together. Each remap is counted,
 * so that the MappingNotify it causes is not mistaken for a layout change by others.
 */
#include "platform/x11/x11_spare_keycodes.h"

#include <algorithm>
#include <thread>

#include "platform/x11/x11_virtual_keys.h"

namespace keyloom::x11 {

void SpareKeycodes::reset(const std::vector<unsigned>& freeKeycodes,
                          const std::vector<unsigned>& stillOurs) {
    // A kept lending retains its last use time, so the wait before it is remapped still holds.
    // m_ownChanges stays untouched because notifications of earlier remaps may still arrive.
    std::map<unsigned, Lending> kept;
    m_keycodeOf.clear();
    for (unsigned keycode : stillOurs) {
        auto it = m_lent.find(keycode);
        if (it != m_lent.end()) {
            m_keycodeOf[it->second.character] = keycode;
            kept.insert(*it);
        }
    }
    m_lent = std::move(kept);
    m_free = freeKeycodes;
}

bool SpareKeycodes::holds(unsigned keycode, KeySym keysym) const {
    auto it = m_lent.find(keycode);
    return it != m_lent.end() && it->second.keysym == keysym;
}

unsigned SpareKeycodes::acquire(char32_t ch) {
    if (unsigned keycode = find(ch); keycode != 0) {
        return keycode;
    }
    unsigned keycode = 0;
    if (!m_free.empty()) {
        keycode = m_free.front();
        m_free.erase(m_free.begin());
    } else if (!m_lent.empty()) {
        keycode = leastRecentlyUsed();
        Lending& old = m_lent[keycode];
        // A client may still be reading key events of the old character: let them settle.
        std::this_thread::sleep_until(old.lastUse + kSettleTime);
        // This must come before m_lent[keycode] is overwritten, since `old` refers to that entry;
        // a leftover would make find() return this keycode for a character it no longer types.
        m_keycodeOf.erase(old.character);
    } else {
        return 0;
    }
    const KeySym keysym = keysymOfCharacter(ch);
    map(keycode, keysym);
    m_lastUse = Clock::now();
    m_lent[keycode] = Lending{ch, keysym, m_lastUse};
    m_keycodeOf[ch] = keycode;
    return keycode;
}

unsigned SpareKeycodes::find(char32_t ch) {
    auto it = m_keycodeOf.find(ch);
    if (it == m_keycodeOf.end()) {
        return 0;
    }
    m_lastUse = Clock::now();
    m_lent[it->second].lastUse = m_lastUse;
    return it->second;
}

void SpareKeycodes::restoreAll() {
    // Nothing waits here: the caller must let kSettleTime pass since lastUse() first.
    for (const auto& [keycode, lending] : m_lent) {
        map(keycode, NoSymbol);
        m_free.push_back(keycode);
    }
    std::sort(m_free.begin(), m_free.end());
    m_lent.clear();
    m_keycodeOf.clear();
    XFlush(m_display);
}

bool SpareKeycodes::isOwnChange(unsigned firstKeycode, int count) {
    auto it = m_ownChanges.find(firstKeycode);
    if (count != 1 || it == m_ownChanges.end()) {
        return false;
    }
    // Two remaps of one keycode before their events are read count 2, and each event takes off
    // one.
    if (--it->second == 0) {
        m_ownChanges.erase(it);
    }
    return true;
}

void SpareKeycodes::map(unsigned keycode, KeySym keysym) {
    // The same keysym unshifted and shifted, so a held Shift does not change the character.
    KeySym keysyms[2] = {keysym, keysym};
    XChangeKeyboardMapping(m_display, static_cast<int>(keycode), 2, keysyms, 1);
    ++m_ownChanges[keycode];
    ++m_changesMade;
}

unsigned SpareKeycodes::leastRecentlyUsed() const {
    // Needs at least one lending, as an empty map would leave nothing to dereference.
    auto oldest = std::min_element(m_lent.begin(), m_lent.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
    });
    return oldest->first;
}

}  // namespace keyloom::x11
