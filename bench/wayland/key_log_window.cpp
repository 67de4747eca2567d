/*
 * Opens a small Wayland window that notes the time of each key press it receives and later works
 * out the text those presses stand for. The constructor connects, waits until the compositor has
 * configured the window, gives it a buffer and only then starts a thread that dispatches the
 * connection. From there on the keyboard callbacks run on that thread and store focus, keymaps,
 * modifiers and presses under one lock. The caller's thread waits on the matching condition
 * variable, copies what it needs and decodes it with xkbcommon after letting go of the lock.
 */
#include "key_log_window.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/wayland/wayland_connection.h"
#include "xdg-shell-client.h"

namespace keyloom::bench {
namespace {

constexpr int kSide = 64;  // the window's buffer, in pixels a side
constexpr std::uint32_t kKeyPressed = 1;

struct Modifiers {
    std::uint32_t depressed = 0;
    std::uint32_t latched = 0;
    std::uint32_t locked = 0;
    std::uint32_t group = 0;
};

// A press keeps the keymap and modifiers that were current when it came, so it can be decoded
// later even if both have changed since.
struct RawPress {
    KeyLogWindow::Clock::time_point time;
    std::uint32_t keycode = 0;  // xkb's: evdev + 8
    std::size_t keymap = 0;     // in Parts::keymaps
    Modifiers modifiers;
};

}  // namespace

// The Wayland objects are set up by the constructor before the thread starts; after that the
// thread alone dispatches the connection until it is joined.
struct KeyLogWindow::Parts {
    std::unique_ptr<wayland::WaylandConnection> connection;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    wl_keyboard* keyboard = nullptr;
    bool configured = false;
    // Atomic because the destructor sets it on the caller's thread while serve() reads it without
    // the lock.
    std::atomic<bool> stopping = false;

    // Written by the window's thread, under the lock.
    std::mutex lock;
    // Signalled at each change of focus and each press, the two things callers wait for.
    std::condition_variable changed;
    bool focused = false;
    // Each keymap once: the keyboards that take turns send the same ones again and again.
    std::vector<std::string> keymaps;
    // Stays 0 while the list is still empty, so an index has to be checked against the list before
    // use. Entries are only ever appended, which keeps the indexes in older presses valid.
    std::size_t keymap = 0;  // the current one
    Modifiers modifiers;
    std::vector<RawPress> presses;

    // The reader's, on the caller's thread.
    xkb_context* xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    std::map<std::size_t, xkb_keymap*> compiled;

    // Also runs when the constructor throws halfway, hence the null checks. The connection member
    // outlives this body, so the objects can still be destroyed through it, and the window's roles
    // go before its surface as the protocol asks.
    ~Parts() {
        for (const auto& [index, keymap] : compiled) {
            xkb_keymap_unref(keymap);
        }
        xkb_context_unref(xkb);
        if (keyboard != nullptr) {
            wl_keyboard_destroy(keyboard);
        }
        if (buffer != nullptr) {
            wl_buffer_destroy(buffer);
        }
        if (toplevel != nullptr) {
            xdg_toplevel_destroy(toplevel);
            xdg_surface_destroy(shellSurface);
            wl_surface_destroy(surface);
        }
        if (shell != nullptr) {
            xdg_wm_base_destroy(shell);
        }
        if (shm != nullptr) {
            wl_shm_destroy(shm);
        }
        if (compositor != nullptr) {
            wl_compositor_destroy(compositor);
        }
    }

