/*
 * Builds the virtual input devices, the window list, the recorder and the hotkeys on one
 * compositor connection and hands them out as a single platform::Desktop. connect only checks that
 * the needed protocols are offered; the first call of desktop() makes the parts, each after those
 * it is given. An epoll descriptor joins the compositor's socket and sway's event socket, so the
 * caller has one descriptor to watch. Parts owns everything, and the destructor takes it down in a
 * set order.
 */
#include "platform/wayland/wayland_desktop.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/common/process_shell.h"
#include "platform/wayland/sway_bindings_probe.h"
#include "platform/wayland/sway_hotkeys.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input_release.h"
#include "platform/wayland/wayland_journal_recorder.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_pointer.h"
#include "platform/wayland/wayland_windows.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace keyloom::wayland {
namespace {

// Where no compositor binding can be made: every registration is refused, so the program
// treats the combinations as taken (the compositor's configuration runs the macros instead).
class NoHotkeys final : public platform::HotkeyService {
public:
    bool registerHotkey(int, unsigned, std::uint8_t) override { return false; }
    void unregisterHotkey(int) override {}
    bool startWatchingKeyReleases() override { return false; }
    void stopWatchingKeyReleases() override {}
};

}  // namespace

// Members are destroyed in reverse order, so the connection, declared first, outlives what was
// built on it. Until desktop() runs, the device pointers are null, and other methods test for
// that.
struct WaylandDesktop::Parts {
    std::unique_ptr<WaylandConnection> connection;
    int epollFd = -1;
    common::ProcessShell shell;
    std::unique_ptr<SwayHotkeys> swayHotkeys;
    std::string hotkeysMissing;  // why there are no sway hotkeys
    NoHotkeys noHotkeys;
    std::unique_ptr<WaylandKeyboard> keyboard;
    std::unique_ptr<WaylandPointer> pointer;
    std::unique_ptr<WaylandWindows> windows;
    std::unique_ptr<WaylandJournalRecorder> recorder;
    std::unique_ptr<platform::Desktop> desktop;
};

WaylandDesktop::WaylandDesktop() : m_parts(std::make_unique<Parts>()) {}

// The recorder goes first: it gives back the keys and buttons a replay holds.
WaylandDesktop::~WaylandDesktop() {
    Parts& p = *m_parts;
    // Withdraws the pointers that desktop() gave out, before the devices behind them are destroyed
    // below.
    WaylandInputRelease::track(nullptr, nullptr);
    p.desktop.reset();
    p.recorder.reset();
    p.windows.reset();
    p.pointer.reset();
    p.keyboard.reset();
    // Goes after the recorder, which was given a pointer to it. Its key name callback points at
    // the keyboard just destroyed, but unbinding uses the stored combination texts and never calls
    // it.
    p.swayHotkeys.reset();
    // The connection is not reset here; it goes with Parts, after everything that uses it.
    if (p.epollFd >= 0) {
        close(p.epollFd);
    }
}

std::unique_ptr<WaylandDesktop> WaylandDesktop::connect(std::string* error) {
    auto connection = WaylandConnection::open(error);
    if (!connection) {
        return nullptr;
    }
    // What the desktop cannot do without, with the words for the error message. Sway's socket is
    // not among them: without it only the hotkeys are lost.
    const std::pair<const wl_interface*, const char*> needed[] = {
        {&wl_seat_interface, "a seat (wl_seat)"},
        {&zwp_virtual_keyboard_manager_v1_interface,
         "the virtual keyboard (zwp_virtual_keyboard_manager_v1)"},
        {&zwlr_virtual_pointer_manager_v1_interface,
         "the virtual pointer (zwlr_virtual_pointer_manager_v1)"},
        {&zwlr_foreign_toplevel_manager_v1_interface,
         "the window list (zwlr_foreign_toplevel_manager_v1)"},
    };
    // Stops at the first one missing, so a compositor without the virtual pointer and the window
    // list is reported as lacking the pointer.
    for (const auto& [interface, what] : needed) {
        if (!connection->offers(interface->name)) {
            *error = std::string("Keyloom's Wayland desktop needs ") + what +
                     ", and this compositor does not offer it";
            return nullptr;
        }
    }
    std::unique_ptr<WaylandDesktop> desktop(new WaylandDesktop());
    Parts& p = *desktop->m_parts;
    p.connection = std::move(connection);
    // An epoll descriptor is itself readable when a socket it watches is. The caller can therefore
    // hold on to this one although desktop() adds sway's socket later.
    p.epollFd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event watch{};
    // No user data is set, because dispatchPendingEvents does not ask which socket woke it: it
    // tries both sources.
    watch.events = EPOLLIN;
    epoll_ctl(p.epollFd, EPOLL_CTL_ADD, p.connection->fileDescriptor(), &watch);
    return desktop;
}

