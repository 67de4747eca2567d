/*
 * Records and replays lists of event strings held in memory, with playback driven by tasks posted
 * to the host's loop. Recorded input gathers in a private list that reaches `journals` at a
 * successful stop. Playback requests enter a queue; playNext takes the front one and playFrom
 * steps through its events, then posts playNext again if more wait. These tasks carry the round
 * they were posted in, so one cancel disarms them.
 */
#include "platform/sim/sim_journal.h"

namespace keyloom::sim {

bool SimJournal::StartRecording() {
    if (m_recording) {
        return false;
    }
    if (diskFull) {
        failWrite();
        return false;
    }
    m_recording = true;
    m_recorded.clear();
    return true;
}

bool SimJournal::StopRecording() {
    if (!m_recording) {
        return false;
    }
    m_recording = false;
    stoppedWith = StopCombinations;
    if (diskFull) {
        failWrite();
        return false;
    }
    journals[RecordFileName] = m_recorded;
    return true;
}

void SimJournal::input(const std::string& event) {
    if (!m_recording) {
        return;
    }
    if (!diskFull) {
        m_recorded.push_back(event);
        return;
    }
    // Recording ends here, so a later StopRecording returns false and does not report the error
    // again.
    m_recording = false;
    failWrite();
    m_host.post([this] {
        if (OnRecordingFailed) {
            OnRecordingFailed();
        }
    });
}

void SimJournal::failWrite() {
    journals.erase(RecordFileName);
    m_host.reportError("Cannot write journal file " + RecordFileName + ": No space left on device");
}

bool SimJournal::StartPlayBack() {
    replays.push_back({PlayBackFileName, HiSpeedPlayBack, KeyStrokesOnly});
    m_queue.push_back(replays.back());
    if (!m_replaying) {
        m_replaying = true;
        postInThisRound([this] { playNext(); });  // OnFinished never comes from inside this call
    }
    return true;
}

void SimJournal::cancelByUser() {
    if (!m_replaying || !AllowCancel) {
        return;
    }
    // Tasks posted in the old round now do nothing; otherwise a pending playNext would take the
    // front of an emptied queue.
    ++m_replayRound;
    m_queue.clear();
    m_replaying = false;
    m_host.post([this] {
        if (OnFinished) {
            OnFinished(true);
        }
    });
}

void SimJournal::postInThisRound(std::function<void()> task) {
    m_host.post([this, task = std::move(task), round = m_replayRound] {
        if (round == m_replayRound) {
            task();
        }
    });
}

void SimJournal::playNext() {
    const Replay replay = m_queue.front();
    m_queue.pop_front();
    const auto it = journals.find(replay.file);
    playFrom(it == journals.end() ? std::vector<std::string>() : it->second, 0, replay.hiSpeed);
}

void SimJournal::playFrom(std::vector<std::string> events, std::size_t next, bool hiSpeed) {
    // At normal speed a call plays one event: with three events the calls begin at 0, 1 and 2, and
    // the third goes on to finish.
    const std::size_t end = hiSpeed ? events.size() : std::min(next + 1, events.size());
    for (; next < end; ++next) {
        played.push_back(events[next]);
    }
    if (next < events.size()) {
        postInThisRound([this, events = std::move(events), next, hiSpeed]() mutable {
            playFrom(std::move(events), next, hiSpeed);
        });
        return;
    }
    // Settled before OnFinished runs, so a handler that calls StartPlayBack queues behind waiting
    // replays, or starts its own if none wait.
    m_replaying = !m_queue.empty();
    if (m_replaying) {
        postInThisRound([this] { playNext(); });
    }
    if (OnFinished) {
        OnFinished(false);
    }
}

}  // namespace keyloom::sim
