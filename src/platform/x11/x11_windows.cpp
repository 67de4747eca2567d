#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <memory>

namespace keyloom::x11 {
namespace {

// Client windows tell us of their title, state and mapping changes.
constexpr long kClientEvents = PropertyChangeMask | StructureNotifyMask;

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr) {
            XFree(data);
        }
    }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

// One property as raw bytes (8-bit formats) or longs (32-bit); empty when it is missing.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    XData data;
};

Property readProperty(Display* display, ::Window window, Atom name) {
    Property property;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1 << 16, False, AnyPropertyType,
                           &property.type, &format, &count, &after, &data) == Success) {
        property.format = format;
        property.count = count;
        property.data.reset(data);
    }
    return property;
}

std::string latin1ToUtf8(const unsigned char* text, unsigned long length) {
    std::string out;
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

X11Windows::X11Windows(X11Connection& connection)
    : m_connection(connection),
      m_wmState(connection.atom("WM_STATE")),
      m_wmName(XA_WM_NAME),
      m_netWmName(connection.atom("_NET_WM_NAME")),
      m_utf8String(connection.atom("UTF8_STRING")),
      m_netActiveWindow(connection.atom("_NET_ACTIVE_WINDOW")),
      m_netSupportingWmCheck(connection.atom("_NET_SUPPORTING_WM_CHECK")) {
    addEventMask(connection.root(), SubstructureNotifyMask);
    m_connection.addEventHandler([this](const XEvent& event) { handleEvent(event); });
}

// Other parts of the backend select events on the same windows: add to the mask, never
// replace it.
void X11Windows::addEventMask(::Window window, long mask) const {
    m_connection.checked([&] {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_connection.display(), window, &attributes) != 0) {
            XSelectInput(m_connection.display(), window, attributes.your_event_mask | mask);
        }
    });
}

void X11Windows::handleEvent(const XEvent& event) {
    const ::Window root = m_connection.root();
    switch (event.type) {
        case CreateNotify:
            // A new window may have the id of a destroyed one that was asked about since.
            m_clients.erase(event.xcreatewindow.window);
            m_stackValid = false;
            break;
        case ConfigureNotify:
        case CirculateNotify:
            if (event.xany.window == root) {  // a child of the root changed
                m_stackValid = false;
            }
            break;
        case DestroyNotify: {
            const ::Window gone = event.xdestroywindow.window;
            m_stackValid = false;
            const bool named = m_clients.erase(gone) > 0;  // a second notice finds it gone
            std::erase_if(m_clientOf, [gone](const auto& entry) {
                return entry.first == gone || entry.second == gone;
            });
            if (named && onWindowDestroyed) {
                onWindowDestroyed(gone);
            }
            break;
        }
        case ReparentNotify:
            m_stackValid = false;
            m_clientOf.clear();
            break;
        case MapNotify:
        case UnmapNotify:
            // A frame's mapping decides whether its client is viewable: drop every answer.
            for (auto& [window, client] : m_clients) {
                client.visible.reset();
            }
            break;
        case PropertyNotify: {
            const Atom atom = event.xproperty.atom;
            const auto it = m_clients.find(event.xproperty.window);
            if (atom == m_wmState) {
                m_stackValid = false;
                m_clientOf.clear();
            }
            if (it == m_clients.end()) {
                break;
            }
            if (atom == m_wmName || atom == m_netWmName) {
                it->second.title.reset();
            } else if (atom == m_wmState) {
                it->second.visible.reset();
            }
            break;
        }
        default:
            break;
    }
}

bool X11Windows::hasWmState(::Window window) const {
    return readProperty(m_connection.display(), window, m_wmState).type != None;
}

// The client window under a top-level: the window itself when it carries WM_STATE, else the
// first descendant that does (a frame), else the window itself (never mapped or withdrawn).
::Window X11Windows::clientUnder(::Window topLevel) const {
    if (hasWmState(topLevel)) {
        return topLevel;
    }
    std::vector<::Window> pending{topLevel};
    for (int depth = 0; depth < 3 && !pending.empty(); ++depth) {
        std::vector<::Window> next;
        for (const ::Window window : pending) {
            ::Window rootReturn = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(m_connection.display(), window, &rootReturn, &parent, &children,
                           &count) == 0) {
                continue;
            }
            const std::unique_ptr<::Window, XFreeDeleter> owned(children);
            for (unsigned int i = 0; i < count; ++i) {
                if (hasWmState(children[i])) {
                    return children[i];
                }
                next.push_back(children[i]);
            }
        }
        pending = std::move(next);
    }
    return topLevel;
}

void X11Windows::refreshStack() const {
    ::Window rootReturn = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    m_stack.clear();
    m_connection.checked([&] {
        if (XQueryTree(m_connection.display(), m_connection.root(), &rootReturn, &parent, &children,
                       &count) == 0) {
            count = 0;
        }
        const std::unique_ptr<::Window, XFreeDeleter> owned(children);
        for (unsigned int i = count; i-- > 0;) {  // the server lists bottom first
            auto it = m_clientOf.find(children[i]);
            if (it == m_clientOf.end()) {
                it = m_clientOf.emplace(children[i], clientUnder(children[i])).first;
            }
            track(it->second);
            m_stack.push_back(it->second);
        }
    });
    m_stackValid = true;
}

