#include "core/playback/interpreter.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/catalogue/macro.h"
#include "core/catalogue/macro_names.h"
#include "core/catalogue/settings.h"
#include "core/error.h"
#include "core/playback/date_time_format.h"
#include "core/playback/window_search.h"
#include "core/scope_exit.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {
namespace {

using namespace script;

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

constexpr int kSecondMs = 1000;
constexpr int kMinuteMs = 60'000;
constexpr std::size_t kMaxKeyString = 255;
// How long typing waits for the window manager to move the focus to a window it activated.
constexpr std::chrono::milliseconds kFocusWait{1000};
// How long typing waits for the keys that closed the input box to come up; a key held longer
// is taken as stuck.
constexpr std::chrono::milliseconds kKeysUpWait{5000};
constexpr int kPollMs = 5;

}  // namespace

ScriptInterpreter::ScriptInterpreter(Host& host, TSendKey& sender, Catalogue& catalogue,
                                     Dispatcher& dispatcher, ProgramState& state,
                                     platform::Desktop& desktop, Timer* windowTriggerTimer)
    : m_host(host),
      m_sender(sender),
      m_catalogue(catalogue),
      m_dispatcher(dispatcher),
      m_state(state),
      m_desktop(desktop),
      m_windowTriggerTimer(windowTriggerTimer),
      m_formats(host.localeFormats()) {}

void ScriptInterpreter::SendKeys(const std::u32string& script) {
    ++m_runDepth;
    const ScopeExit endRun([this] {
        if (--m_runDepth == 0) {
            m_desktop.injector.typingFinished();
        }
    });
    play(text::trimControl(script));
}

void ScriptInterpreter::play(std::u32string_view script) {
    ScriptReader reader(script, [this] {
        return text::toUtf32(readSetting(m_catalogue, settings::kWaitForSeparator));
    });
    while (!reader.atEnd()) {
        const ReadElement read = reader.next();
        if (const auto* plain = std::get_if<PlainCharacter>(&read.element)) {
            const char32_t c = plain->character;
            if (c == U'@' || c == U'~' || c == U'^') {
                sendTokens(std::u32string_view(&c, 1));  // typed, not taken as prefixes
            } else {
                m_sender.Send(std::u32string_view(&c, 1));
            }
        } else {
            PlayScriptCommand(read);
        }
        m_dispatcher.macroStop().throwIfStopped();
    }
}

void ScriptInterpreter::PlayScriptCommand(const ReadElement& read) {
    std::visit(
        Overloaded{
            [](const PlainCharacter&) {},
            [this](const ModifierCommand& command) { SendModifiedKey(command); },
            [this](const KeyCommand& command) {
                m_sender.Send(keyCommands()[command.key].senderKeys);
            },
            [this](const PauseCommand& command) {
                ScriptPause(toCount(command.count), command.unit);
            },
            [this](const RepeatCommand& command) { RepMac(toCount(command.count), command.body); },
            [this](const DateTimeCommand& command) { typeDateTime(command.kind); },
            [this](const InputCommand& command) { inputBox(command.prompt); },
            [this](const WriteValueCommand&) { writeValue(); },
            [this](const RunCommand& command) { runMacros(command.name); },
            [this](const LookForCommand& command) {
                for (const auto& wait : command.waits) {
                    WaitForWindow(command.title, wait.unit == TimeUnit::kSeconds,
                                  toCount(wait.count));
                }
            },
            [this](const FocusCommand& command) { focusWindow(command.title); },
            [this](const ExecuteCommand& command) {
                // A program that cannot be started is reported; the script goes on.
                if (const std::string failure = m_desktop.shell.open(
                        text::toUtf8(command.command), text::toUtf8(command.parameters),
                        text::toUtf8(command.folder));
                    !failure.empty()) {
                    m_host.reportError(failure);
                }
            },
            [](const UnrecognisedCommand&) {},  // its "<<" is dropped, the rest is typed
        },
        read.element);
}

void ScriptInterpreter::SendModifiedKey(const ModifierCommand& command) {
    std::u32string keys(modifierInfo(command.modifier).prefix);
    switch (command.target) {
        case ModifierCommand::Target::kCharacter:
            keys += command.character;
            break;
        case ModifierCommand::Target::kKey:
            keys += keyCommands()[command.key].senderKeys;
            break;
        case ModifierCommand::Target::kNothing:
            break;  // the prefix alone leaves the modifier pending in the sender
        case ModifierCommand::Target::kDropped:
            return;
    }
    m_sender.Send(keys);
}

void ScriptInterpreter::ScriptPause(std::int32_t count, TimeUnit unit) {
    int ticks = 0;
    const auto tmr1 = m_host.createTimer([&ticks] { ++ticks; });
    tmr1->start(unit == TimeUnit::kSeconds ? kSecondMs : kMinuteMs);
    // No window-trigger scan during a pause; the scan resumes when the last pause ends.
    ++m_pausesInProgress;
    if (m_windowTriggerTimer != nullptr) {
        m_windowTriggerTimer->stop();
    }
    const ScopeExit endPause([this] {
        if (--m_pausesInProgress == 0 && m_windowTriggerTimer != nullptr) {
            m_windowTriggerTimer->start(m_windowTriggerTimer->intervalMs());
        }
    });
    m_host.processPendingEvents();
    MacroStop& stop = m_dispatcher.macroStop();
    stop.check();
    while (ticks < count && !stop.stopped()) {
        m_host.waitAndProcessEvents();
    }
}

