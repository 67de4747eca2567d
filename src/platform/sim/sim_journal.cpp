#include "platform/sim/sim_journal.h"

namespace keyloom::sim {

bool SimJournal::StartRecording() {
    if (m_recording) {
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
    journals[RecordFileName] = m_recorded;
    return true;
}

void SimJournal::input(const std::string& event) {
    if (m_recording) {
        m_recorded.push_back(event);
    }
}

bool SimJournal::StartPlayBack() {
    replays.push_back({PlayBackFileName, HiSpeedPlayBack, KeyStrokesOnly});
    m_replaying = true;
    const auto it = journals.find(PlayBackFileName);
    playFrom(it == journals.end() ? std::vector<std::string>() : it->second, 0);
    return true;
}

void SimJournal::playFrom(std::vector<std::string> events, std::size_t next) {
    m_host.post([this, events = std::move(events), next]() mutable {
        const std::size_t end = HiSpeedPlayBack ? events.size() : std::min(next + 1, events.size());
        for (; next < end; ++next) {
            played.push_back(events[next]);
        }
        if (next < events.size()) {
            playFrom(std::move(events), next);
            return;
        }
        m_replaying = false;
        if (OnFinished) {
            OnFinished(false);
        }
    });
}

}  // namespace keyloom::sim
