// The Wayland hotkey benchmark's peer: the least a client can do for a hotkey on sway. It binds
// the combination through sway's IPC (`bindsym --no-repeat COMBO nop MARK`), subscribes to the
// binding events on a second connection, waits for them in poll(), and at each press of its
// binding types one character through a virtual keyboard. The keyboard is Keyloom's own
// (WaylandKeyboard: its keymap, its pace of key presses), so that what the benchmark sets the
// program beside is everything between sway's event and the first key: the event loop, the
// dispatcher, the macro's file and its interpreter.
//
//   bare_sway_hotkey COMBO CHARACTER     (e.g. Ctrl+Alt+h x; runs until it is killed)

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/playback/send_key.h"
#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_keyboard.h"

using namespace keyloom;

namespace {

constexpr char kMark[] = "bare-sway-hotkey";

int fail(const std::string& what) {
    std::fprintf(stderr, "bare_sway_hotkey: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[2]).size() != 1) {
        std::fprintf(stderr, "usage: bare_sway_hotkey COMBO CHARACTER\n");
        return 2;
    }
    const char* socket = std::getenv("SWAYSOCK");
    if (socket == nullptr) {
        return fail("SWAYSOCK is not set");
    }
    std::string error;
    auto connection = wayland::WaylandConnection::open(&error);
    auto commands = wayland::SwayIpc::open(socket, &error);
    auto events = wayland::SwayIpc::open(socket, &error);
    if (!connection || !commands || !events) {
        return fail(error);
    }
    wayland::WaylandKeyboard keyboard(*connection);
    const auto stroke = keyboard.keyForCharacter(static_cast<unsigned char>(argv[2][0]));
    if (!stroke || stroke->shiftState != 0) {
        return fail(std::string("no unshifted key types ") + argv[2]);
    }
    const auto subscribed = events->request(wayland::SwayIpc::kSubscribe, "[\"binding\"]");
    const auto bound =
        commands->request(wayland::SwayIpc::kRunCommand,
                          "bindsym --no-repeat " + std::string(argv[1]) + " nop " + kMark);
    if (!subscribed || !bound || !wayland::commandsSucceeded(*bound)) {
        return fail(std::string("sway did not bind ") + argv[1]);
    }
    for (;;) {
        pollfd fd{events->fileDescriptor(), POLLIN, 0};
        if (poll(&fd, 1, -1) < 0 || (fd.revents & (POLLHUP | POLLERR)) != 0) {
            return fail("sway's IPC socket closed");
        }
        for (const auto& event : events->takeEvents()) {
            if (event.type != wayland::SwayIpc::kBindingEvent ||
                event.payload.find(kMark) == std::string::npos) {
                continue;
            }
            for (const bool release : {false, true}) {
                keyboard.injectKey(makeKeyEvent(keyboard, stroke->virtualKey, release));
            }
        }
    }
}
