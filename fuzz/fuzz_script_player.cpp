// Fuzzes the interpreter and the keystroke sender on the simulated desktop. The input is a
// script, then NUL-separated answers for the input box. Pauses and waits are instant (every
// pump advances the clock by a minute) and <<RUN: finds no macro. Every input must play or end
// with one of the defined errors, leave no key down, leave TokensOnly false and the window
// trigger timer running; a budget of pumps ends scripts that would run for very long (a huge
// repetition or pause), as a user would by waiting.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/error.h"
#include "core/playback/interpreter.h"
#include "core/text/text.h"
#include "platform/sim/sim_desktop.h"

namespace {

using namespace keyloom;

struct BudgetExhausted {};

// The simulated host with a limit on the number of pumps of one run.
class BudgetHost final : public Host {
public:
    explicit BudgetHost(int budget) : m_budget(budget) { m_sim.setStepMs(60'000); }

    void processPendingEvents() override {
        if (++m_pumps > m_budget) {
            throw BudgetExhausted{};
        }
        m_sim.processPendingEvents();
    }
    void waitAndProcessEvents() override { processPendingEvents(); }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override {
        return m_sim.createTimer(std::move(onTick));
    }
    void sleepMs(int ms) override { m_sim.sleepMs(ms); }
    std::string showInputBox(const std::string& prompt) override {
        return m_sim.showInputBox(prompt);
    }
    void reportError(const std::string& message) override { m_sim.reportError(message); }
    std::chrono::system_clock::time_point now() const override { return m_sim.now(); }
    const LocaleFormats& localeFormats() const override { return m_sim.localeFormats(); }

    sim::SimHost& sim() { return m_sim; }

private:
    sim::SimHost m_sim;
    int m_budget;
    int m_pumps = 0;
};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t scriptEnd = std::min(input.find('\0'), input.size());

    BudgetHost host(2'000);
    for (std::size_t pos = scriptEnd; pos < input.size();) {
        const std::size_t next = std::min(input.find('\0', pos + 1), input.size());
        host.sim().inputAnswers.emplace_back(input.substr(pos + 1, next - pos - 1));
        pos = next;
    }
    sim::SimDesktop sim(host.sim());
    sim::SimKeyboard& keyboard = sim.keyboard;
    keyboard.mapCharacter(U'€', {'E', platform::shift_state::kCtrl | platform::shift_state::kAlt});
    sim.windows.open("Report");
    sim.windows.open("Editor");
    platform::Desktop& desktop = sim.desktop;
    Catalogue catalogue("/nonexistent/keyloom-fuzz/macros.ini");
    ProgramState state;
    Dispatcher dispatcher(catalogue, "/nonexistent/keyloom-fuzz", host, desktop, state);
    const auto timer1 = host.createTimer([] {});
    timer1->start(1000);
    TSendKey::resetProcessState();
    TSendKey sender(keyboard, keyboard, host);
    ScriptInterpreter interpreter(host, sender, catalogue, dispatcher, state, desktop,
                                  timer1.get());
    dispatcher.setScriptPlayer(interpreter);

    try {
        interpreter.SendKeys(text::toUtf32(input.substr(0, scriptEnd)));
    } catch (const Error&) {
    } catch (const BudgetExhausted&) {
    }
    check(keyboard.keysLeftDown().empty());
    check(!sender.TokensOnly());
    check(timer1->isActive() && timer1->intervalMs() == 1000);
    check(keyboard.typingRuns == 1);
    return 0;
}