int WaylandDesktop::connectionFd() const {
    return m_parts->epollFd;
}

bool WaylandDesktop::dispatchQueuedEvents() {
    return m_parts->connection->dispatchQueuedEvents();
}

bool WaylandDesktop::dispatchPendingEvents() {
    bool handled = m_parts->connection->dispatchPendingEvents();
    if (m_parts->swayHotkeys) {
        // dispatchEvents stands on the left so that sway's events are read even when the
        // compositor had some.
        handled = m_parts->swayHotkeys->dispatchEvents() || handled;
    }
    return handled;
}

platform::Desktop& WaylandDesktop::desktop(Host& host) {
    Parts& p = *m_parts;
    // Built once: later calls return the same desktop and do not use their `host`.
    if (!p.desktop) {
        WaylandConnection& connection = *p.connection;
        p.keyboard = std::make_unique<WaylandKeyboard>(connection);
        p.pointer = std::make_unique<WaylandPointer>(connection);
        // openInputRelease passes no devices to the object it makes, so the two in use are made
        // known here.
        WaylandInputRelease::track(p.keyboard.get(), p.pointer.get());
        p.windows = std::make_unique<WaylandWindows>(connection);
        const char* socket = std::getenv("SWAYSOCK");
        // A failure does not stop the desktop: the reason lands in hotkeysMissing, which
        // capabilities() reports.
        p.swayHotkeys = SwayHotkeys::open(
            socket != nullptr ? socket : "",
            [keyboard = p.keyboard.get()](std::uint8_t virtualKey) {
                return keyboard->keysymName(virtualKey);
            },
            &p.hotkeysMissing);
        if (p.swayHotkeys) {
            // From here a press of a hotkey also makes connectionFd() readable.
            epoll_event watch{};
            watch.events = EPOLLIN;
            epoll_ctl(p.epollFd, EPOLL_CTL_ADD, p.swayHotkeys->eventFd(), &watch);
        }
        p.recorder = std::make_unique<WaylandJournalRecorder>(host, connection, *p.keyboard,
                                                              *p.pointer, p.swayHotkeys.get());
        // The two services are unrelated types, so one is cast to the common base to give the
        // conditional a single type.
        platform::HotkeyService& hotkeys =
            p.swayHotkeys ? static_cast<platform::HotkeyService&>(*p.swayHotkeys) : p.noHotkeys;
        // The keyboard is passed twice because it fills two of the desktop's roles.
        p.desktop = std::make_unique<platform::Desktop>(
            platform::Desktop{*p.keyboard, *p.keyboard, hotkeys, *p.windows, p.shell, *p.recorder});
    }
    return *p.desktop;
}

std::unique_ptr<platform::InputRelease> WaylandDesktop::openInputRelease(std::string*) {
    return std::make_unique<WaylandInputRelease>();
}

std::uint8_t WaylandDesktop::virtualKeyOfKey(unsigned keycode, unsigned keysym) const {
    // The keysym comes first because layouts move letters: on a German layout the key in the US Y
    // position types z, and so counts as Z.
    if (const std::uint8_t key = virtualKeyOfLetterOrDigit(keysym)) {
        return key;
    }
    // Before desktop() has run there is no keyboard to look the position up in, and the answer is
    // 0.
    return m_parts->keyboard ? m_parts->keyboard->virtualKeyAt(keycode) : 0;
}

std::unique_ptr<platform::HotkeyProbe> WaylandDesktop::openHotkeyProbe(std::string* error) {
    const char* socket = std::getenv("SWAYSOCK");
    // The keyboard supplies the key names, so this also fails when desktop() has not been called
    // yet, even on sway.
    if (socket == nullptr || m_parts->keyboard == nullptr) {
        *error = "only sway's bindings can be read";
        return nullptr;
    }
    // The callback holds a bare pointer to the keyboard, so the probe must not call it once this
    // desktop is gone.
    return SwayBindingsProbe::open(
        socket,
        [keyboard = m_parts->keyboard.get()](std::uint8_t virtualKey) {
            return keyboard->keysymName(virtualKey);
        },
        error);
}

std::string WaylandDesktop::capabilities() const {
    std::string text = "Wayland (virtual keyboard, virtual pointer, foreign toplevels; ";
    if (m_parts->swayHotkeys) {
        return text + "hotkeys through sway's IPC)";
    }
    // A desktop without sway hotkeys means that opening them was tried and failed, so there is a
    // reason to show. Before desktop() nothing has been tried, and the last line only names the
    // condition.
    if (m_parts->desktop) {
        return text + "no hotkeys: " + m_parts->hotkeysMissing + ")";
    }
    return text + "hotkeys through sway's IPC where SWAYSOCK is set)";
}

}  // namespace keyloom::wayland
