#pragma once
// The script interpreter: plays an advanced macro script, typing plain characters and key
// commands through the keystroke sender and carrying out pauses, repetitions, dates and times,
// the input box, runs of other macros, window waits, focus and launches itself. Every error
// (the sender's, a count conversion, a refused run) ends the whole run: it propagates to the
// caller, which reports it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "core/playback/script_reader.h"
#include "core/playback/send_key.h"
#include "platform/platform.h"

namespace keyloom {

class ScriptInterpreter final : public ScriptPlayer {
public:
    // `windowTriggerTimer` is the window-trigger scan timer, stopped during pauses; null
    // when there is no such scan.
    ScriptInterpreter(Host& host, TSendKey& sender, Catalogue& catalogue, Dispatcher& dispatcher,
                      ProgramState& state, platform::Desktop& desktop, Timer* windowTriggerTimer);

    // Plays a whole script: trims it, then plays it element by element. At the end of an
    // outermost run (also one ended by an error) the injector hears that typing is over.
    void SendKeys(const std::u32string& script) override;

private:
    void play(std::u32string_view script);
    void PlayScriptCommand(const script::ReadElement& read);
    void SendModifiedKey(const script::ModifierCommand& command);
    void ScriptPause(std::int32_t count, script::TimeUnit unit);
    void RepMac(std::int32_t count, const std::u32string& body);
    void WaitForWindow(const std::u32string& title, bool inSeconds, std::int32_t count);
    // Sleeps without serving events, looking every few milliseconds whether the user's Esc has
    // stopped the macro.
    void sleepUnlessStopped(int ms);
    void typeDateTime(script::DateTimeKind kind);
    void inputBox(const std::u32string& prompt);
    void writeValue();
    void runMacros(const std::u32string& name);
    void focusWindow(const std::u32string& title);
    // Gives the window the foreground and waits (a second at most, serving events) until the
    // window system reports it there.
    void activate(platform::WindowId window);
    // Serves events, a few milliseconds apart, until `done` holds or `limit` has passed.
    void waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Sends with TokensOnly set, and clears it again also when Send throws.
    void sendTokens(std::u32string_view keys);

    Host& m_host;
    TSendKey& m_sender;
    Catalogue& m_catalogue;
    Dispatcher& m_dispatcher;
    ProgramState& m_state;
    platform::Desktop& m_desktop;
    Timer* m_windowTriggerTimer;
    const LocaleFormats m_formats;  // read once, at start

    int m_runDepth = 0;  // nested SendKeys calls
    int m_pausesInProgress = 0;
};

}  // namespace keyloom
