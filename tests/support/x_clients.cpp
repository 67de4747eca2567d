/*
 * Drives real X clients by running xdotool, xterm and xev as child processes, and talks to the
 * server directly through Xlib for the click window, the keymap swap and the state queries. A
 * client is started under a unique title, its window is found by that title, and only then is it
 * wrapped in an XClient that ends the process with the handle. What a client received comes back
 * through a file, which callers poll until enough has arrived. The Xlib parts each open a
 * connection of their own, so they share no event queue or cached keymap with the code under test.
 */
#include "support/x_clients.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/text/text.h"
#include "support/x_events.h"

namespace keyloom::testing {
namespace {

// A title no other window of the run has: a window of an earlier client with the same title
// may linger for a moment after that client was killed.
std::string uniqueTitle(const std::string& title) {
    // The process id separates runs that share a display, the counter separates windows within a
    // run: "cat" becomes "cat-4242-1", then "cat-4242-2".
    static int started = 0;
    return title + "-" + std::to_string(getpid()) + "-" + std::to_string(++started);
}

// Returns 0 when no window came up. xdotool's --sync blocks until there is a match, so `timeout`
// bounds it to 10 s; killed that way it prints nothing, and strtoull turns the empty output into
// 0. The title goes into a regular expression, and the anchors keep "cat-4242-1" from matching
// "cat-4242-12".
std::uint64_t waitForWindow(const std::string& title) {
    const std::string found =
        runCommand({"timeout", "10", "xdotool", "search", "--sync", "--name", "^" + title + "$"});
    return std::strtoull(found.c_str(), nullptr, 10);
}

// A null name means the display in the DISPLAY variable. The caller owns the connection and has to
// close it.
Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    return display;
}

}  // namespace

XClient::XClient(std::unique_ptr<Process> process, std::uint64_t window)
    : m_process(std::move(process)), m_window(window) {}

// Asks the client to end and gives it up to 10 s, so that its window is normally gone before the
// next client starts.
XClient::~XClient() {
    m_process->signal(SIGTERM);
    m_process->waitFor(std::chrono::seconds(10));
}

