#include "core/triggers/abbreviation_trigger.h"

#include <algorithm>

#include "core/catalogue/macro.h"
#include "core/catalogue/slots.h"
#include "core/playback/send_key.h"
#include "core/scope_exit.h"
#include "core/text/text.h"
#include "core/triggers/release_watch.h"

namespace keyloom {

AbbreviationTrigger::AbbreviationTrigger(platform::TypingWatch& watch, const Catalogue& catalogue,
                                         Dispatcher& dispatcher, Host& host,
                                         platform::Desktop& desktop, ProgramState& state)
    : m_watch(watch),
      m_catalogue(catalogue),
      m_dispatcher(dispatcher),
      m_host(host),
      m_desktop(desktop),
      m_state(state),
      m_pause(host.createTimer([this] { forget(); })) {
    m_watch.onCharacter = [this](char32_t character) { typed(character); };
    m_watch.onCaretMoved = [this] { forget(); };
}

AbbreviationTrigger::~AbbreviationTrigger() {
    if (m_watching) {
        m_watch.stop();
    }
    m_watch.onCharacter = nullptr;
    m_watch.onCaretMoved = nullptr;
}

void AbbreviationTrigger::reload() {
    std::vector<AbbreviationMatcher::Abbreviation> abbreviations;
    const auto doc = m_catalogue.current();
    const int entries = slotCount(*doc);
    for (int slot = 1; slot <= entries; ++slot) {
        const std::string stored = macroAbbreviation(*doc, slot);
        if (!stored.empty()) {
            abbreviations.push_back({text::toUtf32(stored), slot});
        }
    }
    m_matcher.setAbbreviations(abbreviations);
    const bool wanted = !m_matcher.empty();
    if (wanted && !m_watching) {
        m_watching = m_watch.start();
    } else if (!wanted && m_watching) {
        m_watch.stop();
        m_watching = false;
    }
}

void AbbreviationTrigger::forget() {
    m_matcher.reset();
    m_pause->stop();
}

void AbbreviationTrigger::typed(char32_t character) {
    if (m_heldTyping) {
        *m_heldTyping += character == platform::TypingWatch::kBackSpace ? -1 : 1;
        return;
    }
    // While a macro runs from here or a replay plays, the keys are theirs; a paused trigger
    // starts afresh.
    if (m_state.HotKeyBusy || !m_state.PlaybackDone || (paused && paused())) {
        forget();
        return;
    }
    if (character == platform::TypingWatch::kBackSpace) {
        m_matcher.takeBack();
        m_pause->start(kForgetAfterMs);
        return;
    }
    const auto completed = m_matcher.type(character);
    if (!completed) {
        m_pause->start(kForgetAfterMs);
        return;
    }
    forget();
    run(*completed);
}

// As a hotkey press runs its macro: not while hotkeys are suspended, and once the keys the user
// typed the abbreviation with are up (its last key, and Shift or AltGr with it), so that the
// macro does not type into them: a key the macro presses while the user's is still down would
// type nothing.
void AbbreviationTrigger::run(const AbbreviationMatcher::Completed& completed) {
    if (m_state.HotKeysSuspended) {
        return;
    }
    m_state.HotKeyBusy = true;
    const ScopeExit notBusy([this] { m_state.HotKeyBusy = false; });
    // What the window shows of the abbreviation and of what its held keys typed after it.
    const auto shown = static_cast<std::ptrdiff_t>(completed.characters) + waitUntilKeysAreUp();
    erase(static_cast<std::size_t>(std::max<std::ptrdiff_t>(shown, 0)));
    m_dispatcher.ProcessHotKey(completed.slot);
}

// The keys are looked at again each time the desktop tells of a release; the wait sleeps in
// the event loop meanwhile. The watch ends before the erasing, so that the keys typed from here
// on wake nothing. Returns how many characters the keyboard typed into the window meanwhile
// (the held key's auto-repeat, other keys; less a BackSpace's): they are erased with the
// abbreviation, and start no other.
std::ptrdiff_t AbbreviationTrigger::waitUntilKeysAreUp() {
    m_heldTyping = 0;
    const ScopeExit notCounting([this] { m_heldTyping.reset(); });
    {
        ReleaseWatch watch(m_desktop.hotkeys);
        m_host.processPendingEvents();
        while (m_desktop.injector.anyKeyDown()) {
            watch.waitForRelease(m_host);
        }
    }
    m_watch.receiveTypingSoFar();
    return *m_heldTyping;
}

void AbbreviationTrigger::erase(std::size_t characters) {
    for (std::size_t i = 0; i < characters; ++i) {
        for (const bool release : {false, true}) {
            m_desktop.injector.injectKey(
                makeKeyEvent(m_desktop.keyboard, platform::vk::kBack, release, 0));
        }
    }
    m_desktop.injector.typingFinished();
}

}  // namespace keyloom
