#include "platform/x11/x11_journal_recorder.h"

#include <X11/keysym.h>

#include <algorithm>
#include <utility>

#include "platform/x11/x11_virtual_keys.h"

namespace keyloom::x11 {
namespace {

using journal::EventType;

// XRecord hands captured events over only when the server flushes output to some client: a
// round trip this often while watching brings each event within about this time.
constexpr int kPollIntervalMs = 2;
// High speed: how long one turn of injecting lasts before the event loop runs again.
constexpr auto kHiSpeedBatch = std::chrono::milliseconds(5);

bool isPointerEvent(EventType type) {
    return type != EventType::kKeyPress && type != EventType::kKeyRelease;
}

using StopKeys = platform::JournalRecorder::StopKeys;

// Whether `key` is one of the modifiers the combination needs.
bool isModifierOf(const StopKeys& stop, std::uint8_t key) {
    using namespace platform;
    return (key == vk::kShift && (stop.modifiers & hotkey_modifier::kShift) != 0) ||
           (key == vk::kControl && (stop.modifiers & hotkey_modifier::kControl) != 0) ||
           (key == vk::kMenu && (stop.modifiers & hotkey_modifier::kAlt) != 0);
}

// Whether every modifier the combination needs is among the keys down.
bool modifiersDown(const StopKeys& stop, const std::multiset<std::uint8_t>& down) {
    using namespace platform;
    const auto held = [&](unsigned modifier, std::uint8_t modifierKey) {
        return (stop.modifiers & modifier) == 0 || down.contains(modifierKey);
    };
    return held(hotkey_modifier::kShift, vk::kShift) &&
           held(hotkey_modifier::kControl, vk::kControl) && held(hotkey_modifier::kAlt, vk::kMenu);
}

}  // namespace

X11JournalRecorder::X11JournalRecorder(X11Connection& connection, Host& host)
    : m_connection(connection),
      m_host(host),
      m_pollTimer(host.createTimer([this] { poll(); })),
      m_replayTimer(host.createTimer([this] { replayTick(); })) {}

X11JournalRecorder::~X11JournalRecorder() {
    // StopRecording() still needs the poll timer, and the player's last releases call echo(),
    // which reads the monitors, so the player goes before the cancel monitor and the timers go
    // last. A replay cut short here gets no OnFinished.
    StopRecording();
    m_player.reset();
    m_cancelMonitor.reset();
    m_replayTimer.reset();
    m_pollTimer.reset();
}

bool X11JournalRecorder::StartRecording() {
    if (m_writer != nullptr) {
        return false;
    }
    std::string error;
    m_header = currentJournalHeader(m_connection, KeyStrokesOnly);
    m_heldBack.clear();
    m_keysDown.clear();
    auto writer = journal::JournalWriter::create(RecordFileName, m_header, &error);
    if (writer == nullptr) {
        m_host.reportError(error);
        return false;
    }
    m_recordPointer = !KeyStrokesOnly;
    m_haveFirstEvent = false;
    m_recordMonitor = X11InputMonitor::start(
        m_connection, m_recordPointer,
        [this](const InputEvent& event, bool injected) { record(event, injected); }, &error);
    if (m_recordMonitor == nullptr) {
        writer->discard();
        m_host.reportError(error);
        return false;
    }
    m_writer = std::move(writer);
    updatePolling();
    return true;
}

bool X11JournalRecorder::StopRecording() {
    if (m_writer == nullptr) {
        return false;
    }
    m_recordMonitor->stop();  // the last events reach record() before this returns
    m_recordMonitor.reset();
    if (const auto start = stopCombinationStart()) {
        const auto from = m_heldBack.begin() + static_cast<std::ptrdiff_t>(*start);
        m_heldBack.erase(
            std::remove_if(from, m_heldBack.end(),
                           [](const journal::Event& entry) { return !isPointerEvent(entry.type); }),
            m_heldBack.end());
    }
    writeHeldBack();
    const std::unique_ptr<journal::JournalWriter> writer = std::move(m_writer);
    updatePolling();
    if (!writer->close()) {
        writer->discard();
        m_host.reportError(writer->failure());
        return false;
    }
    return true;
}

void X11JournalRecorder::failRecording() {
    m_recordMonitor->stop();
    m_recordMonitor.reset();
    const std::unique_ptr<journal::JournalWriter> writer = std::move(m_writer);
    writer->discard();
    updatePolling();
    m_host.reportError(writer->failure());
    if (OnRecordingFailed) {
        OnRecordingFailed();
    }
}

bool X11JournalRecorder::StartPlayBack() {
    // Path and speed are taken now, so later changes to the properties don't touch a queued
    // request. The file is first read in beginReplay(), so true means only that the request is
    // queued.
    m_queue.push_back({PlayBackFileName, HiSpeedPlayBack});
    if (m_player == nullptr && !m_replayTimer->isActive()) {
        m_replayTimer->start(0);  // OnFinished never comes from inside this call
    }
    return true;
}

void X11JournalRecorder::record(const InputEvent& event, bool injected) {
    if (injected || (isPointerEvent(event.type) && !m_recordPointer)) {
        return;
    }
    if (!m_haveFirstEvent) {
        // The first event kept defines time 0: with it at 5000, one at 5120 gets 120 ms.
        m_haveFirstEvent = true;
        m_firstServerTime = event.serverTime;
    }
    journal::Event entry;
    entry.timeMs = event.serverTime - m_firstServerTime;  // wraps like the server's clock
    entry.type = event.type;
    entry.detail = event.detail;
    entry.x = event.x;
    entry.y = event.y;
    // With Control and F10 as the combination, a Control press waits here; a following C shows it
    // was ordinary typing and writes both in order, while F10 joins it in the queue. Motions line
    // up behind held keys so that the journal's order is kept.
    if (isStopCombinationKey(entry) || (entry.type == EventType::kMotion && !m_heldBack.empty())) {
        m_heldBack.push_back(entry);
        return;
    }
    writeHeldBack();
    write(entry);
}

std::uint8_t X11JournalRecorder::virtualKeyOf(std::uint8_t keycode) const {
    const std::size_t index = keycode - m_header.minKeycode;
    if (keycode < m_header.minKeycode || index >= m_header.keysyms.size()) {
        return 0;
    }
    const KeySym keysym = m_header.keysyms[index];
    // Letters and digits (a stop button's mnemonic) have the keysyms of their characters.
    if (const std::uint8_t key = virtualKeyOfKeysym(keysym); key != 0 || keysym > XK_z) {
        return key;
    }
    return alphanumericVirtualKey(static_cast<char32_t>(keysym));
}

bool X11JournalRecorder::isStopCombinationKey(const journal::Event& entry) const {
    if (isPointerEvent(entry.type)) {
        return false;
    }
    const std::uint8_t key = virtualKeyOf(entry.detail);
    return std::any_of(
        StopCombinations.begin(), StopCombinations.end(),
        [key](const StopKeys& stop) { return key == stop.virtualKey || isModifierOf(stop, key); });
}

// The last press of a stop combination's key while every modifier it needs was down; the
// combination begins with the presses of its modifiers just before it (pointer events between
// them aside).
std::optional<std::size_t> X11JournalRecorder::stopCombinationStart() const {
    std::multiset<std::uint8_t> down = m_keysDown;  // left and right keys count alike
    std::optional<std::size_t> start;
    for (std::size_t i = 0; i < m_heldBack.size(); ++i) {
        const journal::Event& entry = m_heldBack[i];
        if (isPointerEvent(entry.type)) {
            continue;
        }
        const std::uint8_t key = virtualKeyOf(entry.detail);
        if (entry.type == EventType::kKeyRelease) {
            if (const auto it = down.find(key); it != down.end()) {
                down.erase(it);
            }
            continue;
        }
        const auto stop = std::find_if(
            StopCombinations.begin(), StopCombinations.end(), [&](const StopKeys& combination) {
                return key == combination.virtualKey && modifiersDown(combination, down);
            });
        if (stop == StopCombinations.end()) {
            down.insert(key);
            continue;
        }
        std::size_t first = i;
        while (first > 0 && (isPointerEvent(m_heldBack[first - 1].type) ||
                             (m_heldBack[first - 1].type == EventType::kKeyPress &&
                              isModifierOf(*stop, virtualKeyOf(m_heldBack[first - 1].detail))))) {
            --first;
        }
        start = first;
    }
    return start;
}

void X11JournalRecorder::writeHeldBack() {
    for (const journal::Event& entry : m_heldBack) {
        write(entry);
    }
    m_heldBack.clear();
}

void X11JournalRecorder::write(const journal::Event& entry) {
    if (entry.type == EventType::kKeyPress) {
        m_keysDown.insert(virtualKeyOf(entry.detail));
    } else if (entry.type == EventType::kKeyRelease) {
        if (const auto it = m_keysDown.find(virtualKeyOf(entry.detail)); it != m_keysDown.end()) {
            m_keysDown.erase(it);
        }
    }
    m_writer->append(entry);
}

void X11JournalRecorder::watchForCancel(const InputEvent& event, bool injected) {
    if (!injected && event.type == EventType::kKeyPress && event.detail == m_escapeKeycode &&
        m_player != nullptr) {
        m_userCancelled = true;  // acted on after the monitor has returned
    }
}

void X11JournalRecorder::echo(const InputEvent& event) {
    // Only events the monitor can see are announced; otherwise the entry would stay unmatched and
    // could mark a real event of the user as injected.
    if (m_recordMonitor != nullptr && (m_recordPointer || !isPointerEvent(event.type))) {
        m_recordMonitor->expectEcho(event);
    }
    if (m_cancelMonitor != nullptr && event.type == EventType::kKeyPress &&
        event.detail == m_escapeKeycode) {
        m_cancelMonitor->expectEcho(event);
    }
}

void X11JournalRecorder::poll() {
    XSync(m_connection.display(), False);  // makes the server flush what it captured
    if (m_recordMonitor != nullptr) {
        m_recordMonitor->poll();
        if (!m_writer->flush()) {
            failRecording();
        }
    }
    if (m_cancelMonitor != nullptr) {
        m_cancelMonitor->poll();
    }
    if (std::exchange(m_userCancelled, false) && m_player != nullptr) {
        finishReplay(true);
    }
}

void X11JournalRecorder::updatePolling() {
    if (m_recordMonitor == nullptr && m_cancelMonitor == nullptr) {
        m_pollTimer->stop();
    } else if (!m_pollTimer->isActive()) {
        m_pollTimer->start(kPollIntervalMs);
    }
}

void X11JournalRecorder::replayTick() {
    if (m_player == nullptr) {
        beginReplay();
        return;
    }
    if (m_hiSpeed) {
        if (m_player->playBatch(kHiSpeedBatch)) {
            // Going back to the event loop between batches lets poll() notice Escape.
            m_replayTimer->start(0);
        } else {
            finishReplay(false);
        }
        return;
    }
    // Every event is due at its offset from the replay's start, so no delay adds up.
    const auto untilNext = m_player->playDue(std::chrono::steady_clock::now() - m_replayStart);
    if (!untilNext) {
        finishReplay(false);
        return;
    }
    // With 3.7 ms left the timer gets 3; a tick at that point finds nothing due, sees about 0.7 ms
    // left and restarts with 0.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*untilNext).count();
    m_replayTimer->start(static_cast<int>(ms));  // rounded down: early ticks wait again
}

void X11JournalRecorder::beginReplay() {
    if (m_queue.empty()) {
        return;
    }
    const Request request = m_queue.front();
    m_queue.pop_front();
    std::string readError;
    auto reader = journal::JournalReader::open(request.path, &readError);
    if (!reader) {
        m_host.reportError(readError);
        finishReplay(false);
        return;
    }
    if (AllowCancel && m_cancelMonitor == nullptr) {
        m_escapeKeycode = XKeysymToKeycode(m_connection.display(), XK_Escape);
        std::string error;
        m_cancelMonitor = X11InputMonitor::start(
            m_connection, false,
            [this](const InputEvent& event, bool injected) { watchForCancel(event, injected); },
            &error);
        updatePolling();
    }
    m_player = std::make_unique<X11JournalPlayer>(m_connection, std::move(reader),
                                                  [this](const InputEvent& event) { echo(event); });
    m_hiSpeed = request.hiSpeed;
    m_replayStart = std::chrono::steady_clock::now();
    replayTick();
}

void X11JournalRecorder::finishReplay(bool userCancel) {
    m_player.reset();  // releases whatever the replay still holds
    m_replayTimer->stop();
    std::deque<Request> cancelled;
    if (userCancel) {
        // With A playing and B and C queued, a cancel empties the queue and gives three
        // OnFinished(true) calls. Keeping the requests in a local leaves m_queue free for what a
        // handler adds.
        cancelled.swap(m_queue);
    }
    if (m_queue.empty()) {
        m_cancelMonitor.reset();
        updatePolling();
    } else {
        m_replayTimer->start(0);
    }
    // The handlers may start the next replay: every state change is done by now.
    if (OnFinished) {
        OnFinished(userCancel);
        for (std::size_t i = 0; i < cancelled.size(); ++i) {
            OnFinished(true);
        }
    }
}

}  // namespace keyloom::x11
