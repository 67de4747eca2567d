#include "ui/app/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace keyloom::ui {

std::string keyloomFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString folder = base + "/keyloom";
    QDir().mkpath(folder);
    return (folder + "/").toStdString();
}

}  // namespace keyloom::ui