    // Builds a fresh xkb state from the modifiers noted with the press, so no press influences
    // another. On a US keymap evdev key 30 was stored as 38 and gives "a", or "A" with Shift down;
    // a key without text gives an empty string.
    std::string textOf(const RawPress& press, const std::string& keymapText) {
        // A reference into the map, so a keymap compiled here is kept and later presses with the
        // same index reuse it.
        xkb_keymap*& keymap = compiled[press.keymap];
        if (keymap == nullptr) {
            keymap = xkb_keymap_new_from_string(xkb, keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
        }
        if (keymap == nullptr) {
            return "?";
        }
        xkb_state* state = xkb_state_new(keymap);
        const Modifiers& m = press.modifiers;
        xkb_state_update_mask(state, m.depressed, m.latched, m.locked, 0, 0, m.group);
        char text[16] = {};
        xkb_state_key_get_utf8(state, press.keycode, text, sizeof text);
        xkb_state_unref(state);
        return text;
    }
};

namespace {

using Parts = KeyLogWindow::Parts;

void onPing(void*, xdg_wm_base* shell, std::uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}

// The acknowledgement has to go out before the commit that attaches the first buffer; the
// constructor waits for the flag before it makes that commit.
void onSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Parts*>(data)->configured = true;
}

void onToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void onToplevelClose(void*, xdg_toplevel*) {}

// The descriptor is ours to close, and the mapping stays valid without it. strnlen() stops at the
// terminating NUL that the size may include, and never reads past the mapping.
void onKeymap(void* data, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t size) {
    auto* parts = static_cast<Parts*>(data);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    std::string text;
    if (mapped != MAP_FAILED) {
        text.assign(static_cast<const char*>(mapped),
                    strnlen(static_cast<const char*>(mapped), size));
        munmap(mapped, size);
    }
    std::lock_guard hold(parts->lock);
    auto& keymaps = parts->keymaps;
    // For an unknown keymap the search ends at size(), which is the very index push_back() then
    // gives it: with two stored, a third gets index 2.
    parts->keymap = std::find(keymaps.begin(), keymaps.end(), text) - keymaps.begin();
    if (parts->keymap == keymaps.size()) {
        keymaps.push_back(std::move(text));
    }
}

void setFocus(Parts* parts, bool focused) {
    std::lock_guard hold(parts->lock);
    parts->focused = focused;
    parts->changed.notify_all();
}

void onEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
    setFocus(static_cast<Parts*>(data), true);
}

void onLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    setFocus(static_cast<Parts*>(data), false);
}

void onKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
    // Taken before anything else, so that waiting for the lock does not make the press look later.
    // It is on the caller's Clock, unlike the time in the event, and can be compared with the
    // caller's own.
    const auto now = KeyLogWindow::Clock::now();
    if (state != kKeyPressed) {
        return;
    }
    auto* parts = static_cast<Parts*>(data);
    std::lock_guard hold(parts->lock);
    parts->presses.push_back({now, key + 8, parts->keymap, parts->modifiers});
    parts->changed.notify_all();
}

void onModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                 std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto* parts = static_cast<Parts*>(data);
    std::lock_guard hold(parts->lock);
    parts->modifiers = {depressed, latched, locked, group};
}

// Wayland leaves key repeat to the client and this one makes none, so a held key is logged once.
void onRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

// libwayland keeps the pointer to a listener and does not copy it, so these tables must live as
// long as the objects they are attached to.
const xdg_wm_base_listener kShellListener = {onPing};
const xdg_surface_listener kSurfaceListener = {onSurfaceConfigure};
// The shell is bound at version 1, which sends neither the bounds nor the capabilities.
const xdg_toplevel_listener kToplevelListener = {onToplevelConfigure, onToplevelClose, nullptr,
                                                 nullptr};
const wl_keyboard_listener kKeyboardListener = {onKeymap, onEnter,     onLeave,
                                                onKey,    onModifiers, onRepeatInfo};

