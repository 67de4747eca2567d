#pragma once
// Tells when the catalogue file may have changed on disk: another running copy of Keyloom, or
// an editor, wrote it. Writes replace the file by renaming a new one over it, so the folder is
// watched as well as the file; a burst of changes is told once.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace keyloom::ui {

class CatalogueWatch final : public QObject {
public:
    CatalogueWatch(const std::string& catalogueFile, std::function<void()> changed,
                   QObject* parent = nullptr);

private:
    void rewatch();

    QString m_file;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::function<void()> m_changed;
};

}  // namespace keyloom::ui