// The activation is only a request to the window manager, so success is judged by the focus the
// server reports. Each of the 50 attempts checks ten times, 10 ms apart: about 5 s of sleeping in
// all, plus the time the xdotool runs take.
bool XClient::focus() const {
    const std::string id = std::to_string(m_window);
    // Asked again while it has not worked: a window just mapped may not take it at once.
    for (int attempt = 0; attempt < 50; ++attempt) {
        runCommand({"xdotool", "windowactivate", id});
        for (int check = 0; check < 10; ++check) {
            const auto focused =
                std::strtoull(runCommand({"xdotool", "getwindowfocus"}).c_str(), nullptr, 10);
            if (focused == m_window) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return false;
}

// Does not throw when the xterm fails to start: after three attempts m_client stays null and
// ready() is false, which callers have to check. An attempt may wait 10 s for the window and 5 s
// for the marker file, so the worst case is about 45 s plus the time to end the processes.
CatXterm::CatXterm(const std::string& titleStart, std::string outputFile, Mode mode)
    : m_path(std::move(outputFile)) {
    const std::string stty = mode == Mode::kRaw ? "stty raw -echo" : "stty -echo";
    const std::string ready = m_path + ".ready";
    // NOTE: an xterm started within a moment of a fresh Xvfb and openbox sometimes never runs
    // its command; a second one does.
    for (int attempt = 0; attempt < 3 && m_client == nullptr; ++attempt) {
        // A marker left by an earlier attempt would make this one look started, and old output
        // would be taken for typed text.
        std::filesystem::remove(ready);
        std::filesystem::remove(m_path);
        const std::string title = uniqueTitle(titleStart);
        // The path is handed to sh as $1 ("sh" itself is $0), so spaces or quotes in it are not
        // parsed as shell code. The marker is touched only after stty has succeeded, so keys typed
        // once it exists meet the terminal in the chosen mode.
        auto process = std::make_unique<Process>(
            std::vector<std::string>{"xterm", "-u8", "-T", title, "-e", "sh", "-c",
                                     stty + " && touch \"$1.ready\" && exec cat > \"$1\"", "sh",
                                     m_path},
            std::vector<std::string>{"LC_ALL=C.UTF-8"}, "/dev/null");
        const std::uint64_t window = waitForWindow(title);
        const bool started =
            eventually([&] { return std::filesystem::exists(ready); }, std::chrono::seconds(5));
        if (window != 0 && started) {
            m_client = std::make_unique<XClient>(std::move(process), window);
            m_title = title;
        }  // else the xterm is killed as its handle goes
    }
    std::filesystem::remove(ready);
}

std::string CatXterm::text() const {
    return readFile(m_path);
}

// A timeout is not reported: the caller gets whatever is there. The extra 100 ms lets surplus
// bytes show up, so that "abb" is not accepted where "ab" was expected.
std::string CatXterm::waitForBytes(std::size_t size, std::chrono::milliseconds timeout) const {
    eventually([&] { return text().size() >= size; }, timeout);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return text();
}

// The size counts UTF-8 bytes, not characters: for "é" it waits for two.
bool CatXterm::waitForText(const std::string& expected, std::chrono::milliseconds timeout) const {
    return waitForBytes(expected.size(), timeout) == expected;
}

// For example U"a\r\nb" gives "a\rb".
std::string rawXtermBytes(std::u32string_view text) {
    std::u32string kept;
    for (char32_t ch : text) {
        if (ch != U'\n') {
            kept += ch;
        }
    }
    return text::toUtf8(kept);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::unique_ptr<XClient> startXev(const std::string& titleStart, const std::string& outputFile) {
    const std::string title = uniqueTitle(titleStart);
    auto process = std::make_unique<Process>(
        std::vector<std::string>{"xev", "-name", title, "-event", "keyboard"},
        std::vector<std::string>{"LC_ALL=C.UTF-8"}, outputFile);
    const std::uint64_t window = waitForWindow(title);
    if (window == 0) {
        throw std::runtime_error("the xev window " + title + " did not appear within 10 s");
    }
    return std::make_unique<XClient>(std::move(process), window);
}

// Matches three consecutive lines: the event line, one line that is skipped, and the line with
// state and keysym. The sample line gives {0x4, "a"}. Key releases do not match, nor does a last
// event that xev has not finished writing.
std::vector<XevKeyPress> parseXevKeyPresses(const std::string& xevOutput) {
    // KeyPress event, serial 28, ... state 0x4, keycode 38 (keysym 0x61, a), same_screen YES,
    static const std::regex keyPress(
        R"(KeyPress event,[^\n]*\n[^\n]*\n\s*state 0x([0-9a-fA-F]+), keycode \d+ \(keysym 0x[0-9a-fA-F]+, ([^)]+)\))");
    std::vector<XevKeyPress> presses;
    for (auto it = std::sregex_iterator(xevOutput.begin(), xevOutput.end(), keyPress);
         it != std::sregex_iterator(); ++it) {
        presses.push_back(
            {static_cast<unsigned>(std::stoul((*it)[1].str(), nullptr, 16)), (*it)[2].str()});
    }
    return presses;
}

// The table is indexed by X event type. KeyPress is 2, hence the two empty entries in front, and
// the range check keeps other types from reading outside it. A press of button 1 prints as
// "ButtonPress 1 at 10,20".
void PrintTo(const ReceivedInput& input, std::ostream* out) {
    static const char* const names[] = {
        "", "", "KeyPress", "KeyRelease", "ButtonPress", "ButtonRelease", "MotionNotify"};
    const bool known = input.type >= KeyPress && input.type <= MotionNotify;
    *out << (known ? names[input.type] : "event " + std::to_string(input.type)) << " "
         << input.detail << " at " << input.rootX << "," << input.rootY;
}

struct ClickWindow::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    std::vector<ReceivedInput> input;
};

// Returns only once the window is mapped, so a test can click on it straight away.
ClickWindow::ClickWindow(int x, int y, int width, int height, Kind kind)
    : m_impl(std::make_unique<Impl>()) {
    Display* display = m_impl->display = openDisplay();
    const bool managed = kind == Kind::kManaged;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = managed ? False : True;
    // StructureNotifyMask delivers the MapNotify awaited below; without it the constructor would
    // run into its deadline.
    attributes.event_mask = ButtonPressMask | ExposureMask | StructureNotifyMask;
    if (managed) {
        attributes.event_mask |=
            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
    }
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    m_impl->window =
        XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWEventMask | CWBackPixel, &attributes);
    // The hints have to be set before the window is mapped, because the manager reads them when it
    // handles the map request.
    if (managed) {
        // The place asked for is kept, and the window takes the focus the manager gives it.
        XSizeHints size{};
        size.flags = USPosition | USSize;
        XSetWMNormalHints(display, m_impl->window, &size);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, m_impl->window, &hints);
        XStoreName(display, m_impl->window, uniqueTitle("keyloom-click-window").c_str());
    }
    XMapRaised(display, m_impl->window);
    expectEvent(
        display,
        [&](const XEvent& event) {
            return event.type == MapNotify && event.xmap.window == m_impl->window;
        },
        std::chrono::seconds(10), "the MapNotify of the click window");
    XSync(display, False);
}

