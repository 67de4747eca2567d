/*
 * Finds the owner of the system tray selection and the viewable windows of one client.
 * clientWindows walks the window tree from the root through scan, which asks windowPid for each
 * window's process and sorts the client's windows by whether a window of the tray lies above them.
 * The server is grabbed for that walk alone; waitForTrayOwner polls without a grab.
 */
#include "tray_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <thread>

namespace keyloom::bench {

namespace {

pid_t windowPid(Display* display, Window window) {
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        // Xlib hands over format 32 data as an array of longs, 8 bytes each on 64-bit systems,
        // hence the read through unsigned long.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Walks the tree below `parent`; `inTray` tells whether `parent` lies within the tray's windows.
void scan(Display* display, Window parent, bool inTray, pid_t client, pid_t tray,
          ClientWindows& found) {
    Window root = None;
    Window up = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const Window window = children[i];
        const pid_t pid = windowPid(display, window);
        // Passed down the recursion: an icon embedded in the tray carries the client's pid, and
        // only a window above it carries the tray's.
        const bool childInTray = inTray || pid == tray;
        if (pid == client && viewable(display, window)) {
            if (childInTray) {
                found.iconInTray = true;
            } else {
                ++found.shownWindows;
            }
        }
        scan(display, window, childInTray, client, tray, found);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

}  // namespace

Window waitForTrayOwner(Display* display, std::chrono::milliseconds timeout) {
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const Window owner = XGetSelectionOwner(display, selection);
        // The owner is asked for at least once, even with a timeout of zero; after the deadline
        // the result may be None.
        if (owner != None || std::chrono::steady_clock::now() >= end) {
            return owner;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ClientWindows clientWindows(Display* display, pid_t client, pid_t tray) {
    ClientWindows found;
    XGrabServer(display);  // the tree must not change under the walk
    scan(display, DefaultRootWindow(display), false, client, tray, found);
    XUngrabServer(display);
    // The ungrab waits in Xlib's buffer until it is sent, and other clients stay blocked until
    // then.
    XSync(display, False);
    return found;
}

}  // namespace keyloom::bench
