#include "ui/app/run_modal.h"

#include <QDialog>
#include <QEventLoop>

namespace keyloom::ui {

void runModal(QDialog& dialog) {
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (!finished) {
        loop.exec(QEventLoop::DialogExec);
    }
}

}  // namespace keyloom::ui
