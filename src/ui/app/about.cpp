#include "ui/app/about.h"

#include "ui/app/message_box.h"
#include "ui/app/ui_text.h"

namespace keyloom::ui {

QString aboutText() {
    return UiText::tr(
               "Keyloom %1\n\n"
               "A desktop macro recorder and player for X11: it types text, replays recorded "
               "keystrokes and mouse actions, and starts programs, from hotkeys, window "
               "triggers, the command line and desktop shortcuts.\n\n"
               "Released under the MIT licence.")
        .arg(QStringLiteral(KEYLOOM_VERSION));
}

void showAboutBox(QWidget* parent) {
    MessageBox::plain(parent, UiText::tr("About Keyloom"), aboutText(),
                      programIcon().pixmap(64, 64));
}

QIcon programIcon() {
    return QIcon(QStringLiteral(":/icons/keyloom.svg"));
}

}  // namespace keyloom::ui
