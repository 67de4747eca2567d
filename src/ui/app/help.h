#pragma once
// Opens Keyloom's HTML help in the default browser: F1, the Help buttons and the tray's help and
// web-page items all come here.

#include <QString>
#include <QUrl>

#include "core/app/help_pages.h"
#include "platform/platform.h"

namespace keyloom::ui {

// The desktop's opener of documents and addresses, which every help page is handed to: the
// program sets it as soon as its desktop is made, before any window can ask for help. Without
// one a page opens nowhere.
void setHelpShell(platform::Shell* shell);

// The page's address in the help of the program in `programFolder`.
QUrl helpUrl(HelpPage page, const QString& programFolder);

// Opens the page of the running program's help. As with any web page, a browser that cannot
// be started is not reported.
void openHelp(HelpPage page);
// The same for the program in `programFolder`.
void openHelp(HelpPage page, const QString& programFolder);

}  // namespace keyloom::ui