void ScriptInterpreter::RepMac(std::int32_t count, const std::u32string& body) {
    if (text::trimControl(body).empty()) {
        return;  // nothing to play, however often
    }
    for (std::int32_t i = 0; i < count; ++i) {
        SendKeys(body);
        // A body that types nothing still lets the program serve its events.
        m_host.processPendingEvents();
    }
}

void ScriptInterpreter::WaitForWindow(const std::u32string& title, bool inSeconds,
                                      std::int32_t count) {
    WindowSearch search{text::toUtf8(title)};
    for (std::int64_t checks = inSeconds ? count : std::int64_t{count} * 60; checks > 0; --checks) {
        searchTopLevelWindows(m_desktop.windows, search);
        m_host.processPendingEvents();
        if (search.found) {
            return;
        }
        sleepUnlessStopped(kSecondMs);
    }
}

void ScriptInterpreter::sleepUnlessStopped(int ms) {
    MacroStop& stop = m_dispatcher.macroStop();
    for (int slept = 0; slept < ms; slept += kPollMs) {
        m_host.sleepMs(std::min(kPollMs, ms - slept));
        stop.throwIfStopped();
    }
}

void ScriptInterpreter::typeDateTime(DateTimeKind kind) {
    const std::string* pattern = &m_formats.shortDate;
    Seconds seconds = Seconds::kShown;
    switch (kind) {
        case DateTimeKind::kShortDate:
            break;
        case DateTimeKind::kLongDate:
            pattern = &m_formats.longDate;
            break;
        case DateTimeKind::kShortTime:
            pattern = &m_formats.shortTime;
            seconds = Seconds::kLeftOut;  // some locales' short pattern shows them
            break;
        case DateTimeKind::kLongTime:
            pattern = &m_formats.longTime;
            break;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(m_host.now());
    const std::tm local = *std::localtime(&now);
    // A key string: sender notation in a regional format keeps its meaning.
    m_sender.Send(text::toUtf32(formatDateTime(*pattern, local, m_formats, seconds)));
}

void ScriptInterpreter::inputBox(const std::u32string& prompt) {
    const platform::WindowId previous = m_desktop.windows.foregroundWindow();
    m_dispatcher.macroStop().check();
    m_state.InputValue = m_host.showInputBox(text::toUtf8(prompt));
    if (previous != 0) {
        activate(previous);
    }
    m_dispatcher.macroStop().throwIfStopped();
    // Keys typed while the key that closed the box is still down would merge with it.
    waitUntil([this] { return !m_desktop.injector.anyKeyDown(); }, kKeysUpWait);
}

void ScriptInterpreter::waitUntil(const std::function<bool()>& done,
                                  std::chrono::milliseconds limit) {
    const auto deadline = m_host.now() + limit;
    const MacroStop& stop = m_dispatcher.macroStop();
    while (!done() && !stop.stopped() && m_host.now() < deadline) {
        m_host.processPendingEvents();
        m_host.sleepMs(kPollMs);
    }
}

void ScriptInterpreter::activate(platform::WindowId window) {
    platform::WindowSystem& windows = m_desktop.windows;
    windows.setForegroundWindow(window);
    // The window manager moves the focus a moment later: what is typed before goes elsewhere.
    waitUntil([&] { return windows.foregroundWindow() == window; }, kFocusWait);
}

void ScriptInterpreter::writeValue() {
    m_sender.setTokensOnly(true);
    const ScopeExit reset([this] { m_sender.setTokensOnly(false); });
    m_sender.Send(std::u32string_view(text::toUtf32(m_state.InputValue)).substr(0, kMaxKeyString));
    m_host.processPendingEvents();
}

void ScriptInterpreter::sendTokens(std::u32string_view keys) {
    m_sender.setTokensOnly(true);
    const ScopeExit reset([this] { m_sender.setTokensOnly(false); });
    m_sender.Send(keys);
}

void ScriptInterpreter::runMacros(const std::u32string& name) {
    const std::string wanted = text::toUtf8(name);
    for (auto slot = nextSlotNamed(m_catalogue, wanted, 1); slot;
         slot = nextSlotNamed(m_catalogue, wanted, *slot + 1)) {
        // Macros running one another in a circle would nest until the stack runs out.
        if (m_dispatcher.isPlaying(*slot)) {
            throw Error(UserText::tr("Macro \"%1\" is already running",
                                     {macroName(*m_catalogue.current(), *slot)}));
        }
        m_dispatcher.ProcessHotKey(*slot);
    }
}

void ScriptInterpreter::focusWindow(const std::u32string& title) {
    // The whole title, letter case ignored, blanks kept; the first in stacking order wins.
    const std::string wanted = text::toUtf8(title);
    platform::WindowSystem& windows = m_desktop.windows;
    for (const auto window : windows.topLevelWindows()) {
        if (text::equalsIgnoringAsciiCase(windows.windowTitle(window), wanted)) {
            activate(window);
            return;
        }
    }
}

}  // namespace keyloom
