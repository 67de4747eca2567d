#include "ui/app/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace keyloom::ui {

std::string keyloomFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString folder = base + "/keyloom";
    // The macros hold launch commands and their parameters, and a lock file another user could
    // hold would stall every copy: the folder is its owner's alone.
    QDir().mkpath(base);
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return (folder + "/").toStdString();
}

}  // namespace keyloom::ui
