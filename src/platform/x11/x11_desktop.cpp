/*
 * Opens one X connection and builds the parts of the X11 backend on it. connect() makes only the
 * connection; the first call of desktop() makes the keyboard, hotkeys, windows, recorder and user
 * keys and links them by callbacks that hold plain pointers. The typing watch and the hotkey probe
 * build on those parts, so desktop() has to come before them. The destructor cuts the links before
 * it frees what they point to.
 */
#include "platform/x11/x11_desktop.h"

#include <cstdlib>

#include "platform/common/process_shell.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkey_probe.h"
#include "platform/x11/x11_hotkeys.h"
#include "platform/x11/x11_input_release.h"
#include "platform/x11/x11_journal_recorder.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_typing_watch.h"
#include "platform/x11/x11_user_keys.h"
#include "platform/x11/x11_windows.h"

namespace keyloom::x11 {

// Members are destroyed in reverse order, so the connection, declared first, outlives the parts
// that were built on it.
struct X11Desktop::Parts {
    std::unique_ptr<X11Connection> connection;
    common::ProcessShell shell;
    std::unique_ptr<X11Keyboard> keyboard;
    std::unique_ptr<InjectionNotingKeyboard> injector;  // the keyboard, for the typing watch
    std::unique_ptr<X11TypingWatch> typingWatch;
    std::unique_ptr<X11Hotkeys> hotkeys;
    std::unique_ptr<X11Windows> windows;
    std::unique_ptr<X11JournalRecorder> recorder;
    std::unique_ptr<X11UserKeys> userKeys;
    std::unique_ptr<platform::Desktop> desktop;
};

X11Desktop::X11Desktop() : m_parts(std::make_unique<Parts>()) {}

// The recorder goes first: it gives back the keys and buttons a replay holds.
X11Desktop::~X11Desktop() {
    // Built from references to the other parts, so it goes before them.
    m_parts->desktop.reset();
    if (m_parts->injector) {
        // The injector outlives the typing watch freed next and must not go on noting to it.
        m_parts->injector->noteTo(nullptr);
    }
    m_parts->typingWatch.reset();
    m_parts->recorder.reset();
    if (m_parts->keyboard) {
        // These three lead into hotkeys and userKeys, which are freed below while the keyboard
        // lives on until Parts is destroyed.
        m_parts->keyboard->onLayoutChanged = nullptr;
        m_parts->keyboard->beforeInjecting = nullptr;
        m_parts->keyboard->followPressedKeys(nullptr);
    }
    m_parts->userKeys.reset();
    m_parts->hotkeys.reset();
}

// `error` must not be null: both failure paths write to it.
std::unique_ptr<X11Desktop> X11Desktop::connect(std::string* error) {
    XInitThreads();  // the connection that releases held input at the end serves another thread
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        *error = std::string("Keyloom needs an X11 display, and DISPLAY is ") +
                 (name == nullptr ? "not set" : "empty");
        return nullptr;
    }
    // A null name makes Xlib read DISPLAY itself. The connection's own message is not asked for,
    // since a fuller one is written below.
    auto connection = X11Connection::open(nullptr, nullptr);
    if (!connection) {
        *error = std::string("Keyloom needs an X11 display, and the display DISPLAY=\"") + name +
                 "\" cannot be opened";
        return nullptr;
    }
    std::unique_ptr<X11Desktop> desktop(new X11Desktop());
    desktop->m_parts->connection = std::move(connection);
    return desktop;
}

void X11Desktop::afterToolkitConnected() {
    X11Connection::installErrorHandlers();
}

int X11Desktop::connectionFd() const {
    return m_parts->connection->fileDescriptor();
}

bool X11Desktop::dispatchPendingEvents() {
    return m_parts->connection->dispatchPendingEvents();
}

// Xlib can queue events while it waits for a reply. The socket then has nothing to read, so a loop
// that only polls connectionFd() would leave them lying.
bool X11Desktop::dispatchQueuedEvents() {
    return m_parts->connection->dispatchQueuedEvents();
}

