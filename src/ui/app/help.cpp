/*
 * Turns a help page into a file URL below the help folder and hands it to the desktop's opener.
 */
#include "ui/app/help.h"

#include <QCoreApplication>

#include "platform/x11/x11_shell.h"

namespace keyloom::ui {

QUrl helpUrl(HelpPage page, const QString& programFolder) {
    const HelpLocation location = helpLocation(page);
    const std::string folder = findHelpFolder(programFolder.toStdString());
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(folder + location.file));
    if (!location.anchor.empty()) {
        // The anchor is set apart from the path, because fromLocalFile would encode a "#" as part
        // of the file name.
        url.setFragment(QString::fromStdString(location.anchor));
    }
    return url;
}

void openHelp(HelpPage page) {
    openHelp(page, QCoreApplication::applicationDirPath());
}

void openHelp(HelpPage page, const QString& programFolder) {
    const QUrl url = helpUrl(page, programFolder);
    x11::X11Shell().open(url.toString(QUrl::FullyEncoded).toStdString(), {}, {});
}

}  // namespace keyloom::ui
