#include "ui/app/about.h"

#include <QMessageBox>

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
    QMessageBox box(QMessageBox::NoIcon, UiText::tr("About Keyloom"), aboutText(), QMessageBox::Ok,
                    parent);
    box.setIconPixmap(programIcon().pixmap(64, 64));
    box.exec();
}

QIcon programIcon() {
    return QIcon(QStringLiteral(":/icons/keyloom.svg"));
}

}  // namespace keyloom::ui
