#include "core/triggers/window_trigger.h"

#include <exception>

#include "core/catalogue/catalogue_keys.h"
#include "core/playback/window_search.h"
#include "core/triggers/found_handles.h"

namespace keyloom {

using namespace catalogue_keys;

WindowTrigger::WindowTrigger(Catalogue& catalogue, Dispatcher& dispatcher, Host& host,
                             const platform::WindowSystem& windows)
    : m_catalogue(catalogue),
      m_dispatcher(dispatcher),
      m_host(host),
      m_windows(windows),
      m_timer1(host.createTimer([this] { Timer1Timer(); })) {}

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
        m_host.processPendingEvents();
        if (!search.found) {
            continue;
        }
        const platform::WindowId window = search.foundWindow;
        const std::string found = m_catalogue.readString(section, kFoundHandle);
        const std::string identity = m_catalogue.readString(section, kName) + '\n' + trigger;
        auto& seen = m_seen[identity];
        for (const auto handle : parseFoundHandles(found)) {
            seen.insert(handle);
        }
        if (seen.contains(foundHandleOf(window))) {
            continue;
        }
        if (!m_windows.isWindowVisible(window)) {
            continue;  // not recorded: it runs once it is shown
        }
        const bool recordedHere = record(section, window);
        seen.insert(foundHandleOf(window));
        if (recordedHere) {
            m_dispatcher.ProcessHotKey(n);
        }
    }
}

bool WindowTrigger::record(const std::string& section, platform::WindowId window) {
    bool recorded = false;
    m_catalogue.edit([&](ProfileDocument& doc) {
        const std::string found = doc.readString(section, kFoundHandle);
        if (!foundHandlesContain(found, window)) {
            doc.writeString(section, kFoundHandle, appendFoundHandle(found, window));
            recorded = true;
        }
    });
    return recorded;
}

}  // namespace keyloom
