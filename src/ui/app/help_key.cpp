/*
 * Ties F1 to a callback through a shortcut the window owns and deletes with itself.
 */
#include "ui/app/help_key.h"

#include <QShortcut>
#include <QWidget>

namespace keyloom::ui {

void onHelpKey(QWidget& window, std::function<void()> showHelp) {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    QObject::connect(help, &QShortcut::activated, &window, std::move(showHelp));
}

}  // namespace keyloom::ui
