#include "platform/wayland/wayland_journal_recorder.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace keyloom::wayland {
namespace {

using journal::EventType;

// High speed: the events injected between two looks at the event loop, before the compositor
// is asked to catch up.
constexpr std::size_t kHiSpeedBatch = 64;
constexpr std::uint32_t kKeysymEscape = 0xFF1B;
// How long after a hotkey press a replay begins (see begin).
constexpr auto kLetGoTime = std::chrono::milliseconds(400);

}  // namespace

const char* const kRecordingNeedsX11 = "Recording needs an X11 session";

WaylandJournalRecorder::WaylandJournalRecorder(Host& host, WaylandConnection& connection,
                                               WaylandKeyboard& keyboard, WaylandPointer& pointer,
                                               SwayHotkeys* cancelKey)
    : m_host(host),
      m_connection(connection),
      m_keyboard(keyboard),
      m_pointer(pointer),
      m_cancelKey(cancelKey),
      m_timer(host.createTimer([this] { tick(); })) {}

WaylandJournalRecorder::~WaylandJournalRecorder() {
    m_timer->stop();
    if (m_cancelKey != nullptr) {
        m_cancelKey->unbindCancelKey();
    }
    m_keyboard.releaseAll();
    m_pointer.releaseAll();
}

bool WaylandJournalRecorder::StartRecording() {
    m_host.reportError(kRecordingNeedsX11);
    return false;
}

bool WaylandJournalRecorder::StopRecording() {
    return false;
}

bool WaylandJournalRecorder::StartPlayBack() {
    m_queue.push_back({PlayBackFileName, HiSpeedPlayBack});
    if (m_journal == nullptr && !m_timer->isActive()) {
        m_timer->start(0);  // OnFinished never comes from inside this call
    }
    return true;
}

void WaylandJournalRecorder::begin() {
    const Request request = m_queue.front();
    m_queue.pop_front();
    auto read = journal::readJournal(request.path);
    if (!read.journal) {
        m_host.reportError(read.error);
        finish(false);
        return;
    }
    m_journal = std::make_unique<journal::Journal>(std::move(*read.journal));
    bindCancelKey();
    m_next = 0;
    m_hiSpeed = request.hiSpeed;
    m_start = std::chrono::steady_clock::now();
    // sway runs a binding on the press, and the user may still hold the combination: the keys
    // we send carry our own keyboard's modifiers, but a click goes with the held ones. The
    // first event waits until the user has had a moment to let go.
    if (m_cancelKey != nullptr) {
        m_start = std::max(m_start, m_cancelKey->lastPressTime() + kLetGoTime);
    }
}

void WaylandJournalRecorder::bindCancelKey() {
    if (m_cancelKey != nullptr && AllowCancel) {
        m_cancelKey->bindCancelKey([this] {
            m_cancelled = true;
            m_timer->start(0);
        });
    }
}

void WaylandJournalRecorder::tick() {
    if (std::exchange(m_cancelled, false) && m_journal != nullptr) {
        finish(true);
        return;
    }
    if (m_journal == nullptr) {
        if (m_queue.empty()) {
            m_timer->stop();
            return;
        }
        begin();
        if (m_journal == nullptr) {
            return;
        }
    }
    const auto& events = m_journal->events;
    const auto untilStart =
        std::chrono::ceil<std::chrono::milliseconds>(m_start - std::chrono::steady_clock::now());
    if (untilStart.count() > 0) {
        m_timer->start(static_cast<int>(untilStart.count()));
        return;
    }
    if (m_hiSpeed) {
        for (std::size_t n = 0; n < kHiSpeedBatch && m_next < events.size(); ++n) {
            inject(events[m_next++]);
        }
        m_connection.sync();  // the compositor has them before the next batch
    } else {
        // Every event is due at its offset from the replay's start, so no delay adds up.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_start);
        while (m_next < events.size() && events[m_next].timeMs <= elapsed.count()) {
            inject(events[m_next++]);
        }
        if (m_next < events.size()) {
            m_timer->start(static_cast<int>(events[m_next].timeMs - elapsed.count()));
            return;
        }
    }
    if (m_next >= events.size()) {
        m_connection.sync();
        finish(false);
    } else {
        m_timer->start(0);
    }
}

void WaylandJournalRecorder::inject(const journal::Event& event) {
    switch (event.type) {
        case EventType::kKeyPress:
        case EventType::kKeyRelease: {
            const auto& header = m_journal->header;
            const std::size_t index = event.detail - header.minKeycode;
            if (event.detail < header.minKeycode || index >= header.keysyms.size() ||
                header.keysyms[index] == 0) {
                break;
            }
            const bool release = event.type == EventType::kKeyRelease;
            const bool escape = header.keysyms[index] == kKeysymEscape;
            if (escape && !release && m_cancelKey != nullptr) {
                m_cancelKey->unbindCancelKey();  // the journal's Esc goes to the window
            }
            m_keyboard.injectKeysym(header.keysyms[index], release);
            if (escape && release) {
                m_connection.sync();  // handled by sway before its binding is back
                bindCancelKey();
            }
            break;
        }
        case EventType::kButtonPress:
        case EventType::kButtonRelease:
            m_pointer.moveTo(event.x, event.y);
            m_pointer.button(event.detail, event.type == EventType::kButtonRelease);
            break;
        case EventType::kMotion:
            m_pointer.moveTo(event.x, event.y);
            break;
    }
}

void WaylandJournalRecorder::finish(bool userCancel) {
    m_journal.reset();
    m_keyboard.releaseAll();
    m_pointer.releaseAll();
    std::deque<Request> cancelled;
    if (userCancel) {
        cancelled.swap(m_queue);
    }
    if (m_queue.empty() && m_cancelKey != nullptr) {
        m_cancelKey->unbindCancelKey();
    }
    m_timer->start(0);  // the next one queued, if any (an idle tick stops the timer)
    // The handlers may start the next replay: every state change is done by now.
    if (OnFinished) {
        OnFinished(userCancel);
        for (std::size_t i = 0; i < cancelled.size(); ++i) {
            OnFinished(true);
        }
    }
}

}  // namespace keyloom::wayland
