#pragma once
// What the program is: its name, version and licence for the about box, and its icon.

#include <QIcon>
#include <QString>

class QWidget;

namespace keyloom::ui {

// The name the list window's title and the tray icon's tip show.
inline constexpr char kProductName[] = "Ostrel Keyloom";

// The about box's text: the name, the version, what Keyloom does, the licence.
QString aboutText();
// The about box, modal over `parent`.
void showAboutBox(QWidget* parent);
// The program's icon: the windows' and the tray's.
QIcon programIcon();

}  // namespace keyloom::ui
