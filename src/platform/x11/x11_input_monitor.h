#pragma once
// Watches the whole desktop's key, button and pointer events through the XRecord extension,
// on a data connection of its own, and tells the events this process injected itself apart
// from everyone else's.

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/common/journal_file.h"
#include "platform/x11/x11_connection.h"

namespace keyloom::x11 {

struct InputEvent {
    journal::EventType type = journal::EventType::kKeyPress;
    std::uint8_t detail = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint32_t serverTime = 0;  // the server's timestamp in ms
};

class X11InputMonitor final {
public:
    // Called for each event; `injected` when it is the echo of one this process injected.
    using Sink = std::function<void(const InputEvent& event, bool injected)>;

    // nullptr and a message when the server has no XRecord or the connection fails.
    static std::unique_ptr<X11InputMonitor> start(X11Connection& control, bool withPointer,
                                                  Sink sink, std::string* error);
    ~X11InputMonitor();
    X11InputMonitor(const X11InputMonitor&) = delete;
    X11InputMonitor& operator=(const X11InputMonitor&) = delete;

    // An event this process is about to inject: its echo will be reported as injected.
    void expectEcho(const InputEvent& event);
    // Hands the events the server has sent so far to the sink.
    void poll();
    // Ends the watch after every event the server captured up to now reached the sink.
    void stop();

private:
    struct Echo {
        InputEvent event;
        std::chrono::steady_clock::time_point when;
    };

    X11InputMonitor(X11Connection& control, Display* data, XRecordContext context, Sink sink);
    static void intercept(XPointer self, XRecordInterceptData* data);
    bool takeEcho(const InputEvent& event);
    // Reads replies until `flag` is set by one of them or the server stays silent too long.
    bool waitFor(const bool& flag);

    X11Connection& m_control;
    Display* m_data;
    XRecordContext m_context;
    Sink m_sink;
    std::deque<Echo> m_echoes;
    bool m_started = false;
    bool m_ended = false;
};

}  // namespace keyloom::x11
