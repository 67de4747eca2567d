/*
 * Scans the catalogue's slots on a timer, looks for a window matching each trigger title and
 * passes the slot number to the dispatcher when a visible window is newly recorded. Two lists hold
 * back repeats: m_seen in this copy's memory and FoundHandle in the shared catalogue, which record
 * checks and writes in one edit. forget takes a destroyed window out of both.
 */
#include "core/triggers/window_trigger.h"

#include <exception>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/slots.h"
#include "core/playback/window_search.h"
#include "core/triggers/found_handles.h"

namespace keyloom {

using namespace catalogue_keys;

// The requested interval is kept even when it is 0 or less, so intervalMs() reports what was asked
// while the timer is stopped.
void WindowTrigger::ScanTimer::start(int intervalMs) {
    m_intervalMs = intervalMs;
    if (intervalMs > 0) {
        m_timer->start(intervalMs);
    } else {
        m_timer->stop();
    }
}

WindowTrigger::WindowTrigger(Catalogue& catalogue, Dispatcher& dispatcher, Host& host,
                             platform::WindowSystem& windows)
    : m_catalogue(catalogue),
      m_dispatcher(dispatcher),
      m_host(host),
      m_windows(windows),
      m_timer1(host.createTimer([this] { Timer1Timer(); })) {
    m_windows.onWindowDestroyed = [this](platform::WindowId window) {
        try {
            forget(window);
        } catch (const std::exception& error) {
            m_host.reportError(error.what());
        }
    };
}

WindowTrigger::~WindowTrigger() {
    // The callback captures `this`, so it must not remain set once this object is gone.
    m_windows.onWindowDestroyed = nullptr;
}

void WindowTrigger::Timer1Timer() {
    try {
        scan();
    } catch (const std::exception& error) {
        m_host.reportError(error.what());
    }
}

void WindowTrigger::scan() {
    const int entries = m_catalogue.slotCount();
    for (int n = 1; n <= entries; ++n) {
        const std::string section = macroSection(n);
        const std::string trigger = m_catalogue.readString(section, kTrigger);
        if (trigger.empty()) {
            continue;
        }
        WindowSearch search{trigger};
        searchTopLevelWindows(m_windows, search);
        // The events served here can include a window's destruction, which runs forget;
        // FoundHandle and m_seen are therefore read afterwards.
        m_host.processPendingEvents();
        if (!search.found) {
            continue;
        }
        const platform::WindowId window = search.foundWindow;
        const std::string found = m_catalogue.readString(section, kFoundHandle);
        // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" give different
        // keys.
        const std::string macro = m_catalogue.readString(section, kName) + '\n' + trigger;
        SeenWindows& seen = m_seen[n];
        if (seen.macro != macro) {
            seen = SeenWindows{macro, {}};
        }
        // Handles read once stay in memory, so they still count after the length limit has pushed
        // them out of the catalogue's list.
        for (const auto handle : parseFoundHandles(found)) {
            seen.handles.insert(handle);
        }
        if (seen.handles.contains(foundHandleOf(window))) {
            continue;
        }
        if (!m_windows.isWindowVisible(window)) {
            continue;  // not recorded: it runs once it is shown
        }
        // Both lists are updated before the macro runs, so one that fails is not run again for
        // this window at the next scan. If record throws, memory stays unchanged and a later scan
        // tries again.
        const bool recordedHere = record(section, window);
        seen.handles.insert(foundHandleOf(window));
        if (recordedHere) {
            m_dispatcher.ProcessHotKey(n);
        }
    }
}

bool WindowTrigger::record(const std::string& section, platform::WindowId window) {
    bool recorded = false;
    m_catalogue.edit([&](ProfileDocument& doc) {
        // Read again inside the edit, because the list that scan read may have changed since.
        const std::string found = doc.readString(section, kFoundHandle);
        if (!foundHandlesContain(found, window)) {
            doc.writeString(section, kFoundHandle, appendFoundHandle(found, window));
            recorded = true;
        }
    });
    return recorded;
}

void WindowTrigger::forget(platform::WindowId window) {
    for (auto& [slot, seen] : m_seen) {
        seen.handles.erase(foundHandleOf(window));
    }
    // Most windows that close never ran a trigger: look before taking the lock to write.
    const auto listedIn = [window](const ProfileDocument& doc, int slot) {
        return foundHandlesContain(doc.readString(macroSection(slot), kFoundHandle), window);
    };
    const ProfileDocument& current = m_catalogue.current();
    const int entries = slotCount(current);
    bool listed = false;
    for (int n = 1; n <= entries && !listed; ++n) {
        listed = listedIn(current, n);
    }
    if (!listed) {
        return;
    }
    // The first look was made outside the edit, so the slot count and each list are read afresh
    // here.
    m_catalogue.edit([&](ProfileDocument& doc) {
        const int slots = slotCount(doc);
        for (int n = 1; n <= slots; ++n) {
            if (listedIn(doc, n)) {
                const std::string section = macroSection(n);
                doc.writeString(section, kFoundHandle,
                                removeFoundHandle(doc.readString(section, kFoundHandle), window));
            }
        }
    });
}

void WindowTrigger::slotDeleted(int slot) {
    // The deleted slot's entry must go first. When slot 2 of 3 is deleted, slot 3 becomes 2, and
    // emplace would drop it if the old 2 were still there.
    m_seen.erase(slot);
    std::map<int, SeenWindows> moved;
    for (auto& [n, seen] : m_seen) {
        moved.emplace(n > slot ? n - 1 : n, std::move(seen));
    }
    m_seen = std::move(moved);
}

}  // namespace keyloom
