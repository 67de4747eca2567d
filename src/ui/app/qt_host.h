#pragma once
// The core's host on the Qt event loop.

#include <functional>

#include "core/host.h"

namespace keyloom::ui {

class QtHost final : public Host {
public:
    // `drainDesktopEvents` handles what the desktop connection has already queued, and says
    // whether there was anything; it runs before every pump, since a quiet socket does not mean
    // an empty queue.
    QtHost(std::function<bool()> drainDesktopEvents,
           std::function<std::string(const std::string&)> inputBox);

    void processPendingEvents() override;
    void waitAndProcessEvents() override;
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    void sleepMs(int ms) override;
    std::string showInputBox(const std::string& prompt) override;
    void closeInputBox() override;
    void reportError(const std::string& message) override;
    std::chrono::system_clock::time_point now() const override;
    const LocaleFormats& localeFormats() const override { return m_formats; }

private:
    std::function<bool()> m_drain;
    std::function<std::string(const std::string&)> m_inputBox;
    LocaleFormats m_formats;
};

}  // namespace keyloom::ui
