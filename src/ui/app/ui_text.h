#pragma once
// Texts of the windows outside a form class: UiText::tr() for the windows' free helpers, and
// userText() for a core text marked with UserText::noop, in the user's language.

#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

#include "core/text/user_text.h"

namespace keyloom::ui {

struct UiText {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::UiText)
};

inline QString userText(std::string_view english) {
    return QString::fromStdString(UserText::tr(std::string(english).c_str()));
}

}  // namespace keyloom::ui
