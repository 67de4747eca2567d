#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>

#include "core/text/text.h"
#include "platform/x11/x11_virtual_keys.h"

namespace keyloom::x11 {
namespace {

namespace vk = platform::vk;

// Typing quiet for this long gives the user's Caps Lock back until the next key.
constexpr int kCapsLockQuietMs = 200;

bool isDeadKey(KeySym keysym) {
    return keysym >= 0xFE50 && keysym <= 0xFE93;
}

// A key's name: its character in capitals (as printed on the key cap), else the keysym's name.
std::string nameOfKeysym(KeySym keysym) {
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    const char32_t ch = characterOfKeysym(upper);
    if (ch == U' ') {
        return "Space";
    }
    if (ch != 0) {
        return text::toUtf8(std::u32string(1, ch));
    }
    const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

X11Keyboard::X11Keyboard(X11Connection& connection, Host& host)
    : m_connection(connection),
      m_display(connection.display()),
      m_spares(connection.display()),
      m_capsLock(connection.display()),
      m_restoreTimer(host.createTimer([this] { restoreWhenQuiet(); })),
      m_capsLockTimer(host.createTimer([this] { endCapsLockPause(); })) {
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(m_display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        m_xkbEventBase = eventBase;
        // NOTE: an XKB-aware Xlib gets no core MappingNotify unless XkbMapNotify is selected;
        // it then turns each keymap change into one MappingNotify as well.
        const unsigned mask = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
        XkbSelectEvents(m_display, XkbUseCoreKbd, mask, mask);
        const unsigned long stateDetails = XkbGroupStateMask | XkbModifierLockMask;
        XkbSelectEventDetails(m_display, XkbUseCoreKbd, XkbStateNotify, stateDetails, stateDetails);
        m_capsLockTracking.emplace(m_display, eventBase);
    }
    rebuild();
    // Xlib asks the server about XTest at its first use: not at the first key of a hotkey.
    int xtestEvent = 0;
    int xtestError = 0;
    int xtestMajor = 0;
    int xtestMinor = 0;
    XTestQueryExtension(m_display, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor);
    m_connection.addEventHandler([this](const XEvent& event) { onEvent(event); });
}

X11Keyboard::~X11Keyboard() {
    // Keys typed last may still be waiting in a client's queue: give back the spare keycodes
    // only once those have settled.
    if (m_spares.anyLent()) {
        std::this_thread::sleep_until(m_spares.lastUse() + SpareKeycodes::kSettleTime);
        m_spares.restoreAll();
        XSync(m_display, False);
    }
}

std::optional<platform::KeyStroke> X11Keyboard::keyForCharacter(char32_t ch) const {
    std::uint8_t controlKey = 0;
    switch (ch) {
        case U'\r':
            controlKey = vk::kReturn;
            break;
        case U'\t':
            controlKey = vk::kTab;
            break;
        case U'\b':
            controlKey = vk::kBack;
            break;
        case U'\x1B':
            controlKey = vk::kEscape;
            break;
        default:
            break;
    }
    if (controlKey != 0) {
        if (m_keycodesOf[controlKey].empty()) {
            return std::nullopt;
        }
        return platform::KeyStroke{controlKey, 0};
    }
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
        return std::nullopt;
    }
    auto it = m_strokes.find(ch);
    if (it != m_strokes.end()) {
        return it->second;
    }
    return platform::KeyStroke{vk::kPacket, 0};
}

std::uint16_t X11Keyboard::scanCode(std::uint8_t virtualKey) const {
    const auto& keycodes = m_keycodesOf[virtualKey];
    // Set-1 numbering is the evdev one, and X keycodes are evdev codes plus 8.
    return keycodes.empty() ? 0 : static_cast<std::uint16_t>(keycodes.front() - 8);
}

std::string X11Keyboard::keyName(std::uint16_t scanCode) const {
    const unsigned keycode = scanCode + 8u;
    return keycode < m_nameOf.size() ? m_nameOf[keycode] : std::string();
}

void X11Keyboard::injectKey(const platform::KeyEvent& event) {
    const bool packet = event.virtualKey == vk::kPacket;
    const HeldKey key{event.virtualKey, packet ? event.character : U'\0'};
    unsigned keycode = 0;
    // A release goes to the keycode that was pressed, even if the maps changed in between.
    if (auto held = m_held.find(key); event.release && held != m_held.end()) {
        keycode = held->second;
        m_held.erase(held);
        if (packet) {
            m_spares.find(event.character);  // counts as a use of its spare keycode
        }
    } else if (packet) {
        keycode =
            event.release ? m_spares.find(event.character) : m_spares.acquire(event.character);
    } else if (!m_keycodesOf[event.virtualKey].empty()) {
        keycode = m_keycodesOf[event.virtualKey].front();
    }
    if (keycode == 0) {
        return;
    }
    if (!event.release) {
        m_held[key] = keycode;
        m_capsLock.begin();
        m_capsLockTimer->start(kCapsLockQuietMs);
    }
    if (beforeInjecting) {
        beforeInjecting(keycode, event.release);
    }
    XTestFakeKeyEvent(m_display, keycode, event.release ? False : True, CurrentTime);
    XFlush(m_display);  // out at once, without waiting for the server's answer
}

int X11Keyboard::keycodeFor(std::uint8_t virtualKey) const {
    const auto& keycodes = m_keycodesOf[virtualKey];
    return keycodes.empty() ? 0 : static_cast<int>(keycodes.front());
}

PressedKeys::Keymap X11Keyboard::keymap() const {
    if (m_pressedKeys != nullptr && m_pressedKeys->known()) {
        return m_pressedKeys->keymap();
    }
    PressedKeys::Keymap keys{};
    XQueryKeymap(m_display, keys.data());
    return keys;
}

bool X11Keyboard::isKeyDown(std::uint8_t virtualKey) const {
    return anyDown(keymap(), virtualKey);
}

bool X11Keyboard::anyDown(const PressedKeys::Keymap& keys, std::uint8_t virtualKey) const {
    for (unsigned keycode : m_keycodesOf[virtualKey]) {
        if ((keys[keycode / 8] >> (keycode % 8)) & 1) {
            return true;
        }
    }
    return false;
}

bool X11Keyboard::anyOfKeysDown(std::span<const std::uint8_t> virtualKeys) const {
    const PressedKeys::Keymap keys = keymap();
    return std::any_of(virtualKeys.begin(), virtualKeys.end(),
                       [&](std::uint8_t virtualKey) { return anyDown(keys, virtualKey); });
}

// One look at the keymap for every key, not one per key.
bool X11Keyboard::anyKeyDown() const {
    const PressedKeys::Keymap keys = keymap();
    for (int key = 1; key < 0xFF; ++key) {
        if (anyDown(keys, static_cast<std::uint8_t>(key))) {
            return true;
        }
    }
    return false;
}

void X11Keyboard::typingFinished() {
    endCapsLockPause();
    if (m_spares.anyLent()) {
        m_restoreTimer->start(static_cast<int>(SpareKeycodes::kSettleTime.count()));
    }
}

void X11Keyboard::restoreWhenQuiet() {
    if (SpareKeycodes::Clock::now() - m_spares.lastUse() < SpareKeycodes::kSettleTime) {
        return;  // typing went on; look again at the next tick
    }
    m_spares.restoreAll();
    m_restoreTimer->stop();
}

void X11Keyboard::endCapsLockPause() {
    m_capsLockTimer->stop();
    m_capsLock.end();
}

void X11Keyboard::onEvent(const XEvent& event) {
    if (event.type == MappingNotify) {
        XMappingEvent mapping = event.xmapping;
        if (mapping.request != MappingKeyboard) {
            return;
        }
        XRefreshKeyboardMapping(&mapping);
        if (!m_spares.isOwnChange(static_cast<unsigned>(mapping.first_keycode), mapping.count)) {
            rebuildAndTell();
        }
        return;
    }
    if (m_xkbEventBase < 0 || event.type != m_xkbEventBase) {
        return;
    }
    const auto& xkbEvent = reinterpret_cast<const XkbEvent&>(event);
    if (xkbEvent.any.xkb_type == XkbStateNotify && m_capsLockTracking) {
        m_capsLockTracking->stateNotified(xkbEvent.state);
    }
    if (xkbEvent.any.xkb_type == XkbNewKeyboardNotify ||
        (xkbEvent.any.xkb_type == XkbStateNotify &&
         (xkbEvent.state.changed & XkbGroupStateMask) != 0)) {
        rebuildAndTell();
    }
}

void X11Keyboard::rebuildAndTell() {
    rebuild();
    if (onLayoutChanged) {
        onLayoutChanged();
    }
}

void X11Keyboard::rebuild() {
    XkbDescPtr xkb = XkbGetMap(m_display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (xkb == nullptr) {
        return;
    }
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    std::vector<KeySym> plain(256, NoSymbol);
    std::vector<KeySym> shifted(256, NoSymbol);
    std::vector<unsigned> freeKeycodes;
    std::vector<unsigned> ours;
    for (unsigned keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        if (XkbKeyNumSyms(xkb, keycode) == 0) {
            freeKeycodes.push_back(keycode);
            continue;
        }
        unsigned int modsUsed = 0;
        const auto key = static_cast<KeyCode>(keycode);
        XkbTranslateKeyCode(xkb, key, XkbBuildCoreState(0, state.group), &modsUsed,
                            &plain[keycode]);
        XkbTranslateKeyCode(xkb, key, XkbBuildCoreState(ShiftMask, state.group), &modsUsed,
                            &shifted[keycode]);
        if (m_spares.holds(keycode, plain[keycode])) {
            ours.push_back(keycode);
            plain[keycode] = shifted[keycode] = NoSymbol;
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    m_spares.reset(freeKeycodes, ours);
    assignVirtualKeys(plain, shifted);
    addCharacters(plain, shifted);
    ++m_rebuilds;
}

void X11Keyboard::assignVirtualKeys(const std::vector<KeySym>& plain,
                                    const std::vector<KeySym>& shifted) {
    m_virtualKeyOf.fill(0);
    for (auto& keycodes : m_keycodesOf) {
        keycodes.clear();
    }
    const auto assign = [this](unsigned keycode, std::uint8_t virtualKey, bool first) {
        m_virtualKeyOf[keycode] = virtualKey;
        auto& keycodes = m_keycodesOf[virtualKey];
        keycodes.insert(first ? keycodes.begin() : keycodes.end(), keycode);
    };
    const auto free = [this](std::uint8_t virtualKey) {
        return virtualKey != 0 && m_keycodesOf[virtualKey].empty();
    };
    // Keys that type no character, by keysym; several keys may share one (two Shift keys).
    for (unsigned keycode = 0; keycode < plain.size(); ++keycode) {
        if (std::uint8_t virtualKey = virtualKeyOfKeysym(plain[keycode]); virtualKey != 0) {
            assign(keycode, virtualKey, isLeftModifier(plain[keycode]));
        }
    }
    // Each later rule gives a code to the character and dead keys still without one, where the
    // code it names is free.
    const auto assignTypingKeys = [&](const auto& choose) {
        for (unsigned keycode = 0; keycode < plain.size(); ++keycode) {
            const bool typing = characterOfKeysym(plain[keycode]) != 0 ||
                                characterOfKeysym(shifted[keycode]) != 0 ||
                                isDeadKey(plain[keycode]);
            if (m_virtualKeyOf[keycode] != 0 || !typing) {
                continue;
            }
            if (const std::uint8_t virtualKey = choose(keycode); free(virtualKey)) {
                assign(keycode, virtualKey, false);
            }
        }
    };
    // Letters and digits keep their codes, unshifted or else shifted (French digits).
    assignTypingKeys([&](unsigned keycode) {
        const std::uint8_t key = alphanumericVirtualKey(characterOfKeysym(plain[keycode]));
        return free(key) ? key : alphanumericVirtualKey(characterOfKeysym(shifted[keycode]));
    });
    // Other keys: the code of the US key at the same place, else of the US key that types the
    // same punctuation, else any punctuation code left.
    assignTypingKeys([](unsigned keycode) { return usVirtualKeyAtKeycode(keycode); });
    assignTypingKeys([&](unsigned keycode) {
        return usPunctuationVirtualKey(characterOfKeysym(plain[keycode]));
    });
    assignTypingKeys([&](unsigned) {
        std::uint8_t key = 0;
        for (unsigned i = 0; !free(key) && spareOemVirtualKey(i) != 0; ++i) {
            key = spareOemVirtualKey(i);
        }
        return key;
    });
    for (unsigned keycode = 0; keycode < plain.size(); ++keycode) {
        m_nameOf[keycode] = nameOfKeysym(plain[keycode]);
    }
}

void X11Keyboard::addCharacters(const std::vector<KeySym>& plain,
                                const std::vector<KeySym>& shifted) {
    m_strokes.clear();
    // Keys of the main block win over extra keys (keypad parentheses, ...), unshifted levels
    // over shifted ones; only the key injected for a virtual key counts.
    for (const bool mainBlock : {true, false}) {
        for (const auto* level : {&plain, &shifted}) {
            const std::uint8_t shiftState = level == &plain ? 0 : platform::shift_state::kShift;
            for (unsigned keycode = 0; keycode < level->size(); ++keycode) {
                const std::uint8_t virtualKey = m_virtualKeyOf[keycode];
                const char32_t ch = characterOfKeysym((*level)[keycode]);
                if (ch == 0 || virtualKey == 0 || m_keycodesOf[virtualKey].front() != keycode ||
                    (usVirtualKeyAtKeycode(keycode) != 0) != mainBlock) {
                    continue;
                }
                m_strokes.try_emplace(ch, platform::KeyStroke{virtualKey, shiftState});
            }
        }
    }
}

}  // namespace keyloom::x11