// A buffer of one colour, kSide pixels a side.
wl_buffer* makeBuffer(wl_shm* shm) {
    // Four bytes a pixel: a row is 64 * 4 = 256 bytes and the whole buffer 256 * 64 = 16384.
    const int stride = kSide * 4;
    const int size = stride * kSide;
    const int fd = memfd_create("keyloom-bench-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        throw std::runtime_error("cannot make the window's buffer");
    }
    if (void* pixels = mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0); pixels != MAP_FAILED) {
        std::memset(pixels, 0x80, size);
        munmap(pixels, size);
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kSide, kSide, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, so both the pool and the descriptor can go at
    // once.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

KeyLogWindow::KeyLogWindow(const std::string& title) : m_parts(std::make_unique<Parts>()) {
    Parts& p = *m_parts;
    std::string error;
    p.connection = wayland::WaylandConnection::open(&error);
    if (!p.connection) {
        throw std::runtime_error(error);
    }
    p.compositor = static_cast<wl_compositor*>(p.connection->bind(&wl_compositor_interface, 4));
    p.shm = static_cast<wl_shm*>(p.connection->bind(&wl_shm_interface, 1));
    p.shell = static_cast<xdg_wm_base*>(p.connection->bind(&xdg_wm_base_interface, 1));
    if (p.compositor == nullptr || p.shm == nullptr || p.shell == nullptr ||
        p.connection->seat() == nullptr) {
        throw std::runtime_error("the compositor offers no xdg shell, shared memory or seat");
    }
    xdg_wm_base_add_listener(p.shell, &kShellListener, &p);
    p.surface = wl_compositor_create_surface(p.compositor);
    p.shellSurface = xdg_wm_base_get_xdg_surface(p.shell, p.surface);
    xdg_surface_add_listener(p.shellSurface, &kSurfaceListener, &p);
    p.toplevel = xdg_surface_get_toplevel(p.shellSurface);
    xdg_toplevel_add_listener(p.toplevel, &kToplevelListener, &p);
    xdg_toplevel_set_title(p.toplevel, title.c_str());
    // A first commit without a buffer asks for the configure event. Attaching a buffer before that
    // event has been acknowledged is a protocol error.
    wl_surface_commit(p.surface);
    for (int tries = 0; !p.configured && tries < 100; ++tries) {
        p.connection->roundtrip();
    }
    if (!p.configured) {
        throw std::runtime_error("the compositor did not configure the window");
    }
    p.buffer = makeBuffer(p.shm);
    wl_surface_attach(p.surface, p.buffer, 0, 0);
    wl_surface_commit(p.surface);
    p.keyboard = wl_seat_get_keyboard(p.connection->seat());
    wl_keyboard_add_listener(p.keyboard, &kKeyboardListener, &p);
    p.connection->roundtrip();
    // Comes last, because from here on the thread dispatches the connection and the callbacks may
    // run at any time.
    m_thread = std::thread([this] { serve(); });
}

// The thread uses the parts, so it is joined before they are destroyed. It notices the flag at the
// latest when its current poll() times out and the dispatch after it is done.
KeyLogWindow::~KeyLogWindow() {
    m_parts->stopping = true;
    m_thread.join();
}

void KeyLogWindow::serve() {
    while (!m_parts->stopping) {
        pollfd readable{m_parts->connection->fileDescriptor(), POLLIN, 0};
        // The 20 ms limit is there for the stop flag, which does not wake poll().
        poll(&readable, 1, 20);
        m_parts->connection->dispatchPendingEvents();
    }
}

// Returns at once if the window already has the focus, and false if it does not get it in time.
bool KeyLogWindow::waitForFocus(std::chrono::milliseconds timeout) {
    std::unique_lock hold(m_parts->lock);
    return m_parts->changed.wait_for(hold, timeout, [&] { return m_parts->focused; });
}

// Waits for `count` presses strictly later than `since`, but returns what there is at the timeout,
// so the result can be shorter or longer than `count`. With presses at 9, 12 and 15 ms and `since`
// at 10, two are found.
std::vector<KeyLogWindow::Press> KeyLogWindow::pressesAfter(Clock::time_point since,
                                                            std::size_t count,
                                                            std::chrono::milliseconds timeout) {
    std::vector<RawPress> raw;
    std::vector<std::string> keymaps;
    {
        std::unique_lock hold(m_parts->lock);
        const auto after = [&] {
            // The condition is tested again at each wake-up and collects from the start, so
            // earlier finds must go or they would be counted twice.
            raw.clear();
            for (const RawPress& press : m_parts->presses) {
                if (press.time > since) {
                    raw.push_back(press);
                }
            }
            return raw.size() >= count;
        };
        m_parts->changed.wait_for(hold, timeout, after);
        after();
        // Copied under the same lock as the presses, so their indexes fit this list.
        keymaps = m_parts->keymaps;
    }
    // Read outside the lock: the window's thread keeps noting the time of what comes meanwhile.
    std::vector<Press> presses;
    for (const RawPress& press : raw) {
        presses.push_back({press.time, press.keymap < keymaps.size()
                                           ? m_parts->textOf(press, keymaps[press.keymap])
                                           : "?"});
    }
    return presses;
}

}  // namespace keyloom::bench
