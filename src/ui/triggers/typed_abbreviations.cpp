#include "ui/triggers/typed_abbreviations.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSocketNotifier>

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
    const auto drain = [watch] { watch->dispatchPendingEvents(); };
    auto* notifier = new QSocketNotifier(watch->connectionFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, drain);
    // Xlib may have read more than one reply off the socket: what it holds is served before
    // the loop sleeps.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            drain);
}

TypedAbbreviations::~TypedAbbreviations() = default;

void TypedAbbreviations::reload() {
    if (m_trigger) {
        m_trigger->reload();
    }
}

}  // namespace keyloom::ui
