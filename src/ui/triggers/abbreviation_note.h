#pragma once
// "Abbreviations need an X11 session", shown with the Abbreviation fields only where the
// desktop does not let the program watch what is typed into other programs (Wayland). The
// field stays as it is: the catalogue is shared with X11 sessions, where its value works.

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace keyloom::ui {

// The note, made in `parent` and hidden where typing is watched; where it is shown, a screen
// reader hears it as the field's description too.
QLabel* abbreviationUnavailableNote(bool typingWatched, QLineEdit& field, QWidget* parent);

}  // namespace keyloom::ui
