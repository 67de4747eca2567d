#include "ui/app/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace keyloom::ui {

namespace {

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString folderIn(const QString& configFolder) {
    return configFolder + "/keyloom";
}

}  // namespace

std::string keyloomFolderPath() {
    return (folderIn(configFolder()) + "/").toStdString();
}

std::string keyloomFolder() {
    const QString base = configFolder();
    // The macros hold launch commands and their parameters, and a lock file another user could
    // hold would stall every copy: the folder is its owner's alone.
    QDir().mkpath(base);
    QDir().mkdir(folderIn(base),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return keyloomFolderPath();
}

}  // namespace keyloom::ui
