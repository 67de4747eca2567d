/*
 * Builds a local file address for a help page and hands it to the shell set beforehand.
 */
#include "ui/app/help.h"

#include <QCoreApplication>

namespace keyloom::ui {
namespace {

// Not owned: the shell must outlive its use here, or be replaced through setHelpShell.
platform::Shell* g_shell = nullptr;

}  // namespace

void setHelpShell(platform::Shell* shell) {
    g_shell = shell;
}

QUrl helpUrl(HelpPage page, const QString& programFolder) {
    const HelpLocation location = helpLocation(page);
    const std::string folder = findHelpFolder(programFolder.toStdString());
    // Folder and file are joined as they are, so any slash between them must already be in one.
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(folder + location.file));
    if (!location.anchor.empty()) {
        url.setFragment(QString::fromStdString(location.anchor));
    }
    return url;
}

void openHelp(HelpPage page) {
    openHelp(page, QCoreApplication::applicationDirPath());
}

void openHelp(HelpPage page, const QString& programFolder) {
    if (g_shell == nullptr) {
        return;
    }
    const QUrl url = helpUrl(page, programFolder);
    (void)g_shell->open(url.toString(QUrl::FullyEncoded).toStdString(), {}, {});
}

}  // namespace keyloom::ui
