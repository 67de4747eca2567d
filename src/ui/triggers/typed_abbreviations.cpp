#include "ui/triggers/typed_abbreviations.h"

#include <QApplication>

#include "ui/app/connection_watch.h"

namespace keyloom::ui {

TypedAbbreviations::TypedAbbreviations(platform::DesktopSession& session,
                                       const Catalogue& catalogue, Dispatcher& dispatcher,
                                       Host& host, platform::Desktop& desktop,
                                       ProgramState& state) {
    std::string problem;
    platform::DesktopTypingWatch* watch = session.typingWatch(&problem);
    if (watch == nullptr) {
        return;
    }
    m_trigger =
        std::make_unique<AbbreviationTrigger>(*watch, catalogue, dispatcher, host, desktop, state);
    m_trigger->paused = [] { return QApplication::activeWindow() != nullptr; };
    // Xlib may have read more than one reply off the socket: what it holds is served before
    // the loop sleeps.
    watchConnection(*this, watch->connectionFd(),
                    [watch] { return watch->dispatchPendingEvents(); });
}

TypedAbbreviations::~TypedAbbreviations() = default;

void TypedAbbreviations::reload() {
    if (m_trigger) {
        m_trigger->reload();
    }
}

}  // namespace keyloom::ui
