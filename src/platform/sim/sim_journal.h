#pragma once
// A journal recorder over named event lists: a replay plays the list stored for its file
// (into `played`, one event per pump, or all at once at high speed) and then raises
// OnFinished from the event loop; a file with no list finishes at once, as a missing file.
// The user's Esc cancels it.
// As on X11, a replay started while another plays waits in a queue until that one has ended.
// With `diskFull` set, recordings fail as on a full disk: at their start, at the next input
// while they run, or at their stop.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_host.h"

namespace keyloom::sim {

class SimJournal final : public platform::JournalRecorder {
public:
    explicit SimJournal(SimHost& host) : m_host(host) {}

    bool StartRecording() override;
    bool StartPlayBack() override;
    bool StopRecording() override;
    bool canRecord() const override { return recordingPossible; }

    // The user's Esc: as on X11, it cancels the running replay and those queued behind it when
    // AllowCancel is set.
    void cancelByUser();
    // Input "typed" while a recording runs goes into the recording's list.
    void input(const std::string& event);

    std::map<std::string, std::vector<std::string>> journals;  // file -> events
    bool diskFull = false;
    bool recordingPossible = true;
    std::vector<std::string> played;
    struct Replay {
        std::string file;
        bool hiSpeed;
        bool keyStrokesOnly;
    };
    std::vector<Replay> replays;
    bool replaying() const { return m_replaying; }
    // StopCombinations as the last StopRecording of a recording found them.
    std::vector<StopKeys> stoppedWith;

private:
    // Reports the write error and removes the recording's file.
    void failWrite();
    // Posts `task`, which does not run once a cancel has come in between.
    void postInThisRound(std::function<void()> task);
    void playNext();
    void playFrom(std::vector<std::string> events, std::size_t next, bool hiSpeed);

    SimHost& m_host;
    bool m_recording = false;
    bool m_replaying = false;
    std::deque<Replay> m_queue;
    int m_replayRound = 0;  // a cancel starts a new one: the cancelled replay plays no further  //
                            // started, waiting for the running replay to end
    std::vector<std::string> m_recorded;
};

}  // namespace keyloom::sim
