#pragma once
// The journal recorder on X11: records desktop input with XRecord into a journal file and
// replays journals with XTest from the event loop; the user's Esc cancels a replay.
//
// Calls in any order are safe:
// - StopRecording without a recording, and StartRecording while one runs, return false and
//   change nothing (the running recording keeps its file).
// - StartPlayBack during a recording plays; the events it injects are not recorded.
// - StartPlayBack while a replay runs queues the new replay: it starts when the running one
//   has ended, so two journals never interleave. The user's Esc cancels the running replay
//   and every queued one. Each StartPlayBack gets exactly one OnFinished, always from the
//   event loop, also when its file is missing or damaged (then the error report names why).
// - A recording whose file cannot be written ends at once: the error report names why, the
//   file is removed, and StartRecording or StopRecording returns false, or OnRecordingFailed
//   comes from the event loop.
// - The key events of the StopCombinations that end a recording are not written; the keys
//   typed before them are.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/host.h"
#include "platform/common/journal_file.h"
#include "platform/platform.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input_monitor.h"
#include "platform/x11/x11_journal_player.h"

namespace keyloom::x11 {

class X11JournalRecorder final : public platform::JournalRecorder {
public:
    X11JournalRecorder(X11Connection& connection, Host& host);
    ~X11JournalRecorder() override;
    X11JournalRecorder(const X11JournalRecorder&) = delete;
    X11JournalRecorder& operator=(const X11JournalRecorder&) = delete;

    bool StartRecording() override;
    bool StartPlayBack() override;
    bool StopRecording() override;

    bool isPlaying() const { return m_player != nullptr || !m_queue.empty(); }

private:
    struct Request {
        std::string path;
        bool hiSpeed = false;
    };

    // Ends the running recording without its file, and reports why.
    void failRecording();
    void record(const InputEvent& event, bool injected);
    std::uint8_t virtualKeyOf(std::uint8_t keycode) const;
    bool isStopCombinationKey(const journal::Event& entry) const;
    // Where, among the held-back events, the keys that pressed a stop combination last begin.
    std::optional<std::size_t> stopCombinationStart() const;
    void writeHeldBack();
    void write(const journal::Event& entry);
    void watchForCancel(const InputEvent& event, bool injected);
    void poll();
    void updatePolling();
    void replayTick();
    void beginReplay();
    void finishReplay(bool userCancel);
    void echo(const InputEvent& event);

    X11Connection& m_connection;
    Host& m_host;
    std::unique_ptr<Timer> m_pollTimer;
    std::unique_ptr<Timer> m_replayTimer;

    // Recording
    std::unique_ptr<journal::JournalWriter> m_writer;
    std::unique_ptr<X11InputMonitor> m_recordMonitor;
    bool m_recordPointer = false;
    bool m_haveFirstEvent = false;
    std::uint32_t m_firstServerTime = 0;
    journal::Header m_header;  // of the running recording: its keysyms name the keys
    // From the first key of the stop combination on, events wait here until one shows that
    // they are not the keys that end the recording.
    std::vector<journal::Event> m_heldBack;
    // The keys down (as virtual keys) after the events written so far.
    std::multiset<std::uint8_t> m_keysDown;

    // Replay
    std::deque<Request> m_queue;
    std::unique_ptr<X11JournalPlayer> m_player;
    std::unique_ptr<X11InputMonitor> m_cancelMonitor;
    bool m_hiSpeed = false;
    std::chrono::steady_clock::time_point m_replayStart;
    std::uint8_t m_escapeKeycode = 0;
    bool m_userCancelled = false;
};

}  // namespace keyloom::x11
