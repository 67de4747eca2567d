#include "ui/app/shutdown.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace keyloom::ui {
namespace {

int g_signalPipe[2] = {-1, -1};

// The display library cannot run in a signal handler: the handler only wakes the watcher.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(g_signalPipe[1], &byte, 1);
}

// The watcher's, kept for the life of the process.
platform::InputRelease* g_release = nullptr;

// Qt ends the process with exit() when its own X connection breaks (xkill, for one).
void releaseAtExit() {
    g_release->endProcess(1);
}

void waitForSignalThenEnd(platform::InputRelease* release) {
    char byte = 0;
    while (read(g_signalPipe[0], &byte, 1) != 1) {
        if (errno != EINTR) {
            return;
        }
    }
    release->endProcess(0);
}

}  // namespace

void endProcessOnSignals(std::unique_ptr<platform::InputRelease> release) {
    if (pipe2(g_signalPipe, O_CLOEXEC) != 0) {
        return;
    }
    // A handler must never block, even with the pipe full.
    fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    // The watcher lives as long as the process does, and so does what it uses.
    g_release = release.release();
    std::thread(waitForSignalThenEnd, g_release).detach();
    std::atexit(releaseAtExit);
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

void endProcessOnQuit(QCoreApplication& app, std::function<void()> endNow) {
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [endNow = std::move(endNow)] { endNow(); });
}

}  // namespace keyloom::ui
