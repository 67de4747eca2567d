#pragma once
// The journal recorder on Wayland: replays journals recorded on X11 through the virtual
// keyboard (keys by the keysym the journal names) and the virtual pointer, at recorded or
// high speed, from the event loop. No protocol lets a client see other clients' input, so
// recording is refused with the reason, through the host's error report.
//
// As on X11, StartPlayBack while a replay runs queues the new one, and each StartPlayBack gets
// exactly one OnFinished from the event loop, also when its file is missing or damaged.
// A client cannot see the user's keys: the Esc that cancels the running replay and every
// queued one is a binding of sway's (through `cancelKey`, when there is one), let go around
// the journal's own presses of Esc so that they reach the window as recorded.

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "core/host.h"
#include "platform/common/journal_file.h"
#include "platform/platform.h"
#include "platform/wayland/sway_hotkeys.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_pointer.h"

namespace keyloom::wayland {

// The reason recordings are refused.
extern const char* const kRecordingNeedsX11;

class WaylandJournalRecorder final : public platform::JournalRecorder {
public:
    WaylandJournalRecorder(Host& host, WaylandConnection& connection, WaylandKeyboard& keyboard,
                           WaylandPointer& pointer, SwayHotkeys* cancelKey);
    ~WaylandJournalRecorder() override;
    WaylandJournalRecorder(const WaylandJournalRecorder&) = delete;
    WaylandJournalRecorder& operator=(const WaylandJournalRecorder&) = delete;

    bool StartRecording() override;
    bool StartPlayBack() override;
    bool StopRecording() override;
    bool canRecord() const override { return false; }

    bool isPlaying() const { return m_journal != nullptr || !m_queue.empty(); }

private:
    struct Request {
        std::string path;
        bool hiSpeed = false;
    };
    void tick();
    void begin();
    void inject(const journal::Event& event);
    void finish(bool userCancel);
    void bindCancelKey();

    Host& m_host;
    WaylandConnection& m_connection;
    WaylandKeyboard& m_keyboard;
    WaylandPointer& m_pointer;
    SwayHotkeys* m_cancelKey;
    bool m_cancelled = false;  // the user's Esc came; acted on at the next tick
    std::unique_ptr<Timer> m_timer;
    std::deque<Request> m_queue;
    std::unique_ptr<journal::Journal> m_journal;  // the one playing
    std::size_t m_next = 0;
    bool m_hiSpeed = false;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace keyloom::wayland
