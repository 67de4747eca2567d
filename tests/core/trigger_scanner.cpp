// A separate copy of the program for the two-process trigger tests: takes the running copies'
// lock (emptying the seen-window lists when it is alone), then scans until the stop file
// appears. Its windows come from a file the test rewrites ("<id> <title>" per line, top
// first); each launch it runs is appended to the log as "<command>".
//
// Usage: trigger_scanner CATALOGUE WINDOWS LOG STOPFILE

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/startup.h"
#include "core/catalogue/catalogue.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "core/triggers/instance_lock.h"
#include "core/triggers/window_trigger.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_hotkeys.h"
#include "platform/sim/sim_journal.h"
#include "platform/sim/sim_keyboard.h"

namespace {

// The windows the test wrote, all visible, read afresh for every search.
class FileWindows final : public keyloom::platform::WindowSystem {
public:
    explicit FileWindows(std::string path) : m_path(std::move(path)) {}

    std::vector<keyloom::platform::WindowId> topLevelWindows() const override {
        m_titles.clear();
        std::vector<keyloom::platform::WindowId> ids;
        std::ifstream in(m_path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            keyloom::platform::WindowId id = 0;
            std::string title;
            if (fields >> id >> title) {
                ids.push_back(id);
                m_titles.emplace_back(id, title);
            }
        }
        return ids;
    }
    std::string windowTitle(keyloom::platform::WindowId window) const override {
        for (const auto& [id, title] : m_titles) {
            if (id == window) {
                return title;
            }
        }
        return {};
    }
    bool isWindowVisible(keyloom::platform::WindowId) const override { return true; }
    keyloom::platform::WindowId foregroundWindow() const override { return 0; }
    void setForegroundWindow(keyloom::platform::WindowId) override {}

private:
    std::string m_path;
    mutable std::vector<std::pair<keyloom::platform::WindowId, std::string>> m_titles;
};

// Appends every launch to the log in one write, so two processes' lines never mix.
class LoggingShell final : public keyloom::platform::Shell {
public:
    explicit LoggingShell(std::string path) : m_path(std::move(path)) {}
    std::string open(const std::string& command, const std::string&, const std::string&) override {
        std::ofstream(m_path, std::ios::app) << command + "\n" << std::flush;
        return {};
    }

private:
    std::string m_path;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    using namespace keyloom;
    Catalogue catalogue(argv[1]);
    bool alone = false;
    const InstanceLock running(catalogue.path() + ".running", [&] {
        alone = true;
        resetFoundHandles(catalogue);
    });
    std::ofstream(argv[3], std::ios::app) << (alone ? "alone\n" : "joined\n") << std::flush;

    sim::SimHost host;
    FileWindows windows(argv[2]);
    LoggingShell shell(argv[3]);
    sim::SimJournal journal(host);
    sim::SimHotkeys hotkeys(host);
    sim::SimKeyboard keys;
    platform::Desktop desktop{keys, keys, hotkeys, windows, shell, journal};
    ProgramState state;
    Dispatcher dispatcher(catalogue, std::filesystem::path(argv[1]).parent_path().string() + "/",
                          host, desktop, state);
    WindowTrigger trigger(catalogue, dispatcher, host, windows);
    // Ends by itself should the test that started it be gone without stopping it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!std::filesystem::exists(argv[4])) {
        if (std::chrono::steady_clock::now() > giveUp) {
            std::fprintf(stderr, "trigger_scanner: no stop file %s within 2 minutes\n", argv[4]);
            return 2;
        }
        trigger.scanWindows();
    }
    return host.errors.empty() ? 0 : 1;
}