platform::Desktop& X11Desktop::desktop(Host& host) {
    Parts& p = *m_parts;
    // Built once: later calls return the same desktop and ignore their `host`.
    if (!p.desktop) {
        X11Connection& connection = *p.connection;
        p.keyboard = std::make_unique<X11Keyboard>(connection, host);
        p.hotkeys = std::make_unique<X11Hotkeys>(
            connection, [keyboard = p.keyboard.get()](std::uint8_t virtualKey) {
                return keyboard->keycodeFor(virtualKey);
            });
        // Points into the hotkeys, which is why the destructor sets it back to null.
        p.keyboard->followPressedKeys(&p.hotkeys->pressedKeys());
        p.keyboard->onLayoutChanged = [hotkeys = p.hotkeys.get()] {
            hotkeys->followMappingChange();
        };
        p.windows = std::make_unique<X11Windows>(connection);
        p.recorder = std::make_unique<X11JournalRecorder>(connection, host);
        p.userKeys = std::make_unique<X11UserKeys>(
            connection, host, [recorder = p.recorder.get()] { return recorder->isPlaying(); });
        // Tells userKeys the keycode of each press the keyboard is about to inject; releases are
        // not passed on.
        p.keyboard->beforeInjecting = [userKeys = p.userKeys.get()](unsigned keycode,
                                                                    bool release) {
            if (!release) {
                userKeys->expectInjectedPress(keycode);
            }
        };
        p.injector = std::make_unique<InjectionNotingKeyboard>(*p.keyboard);
        // The keyboard goes in twice, plain and wrapped in the injector, which can note to the
        // typing watch.
        p.desktop = std::make_unique<platform::Desktop>(
            platform::Desktop{*p.keyboard, *p.injector, *p.hotkeys, *p.windows, p.shell,
                              *p.recorder, p.userKeys.get()});
    }
    return *p.desktop;
}

std::unique_ptr<platform::InputRelease> X11Desktop::openInputRelease(std::string* error) {
    // Any resource of the connection names it to the server; a pixmap is the smallest.
    X11Connection& connection = *m_parts->connection;
    Display* display = connection.display();
    const Pixmap mark =
        XCreatePixmap(display, connection.root(), 1, 1,
                      static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    // Another connection is about to refer to the pixmap by its id. Without the wait its request
    // could reach the server before the pixmap exists.
    XSync(display, False);
    return InputRelease::open(mark, error);
}

// 0 until desktop() has made the keyboard.
std::uint8_t X11Desktop::virtualKeyOfKey(unsigned keycode, unsigned) const {
    return m_parts->keyboard ? m_parts->keyboard->virtualKeyAt(keycode) : 0;
}

// Needs the injector that desktop() makes. When opening fails it returns nullptr, and the next
// call tries again.
platform::DesktopTypingWatch* X11Desktop::typingWatch(std::string* error) {
    Parts& p = *m_parts;
    if (!p.typingWatch) {
        p.typingWatch = X11TypingWatch::open(error);
        p.injector->noteTo(p.typingWatch.get());
    }
    return p.typingWatch.get();
}

std::unique_ptr<platform::HotkeyProbe> X11Desktop::openHotkeyProbe(std::string* error) {
    // The probe gets a plain pointer to the keyboard, so desktop() must have run and the probe
    // must not use it after this object is gone.
    return HotkeyProbe::open(
        [keyboard = m_parts->keyboard.get()](std::uint8_t virtualKey) {
            return keyboard->keycodeFor(virtualKey);
        },
        error);
}

void X11Desktop::hideFromTaskbar(std::uint64_t window) {
    // EWMH: ask the window manager to add both states to the mapped window.
    X11Connection& connection = *m_parts->connection;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(window);
    event.xclient.message_type = connection.atom("_NET_WM_STATE");
    // Format 32 has the data read as the longs in data.l, whatever the size of a long here.
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = static_cast<long>(connection.atom("_NET_WM_STATE_SKIP_TASKBAR"));
    event.xclient.data.l[2] = static_cast<long>(connection.atom("_NET_WM_STATE_SKIP_PAGER"));
    event.xclient.data.l[3] = 1;  // from an application
    // Sent to the root window with these masks, the event reaches the window manager, which
    // listens there; the window meant is the one named in the event.
    XSendEvent(connection.display(), connection.root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // XSendEvent only buffers the request, and nothing here waits for a reply that would push it
    // out.
    XFlush(connection.display());
}

}  // namespace keyloom::x11
