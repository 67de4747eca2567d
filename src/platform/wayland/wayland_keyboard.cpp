#include "platform/wayland/wayland_keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/wayland/wayland_input_release.h"
#include "virtual-keyboard-unstable-v1-client.h"

namespace keyloom::wayland {
namespace {

namespace vk = platform::vk;

constexpr std::uint32_t kKeyPressed = 1;  // wl_keyboard key states
constexpr std::uint32_t kKeyReleased = 0;
constexpr std::uint32_t kKeymapFormatXkb = 1;  // WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1

// Key events between two waits for the compositor: far below what overflows a client's buffer.
constexpr int kEventsPerSync = 8;

// The shortest time between two key presses: a client that reads our keys slower than they
// come is cut off by the compositor once its buffer is full.
constexpr auto kPressInterval = std::chrono::microseconds(1000);

// Keys in the held map: virtual keys below this, keysyms of journals above it.
constexpr std::uint32_t kKeysymKey = 0x100;

}  // namespace

std::uint32_t eventTime() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WaylandKeyboard::WaylandKeyboard(WaylandConnection& connection) : m_connection(connection) {
    m_manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        connection.bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    m_keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_manager, connection.seat());
    uploadKeymap();
}

WaylandKeyboard::~WaylandKeyboard() {
    releaseAll();
    zwp_virtual_keyboard_v1_destroy(m_keyboard);
    zwp_virtual_keyboard_manager_v1_destroy(m_manager);
    m_connection.roundtrip();
}

std::optional<platform::KeyStroke> WaylandKeyboard::keyForCharacter(char32_t ch) const {
    switch (ch) {
        case U'\r':
            return platform::KeyStroke{vk::kReturn, 0};
        case U'\t':
            return platform::KeyStroke{vk::kTab, 0};
        case U'\b':
            return platform::KeyStroke{vk::kBack, 0};
        case U'\x1B':
            return platform::KeyStroke{vk::kEscape, 0};
        default:
            break;
    }
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0x10FFFF) {
        return std::nullopt;
    }
    if (auto stroke = m_keymap.strokeOf(ch)) {
        return stroke;
    }
    return platform::KeyStroke{vk::kPacket, 0};
}

std::uint16_t WaylandKeyboard::scanCode(std::uint8_t virtualKey) const {
    const std::uint32_t keycode = m_keymap.keycodeOf(virtualKey);
    return keycode == 0 ? 0 : static_cast<std::uint16_t>(keycode - 8);
}

std::string WaylandKeyboard::keyName(std::uint16_t scanCode) const {
    return m_keymap.keyNameAt(scanCode + 8u);
}

void WaylandKeyboard::injectKey(const platform::KeyEvent& event) {
    std::lock_guard hold(inputLock());  // a keymap upload too
    const bool packet = event.virtualKey == vk::kPacket;
    const HeldKey key{event.virtualKey, packet ? event.character : U'\0'};
    std::uint32_t keycode = 0;
    if (auto held = m_held.find(key); held != m_held.end()) {
        keycode = held->second;  // a release goes where the press went
    } else if (event.release) {
        return;
    } else if (packet) {
        keycode = keycodeForKeysym(xkb_utf32_to_keysym(event.character));
    } else {
        keycode = m_keymap.keycodeOf(event.virtualKey);
    }
    if (keycode != 0) {
        press(key, keycode, event.release);
    }
}

void WaylandKeyboard::injectKeysym(std::uint32_t keysym, bool release) {
    std::lock_guard hold(inputLock());  // a keymap upload too
    const HeldKey key{kKeysymKey + keysym, U'\0'};
    auto held = m_held.find(key);
    const std::uint32_t keycode = held != m_held.end() ? held->second
                                  : release            ? 0
                                                       : keycodeForKeysym(keysym);
    if (keycode != 0) {
        press(key, keycode, release);
    }
}

bool WaylandKeyboard::isKeyDown(std::uint8_t virtualKey) const {
    for (const auto& [key, keycode] : m_held) {
        if (m_keymap.virtualKeyAt(keycode) == virtualKey) {
            return true;
        }
    }
    return false;
}

void WaylandKeyboard::releaseAll() {
    std::lock_guard hold(inputLock());
    while (!m_held.empty()) {
        const auto [key, keycode] = *m_held.begin();
        press(key, keycode, true);
    }
    m_connection.flush();
}

void WaylandKeyboard::press(const HeldKey& key, std::uint32_t keycode, bool release) {
    std::lock_guard hold(inputLock());
    if (release) {
        m_held.erase(key);
    } else {
        m_held[key] = keycode;
        std::this_thread::sleep_until(m_lastPress + kPressInterval);
        m_lastPress = std::chrono::steady_clock::now();
    }
    zwp_virtual_keyboard_v1_key(m_keyboard, eventTime(), keycode - 8,
                                release ? kKeyReleased : kKeyPressed);
    if (const std::uint32_t mask = m_keymap.modifierMask(m_keymap.virtualKeyAt(keycode))) {
        m_modifiers = release ? (m_modifiers & ~mask) : (m_modifiers | mask);
        sendModifiers();
    }
    if (++m_eventsSinceSync >= kEventsPerSync) {
        m_eventsSinceSync = 0;
        m_connection.sync();
    } else {
        m_connection.flush();
    }
}

std::uint32_t WaylandKeyboard::keycodeForKeysym(std::uint32_t keysym) {
    std::vector<std::uint32_t> inUse;
    for (const auto& [key, keycode] : m_held) {
        inUse.push_back(keycode);
    }
    bool added = false;
    const std::uint32_t keycode = m_keymap.keycodeFor(keysym, inUse, &added);
    if (added) {
        uploadKeymap();
    }
    return keycode;
}

void WaylandKeyboard::uploadKeymap() {
    const std::string text = m_keymap.text();
    const int fd = memfd_create("keyloom-keymap", MFD_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const std::size_t size = text.size() + 1;  // with its NUL
    if (write(fd, text.c_str(), size) == static_cast<ssize_t>(size)) {
        zwp_virtual_keyboard_v1_keymap(m_keyboard, kKeymapFormatXkb, fd,
                                       static_cast<std::uint32_t>(size));
        ++m_uploads;
    }
    close(fd);
    // The modifier state goes with the new keymap, which makes ours the seat's keyboard; then
    // the compositor must have handed the keymap on before our next key, or a client that
    // meets the key first reads it on its old keymap, or drops it.
    sendModifiers();
    m_connection.sync();
}

void WaylandKeyboard::sendModifiers() {
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, m_modifiers, 0, 0, 0);
}

}  // namespace keyloom::wayland
