#pragma once
// What several windows show the same way: a plain message box, and the file chooser's filters
// for a program or document to start.

#include <QString>
#include <QWidget>

#include "ui/app/message_box.h"
#include "ui/app/ui_text.h"

namespace keyloom::ui {

// Files here seldom have an extension, so "All Files" matches every name, not only those with
// a dot.
inline constexpr const char* kProgramFileFilters =
    QT_TRANSLATE_NOOP("keyloom::ui::UiText",
                      "All Files (*);;Executables (*.exe);;Batch Files (*.bat);;PIF Files "
                      "(*.pif);;Com Files (*.com)");

// A message box with no icon, the program's name as its title, and OK.
inline void showPlainMessage(QWidget* parent, const QString& text) {
    MessageBox::plain(parent, UiText::tr("Keyloom"), text);
}

}  // namespace keyloom::ui
