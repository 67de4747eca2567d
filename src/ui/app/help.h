#pragma once
// Opens Keyloom's HTML help in the default browser: F1, the Help buttons and the tray's help and
// web-page items all come here.

#include <QString>
#include <QUrl>

#include "core/app/help_pages.h"

namespace keyloom::ui {

// The page's address in the help of the program in `programFolder`.
QUrl helpUrl(HelpPage page, const QString& programFolder);

// Opens the page of the running program's help. As with any web page, a browser that cannot
// be started is not reported.
void openHelp(HelpPage page);
// The same for the program in `programFolder`.
void openHelp(HelpPage page, const QString& programFolder);

}  // namespace keyloom::ui
