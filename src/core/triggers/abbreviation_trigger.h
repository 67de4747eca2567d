#pragma once
// Runs a macro when the user types its abbreviation in any window: the typed abbreviation is
// erased (a BackSpace for each character) and the macro runs as its hotkey would run it. What
// was typed is forgotten when the caret moves elsewhere and after a pause in the typing.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "core/triggers/abbreviation_matcher.h"
#include "platform/platform.h"

namespace keyloom {

class AbbreviationTrigger final {
public:
    // A pause this long forgets what was typed.
    static constexpr int kForgetAfterMs = 5000;

    AbbreviationTrigger(platform::TypingWatch& watch, const Catalogue& catalogue,
                        Dispatcher& dispatcher, Host& host, platform::Desktop& desktop,
                        ProgramState& state);
    ~AbbreviationTrigger();
    AbbreviationTrigger(const AbbreviationTrigger&) = delete;
    AbbreviationTrigger& operator=(const AbbreviationTrigger&) = delete;

    // Whether typing counts for nothing now: a recording runs, or a window of the program has
    // the focus (its fields would expand their own text).
    std::function<bool()> paused;

    // Reads every slot's abbreviation. The desktop is watched only while a macro has one.
    void reload();
    bool watching() const { return m_watching; }

private:
    void typed(char32_t character);
    void forget();
    void run(const AbbreviationMatcher::Completed& completed);
    std::ptrdiff_t waitUntilKeysAreUp();
    void erase(std::size_t characters);

    platform::TypingWatch& m_watch;
    const Catalogue& m_catalogue;
    Dispatcher& m_dispatcher;
    Host& m_host;
    platform::Desktop& m_desktop;
    ProgramState& m_state;
    AbbreviationMatcher m_matcher;
    std::unique_ptr<Timer> m_pause;
    bool m_watching = false;
    // What the user's keys type while the wait for them to come up lasts: characters less
    // BackSpaces. Empty at other times.
    std::optional<std::ptrdiff_t> m_heldTyping;
};

}  // namespace keyloom
