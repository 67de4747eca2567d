/*
 * Makes a bold note whose visibility is fixed at creation by whether typing is watched.
 */
#include "ui/triggers/abbreviation_note.h"

#include <QCoreApplication>
#include <QFont>

namespace keyloom::ui {

QLabel* abbreviationUnavailableNote(bool typingWatched, QLineEdit& field, QWidget* parent) {
    const QString text = QCoreApplication::translate("keyloom::ui::AbbreviationField",
                                                     "Abbreviations need an X11 session");
    auto* label = new QLabel(text, parent);
    label->setObjectName("lblAbbreviationUnavailable");
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setVisible(!typingWatched);
    // The description is set only together with the visible note; where typing is watched, the
    // field keeps the description it had.
    if (!typingWatched) {
        field.setAccessibleDescription(text);
    }
    return label;
}

}  // namespace keyloom::ui