ClickWindow::~ClickWindow() {
    XDestroyWindow(m_impl->display, m_impl->window);
    XCloseDisplay(m_impl->display);
}

// Asks the server each time, so the answer includes the offset of a manager's frame and follows a
// window that was moved.
std::pair<int, int> ClickWindow::origin() const {
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(m_impl->display, m_impl->window, DefaultRootWindow(m_impl->display), 0, 0,
                          &x, &y, &child);
    return {x, y};
}

std::vector<Click> ClickWindow::clicks() {
    std::vector<Click> presses;
    for (const auto& received : input()) {
        if (received.type == ButtonPress) {
            presses.push_back({received.detail, received.rootX, received.rootY});
        }
    }
    return presses;
}

// The XSync round trip brings in the events the server sent before its reply, and the XPending
// test keeps XNextEvent from blocking. The reference is to the member list, so later calls of
// input(), clicks() or clear() change what it shows.
const std::vector<ReceivedInput>& ClickWindow::input() {
    XSync(m_impl->display, False);
    while (XPending(m_impl->display) > 0) {
        XEvent event;
        XNextEvent(m_impl->display, &event);
        if (event.type == ButtonPress || event.type == ButtonRelease) {
            const auto& button = event.xbutton;
            m_impl->input.push_back(
                {event.type, static_cast<int>(button.button), button.x_root, button.y_root});
        } else if (event.type == MotionNotify) {
            m_impl->input.push_back({event.type, 0, event.xmotion.x_root, event.xmotion.y_root});
        } else if (event.type == KeyPress || event.type == KeyRelease) {
            const auto& key = event.xkey;
            m_impl->input.push_back(
                {event.type, static_cast<int>(key.keycode), key.x_root, key.y_root});
        }
    }
    return m_impl->input;
}

// Reads the waiting events first; otherwise those already sent would turn up after the clear.
void ClickWindow::clear() {
    input();
    m_impl->input.clear();
}

// `rows` keeps the original keysyms of both keycodes, which the destructor needs to restore them.
struct KeymapSwap::Impl {
    Display* display = nullptr;
    int keycodes[2] = {0, 0};
    int perKeycode = 0;
    std::vector<KeySym> rows[2];

    void write(int slot, const std::vector<KeySym>& row) {
        XChangeKeyboardMapping(display, keycodes[slot], perKeycode, const_cast<KeySym*>(row.data()),
                               1);
    }
};

// Both rows are read before either is written. Whole rows change places, so after swapping "a" and
// "b" the shifted letters are swapped too. Both names need a key in the current keymap. The change
// is made on the server and so affects all its clients.
KeymapSwap::KeymapSwap(const std::string& first, const std::string& second)
    : m_impl(std::make_unique<Impl>()) {
    Display* display = m_impl->display = openDisplay();
    const std::string names[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        m_impl->keycodes[i] = XKeysymToKeycode(display, XStringToKeysym(names[i].c_str()));
        KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(m_impl->keycodes[i]), 1,
                                           &m_impl->perKeycode);
        m_impl->rows[i].assign(syms, syms + m_impl->perKeycode);
        XFree(syms);
    }
    m_impl->write(0, m_impl->rows[1]);
    m_impl->write(1, m_impl->rows[0]);
    // Makes sure the server has applied the swap before the caller types.
    XSync(display, False);
}

// Writes back the saved rows, not a second swap, so overlapping swaps have to end in reverse
// order. Closing the connection sends the requests still buffered.
KeymapSwap::~KeymapSwap() {
    m_impl->write(0, m_impl->rows[0]);
    m_impl->write(1, m_impl->rows[1]);
    XCloseDisplay(m_impl->display);
}

x11::HeldInput heldInput() {
    Display* display = openDisplay();
    x11::HeldInput held = x11::heldInput(display);
    XCloseDisplay(display);
    return held;
}

// Xlib caches the keymap per connection, so a new connection is what makes a KeymapSwap in force
// show up here. An unknown name becomes NoSymbol, which has no keycode and gives 0.
int keycodeOf(const std::string& keysymName) {
    Display* display = openDisplay();
    const int keycode = XKeysymToKeycode(display, XStringToKeysym(keysymName.c_str()));
    XCloseDisplay(display);
    return keycode;
}

}  // namespace keyloom::testing