// Starts following a window's changes before its state is first read, so no change between
// the read and the selection is missed.
X11Windows::Client& X11Windows::track(::Window window) const {
    auto it = m_clients.find(window);
    if (it == m_clients.end()) {
        addEventMask(window, kClientEvents);
        it = m_clients.emplace(window, Client{}).first;
    }
    return it->second;
}

std::vector<platform::WindowId> X11Windows::topLevelWindows() const {
    if (!m_stackValid) {
        refreshStack();
    }
    return m_stack;
}

std::string X11Windows::readTitle(::Window window) const {
    Display* display = m_connection.display();
    const Property utf8 = readProperty(display, window, m_netWmName);
    if (utf8.type == m_utf8String && utf8.format == 8) {
        return std::string(reinterpret_cast<const char*>(utf8.data.get()), utf8.count);
    }
    const Property name = readProperty(display, window, m_wmName);
    if (name.type == None || name.format != 8) {
        return {};
    }
    if (name.type == XA_STRING) {
        return latin1ToUtf8(name.data.get(), name.count);
    }
    if (name.type == m_utf8String) {
        return std::string(reinterpret_cast<const char*>(name.data.get()), name.count);
    }
    // Compound text and other encodings: Xlib converts them.
    XTextProperty text{name.data.get(), name.type, name.format, name.count};
    char** list = nullptr;
    int count = 0;
    std::string title;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && count > 0) {
        title = list[0];
    }
    if (list != nullptr) {
        XFreeStringList(list);
    }
    return title;
}

std::string X11Windows::windowTitle(platform::WindowId window) const {
    Client& client = track(static_cast<::Window>(window));
    if (!client.title) {
        std::string title;
        m_connection.checked([&] { title = readTitle(static_cast<::Window>(window)); });
        client.title = std::move(title);  // read after tracking began: a change drops it
    }
    return *client.title;
}

// Shown, minimized or on another desktop: the window manager keeps the window in the normal or
// the iconic state (it unmaps the window for both of the last two). Without a window manager
// there is no state: a mapped window is shown. Withdrawn and never-mapped windows are hidden.
bool X11Windows::readVisible(::Window window) const {
    const Property state = readProperty(m_connection.display(), window, m_wmState);
    if (state.type == m_wmState && state.format == 32 && state.count >= 1) {
        const long value = *reinterpret_cast<const long*>(state.data.get());
        if (value == NormalState || value == IconicState) {
            return true;
        }
    }
    XWindowAttributes attributes;
    return XGetWindowAttributes(m_connection.display(), window, &attributes) != 0 &&
           attributes.map_state != IsUnmapped;
}

bool X11Windows::isWindowVisible(platform::WindowId window) const {
    Client& client = track(static_cast<::Window>(window));
    if (!client.visible) {
        bool visible = false;
        m_connection.checked([&] { visible = readVisible(static_cast<::Window>(window)); });
        client.visible = visible;
    }
    return *client.visible;
}

bool X11Windows::windowManagerRunning() const {
    bool running = false;
    m_connection.checked([&] {
        const Property check =
            readProperty(m_connection.display(), m_connection.root(), m_netSupportingWmCheck);
        running = check.type == XA_WINDOW && check.format == 32 && check.count == 1;
    });
    return running;
}

platform::WindowId X11Windows::foregroundWindow() const {
    Display* display = m_connection.display();
    if (windowManagerRunning()) {
        platform::WindowId active = 0;
        m_connection.checked([&] {
            const Property property = readProperty(display, m_connection.root(), m_netActiveWindow);
            if (property.type == XA_WINDOW && property.format == 32 && property.count == 1) {
                active = static_cast<platform::WindowId>(
                    *reinterpret_cast<const long*>(property.data.get()));
            }
        });
        return active;
    }
    // Without a window manager: the top-level window that holds the input focus.
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot) {
        return 0;
    }
    ::Window window = focus;
    m_connection.checked([&] {
        for (;;) {
            ::Window rootReturn = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) == 0) {
                window = 0;
                return;
            }
            XFree(children);
            if (parent == rootReturn) {
                return;
            }
            window = parent;
        }
    });
    return window == 0 ? 0 : static_cast<platform::WindowId>(clientUnder(window));
}

void X11Windows::setForegroundWindow(platform::WindowId window) {
    Display* display = m_connection.display();
    const auto target = static_cast<::Window>(window);
    if (windowManagerRunning()) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = target;
        message.xclient.message_type = m_netActiveWindow;
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2;  // source indication: a pager, which the WM obeys
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, m_connection.root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message);
        XFlush(display);
        return;
    }
    m_connection.checked([&] {
        XRaiseWindow(display, target);
        XSetInputFocus(display, target, RevertToParent, CurrentTime);
    });
}

}  // namespace keyloom::x11
