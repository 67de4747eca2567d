/*
 * Runs a slot's macro once for each visible window whose title matches the slot's trigger. The
 * timer drives a scan, which takes matches from the index and checks each against the handles
 * already seen; a new window is recorded in the catalogue and in memory before the dispatcher runs
 * the slot. The window system's destruction callback goes the other way and removes the handle
 * from both.
 */
#include "core/triggers/window_trigger.h"

#include <algorithm>
#include <exception>

#include "core/catalogue/macro.h"
#include "core/catalogue/slots.h"
#include "core/triggers/found_handles.h"

namespace keyloom {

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
      m_scanTimer(host.createTimer([this] { scanWindows(); })) {
    m_windows.onWindowDestroyed = [this](platform::WindowId window) {
        try {
            forget(window);
        } catch (const std::exception& error) {
            m_host.reportError(error.what());
        }
    };
}

WindowTrigger::~WindowTrigger() {
    // The callback captures this object, so the window system must not keep it once the trigger is
    // gone.
    m_windows.onWindowDestroyed = nullptr;
}

void WindowTrigger::scanWindows() {
    try {
        scan();
    } catch (const std::exception& error) {
        m_host.reportError(error.what());
    }
}

// A macro that runs may open and close windows and change the catalogue: the slots after it
// are matched afresh.
void WindowTrigger::scan() {
    // With matches in slots 2, 5 and 7, where 2 has already run, slot 5 runs and the rest of the
    // list is dropped; the next pass asks only for slots above 5. A pass that runs nothing ends
    // the scan.
    int after = 0;
    for (bool ran = true; ran;) {
        ran = false;
        for (const auto& match : m_index.matches(m_catalogue, m_windows, after)) {
            after = match.slot;
            if (runOnce(match.slot, match.window)) {
                ran = true;
                break;
            }
        }
    }
}

bool WindowTrigger::runOnce(int n, platform::WindowId window) {
    const auto doc = m_catalogue.current();  // one look at the file for the three
    const std::string found = foundHandles(*doc, n);
    const std::string macro = macroName(*doc, n) + '\n' + macroTrigger(*doc, n);
    SeenWindows& seen = m_seen[n];
    if (seen.macro != macro) {
        seen = SeenWindows{macro, {}};
    }
    for (const auto handle : parseFoundHandles(found)) {
        seen.handles.insert(handle);
    }
    if (seen.handles.contains(foundHandleOf(window))) {
        return false;
    }
    if (!m_windows.isWindowVisible(window)) {
        return false;  // not recorded: it runs once it is shown
    }
    // Recorded before the run, so another copy scanning while the macro plays finds the handle
    // listed.
    const bool recordedHere = record(n, window);
    // Kept even when another copy recorded it first, so later scans stop at the check above
    // without an edit.
    seen.handles.insert(foundHandleOf(window));
    if (!recordedHere) {
        return false;
    }
    m_dispatcher.ProcessHotKey(n);
    m_host.processPendingEvents();
    return true;
}

bool WindowTrigger::record(int slot, platform::WindowId window) {
    bool recorded = false;
    m_catalogue.edit([&](ProfileDocument& doc) {
        // Read again inside the edit: the list runOnce looked at may be out of date by now.
        const std::string found = foundHandles(doc, slot);
        if (!foundHandlesContain(found, window)) {
            writeFoundHandles(doc, slot, appendFoundHandle(found, window));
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
        return foundHandlesContain(foundHandles(doc, slot), window);
    };
    const std::vector<int>& listing = m_index.slotsListingWindows(m_catalogue);
    const auto current = m_catalogue.current();
    if (std::none_of(listing.begin(), listing.end(),
                     [&](int n) { return listedIn(*current, n); })) {
        return;
    }
    // Goes through the slots again, since the catalogue may have changed between the look and the
    // edit.
    m_catalogue.edit([&](ProfileDocument& doc) {
        const int slots = slotCount(doc);
        for (int n = 1; n <= slots; ++n) {
            if (listedIn(doc, n)) {
                writeFoundHandles(doc, n, removeFoundHandle(foundHandles(doc, n), window));
            }
        }
    });
}

void WindowTrigger::slotDeleted(int slot) {
    // Erased first to free the key: after deleting slot 3, slot 4's list moves to 3, and emplace
    // would drop it if an entry were still there.
    m_seen.erase(slot);
    std::map<int, SeenWindows> moved;
    for (auto& [n, seen] : m_seen) {
        moved.emplace(n > slot ? n - 1 : n, std::move(seen));
    }
    m_seen = std::move(moved);
}

}  // namespace keyloom
