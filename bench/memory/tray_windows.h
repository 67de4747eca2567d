#pragma once
// What the X server shows of a tray and of a client: the notification area's owner, and
// whether a client's windows are embedded in it or on screen.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>

namespace keyloom::bench {

// The owner of the notification area selection of the default screen (None while there is
// none), waiting up to `timeout` for one to appear.
Window waitForTrayOwner(Display* display, std::chrono::milliseconds timeout);

struct ClientWindows {
    bool iconInTray = false;  // a viewable window of the client inside the tray's windows
    int shownWindows = 0;     // the client's viewable windows elsewhere
};

// The windows of process `client` (by _NET_WM_PID), inside or outside those of process `tray`.
ClientWindows clientWindows(Display* display, pid_t client, pid_t tray);

}  // namespace keyloom::bench
