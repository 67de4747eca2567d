/*
 * Lets tests send input to real X clients and see what arrived. Programs are started as child
 * processes, either waited for at once or ended with their owner; the terminal builds on both,
 * recording typed bytes in a file that is read back. The click window and the keymap swap each
 * keep their own X connection for life, while the one-off queries open and close one per call. A
 * display that cannot be opened throws.
 */
#include "support/journal_clients.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace keyloom::testing {
namespace {

// Returns the child's pid, or -1 when it could not be started. The pointers borrow from argv,
// which must hold at least the program's name and outlive the call.
int spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawnp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    return display;
}

}  // namespace

// Blocks until the program ends. A program that exits with 3 gives 3; one that did not start or
// was killed by a signal gives -1.
int runProgram(const std::vector<std::string>& argv) {
    const int pid = spawn(argv);
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : m_pid(spawn(argv)) {}

ChildProcess::~ChildProcess() {
    // The guard matters: kill with a pid of -1 would signal every process the user may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Reaps the child so that no zombie stays behind, and makes sure it has gone before the
        // destructor returns.
        waitpid(m_pid, nullptr, 0);
    }
}

// The path must not exist yet, since the file's presence is the sign that cat runs. It is put in
// single quotes for the shell, so it must not contain one.
CatTerminal::CatTerminal(std::string outputPath) : m_path(std::move(outputPath)) {
    const std::string title = "keyloom-cat-" + std::to_string(getpid());
    // NOTE: an xterm started within a moment of a fresh Xvfb and openbox sometimes never runs
    // its command; a second one does.
    for (int attempt = 0; attempt < 3 && !std::filesystem::exists(m_path); ++attempt) {
        // The previous terminal is ended first, so that it does not go on running beside its
        // replacement.
        m_process.reset();
        std::filesystem::remove(m_path);
        // Raw mode hands the bytes on unchanged, so Enter arrives as a carriage return. Each
        // attempt waits up to 100 times 25 ms, which is 2.5 s.
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"env", "LC_ALL=C.UTF-8", "xterm", "-T", title, "-e", "sh",
                                     "-c", "stty raw -echo; exec cat > '" + m_path + "'"});
        // The file exists once the shell has set the terminal up and cat runs.
        for (int i = 0; i < 100 && !std::filesystem::exists(m_path); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    // The file is tested first because xdotool's --sync search would go on waiting for a window
    // that never came.
    m_ready = std::filesystem::exists(m_path) &&
              runProgram({"xdotool", "search", "--sync", "--name", title, "windowactivate",
                          "--sync", "%1", "windowfocus", "--sync", "%1"}) == 0;
}

std::string CatTerminal::text() const {
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Waits for the whole text to be equal, not for a prefix: once a surplus byte has arrived, the
// wait runs to its end and fails.
bool CatTerminal::waitForText(const std::string& expected,
                              std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (text() != expected) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct ClickWindow::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    std::vector<Click> clicks;
};

ClickWindow::ClickWindow(int x, int y, int width, int height) : m_impl(std::make_unique<Impl>()) {
    Display* display = m_impl->display = openDisplay();
    XSetWindowAttributes attributes{};
    // Keeps the window manager from placing or framing the window, so x and y hold as given in
    // root coordinates.
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask | ExposureMask | StructureNotifyMask;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    m_impl->window =
        XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWEventMask | CWBackPixel, &attributes);
    XMapRaised(display, m_impl->window);
    XEvent event;
    // This loop relies on StructureNotifyMask above; without it no MapNotify would come and
    // XNextEvent would block for good.
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);
    XSync(display, False);
}

ClickWindow::~ClickWindow() {
    XDestroyWindow(m_impl->display, m_impl->window);
    XCloseDisplay(m_impl->display);
}

const std::vector<Click>& ClickWindow::clicks() {
    // The round trip brings in the events the server has already sent, so that XPending below sees
    // them.
    XSync(m_impl->display, False);
    while (XPending(m_impl->display) > 0) {
        XEvent event;
        XNextEvent(m_impl->display, &event);
        if (event.type == ButtonPress) {
            m_impl->clicks.push_back({static_cast<int>(event.xbutton.button), event.xbutton.x_root,
                                      event.xbutton.y_root});
        }
    }
    return m_impl->clicks;
}

void ClickWindow::clear() {
    // Drains the queue into the list first; otherwise clicks made before the call would turn up in
    // the next result.
    clicks();
    m_impl->clicks.clear();
}

struct KeymapSwap::Impl {
    Display* display = nullptr;
    int keycodes[2] = {0, 0};
    int perKeycode = 0;
    // The original rows, kept for the destructor to restore.
    std::vector<KeySym> rows[2];

    void write(int slot, const std::vector<KeySym>& row) {
        XChangeKeyboardMapping(display, keycodes[slot], perKeycode, const_cast<KeySym*>(row.data()),
                               1);
    }
};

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
    // Each key gets the other's full row, all shift levels included: for "a" and "b", the a key
    // now types b and the b key types a.
    m_impl->write(0, m_impl->rows[1]);
    m_impl->write(1, m_impl->rows[0]);
    XSync(display, False);
}

// The mapping belongs to the server and outlasts the connection, so it has to be put back
// explicitly. Closing the display also flushes these requests.
KeymapSwap::~KeymapSwap() {
    m_impl->write(0, m_impl->rows[0]);
    m_impl->write(1, m_impl->rows[1]);
    XCloseDisplay(m_impl->display);
}

HeldInput heldInput() {
    Display* display = openDisplay();
    HeldInput held;
    char keys[32];
    XQueryKeymap(display, keys);
    for (int keycode = 0; keycode < 256; ++keycode) {
        // The server reports one bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
        if (keys[keycode / 8] & (1 << (keycode % 8))) {
            held.keycodes.push_back(keycode);
        }
    }
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    for (int button = 1; button <= 5; ++button) {
        // The button masks are consecutive bits, so button 3 is Button1Mask shifted by 2, which
        // equals Button3Mask.
        if (mask & (Button1Mask << (button - 1))) {
            held.buttons.push_back(button);
        }
    }
    XCloseDisplay(display);
    return held;
}

// Gives 0 when no key carries the keysym. The fresh connection reads the mapping in force now,
// including an active KeymapSwap.
int keycodeOf(const std::string& keysymName) {
    Display* display = openDisplay();
    const int keycode = XKeysymToKeycode(display, XStringToKeysym(keysymName.c_str()));
    XCloseDisplay(display);
    return keycode;
}

}  // namespace keyloom::testing
