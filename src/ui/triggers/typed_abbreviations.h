#pragma once
// The abbreviation trigger on the desktop's typing watch: the watch's connection is served by
// the event loop, and typing counts for nothing while a window of the program is active (its
// fields would expand their own text). A desktop without a typing watch has no trigger.

#include <QObject>
#include <memory>
#include <string>

#include "core/triggers/abbreviation_trigger.h"
#include "platform/desktop_session.h"

namespace keyloom::ui {

class TypedAbbreviations final : public QObject {
public:
    TypedAbbreviations(platform::DesktopSession& session, const Catalogue& catalogue,
                       Dispatcher& dispatcher, Host& host, platform::Desktop& desktop,
                       ProgramState& state);
    ~TypedAbbreviations() override;

    // The abbreviations read again from the catalogue.
    void reload();

private:
    std::unique_ptr<AbbreviationTrigger> m_trigger;
};

}  // namespace keyloom::ui
