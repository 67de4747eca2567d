#include "ui/catalogue/catalogue_watch.h"

#include <QFileInfo>

namespace keyloom::ui {
namespace {

// Long enough to take the lock file, the temporary file and the rename of one write as one.
constexpr int kSettleMs = 50;

}  // namespace

CatalogueWatch::CatalogueWatch(const std::string& catalogueFile, std::function<void()> changed,
                               QObject* parent)
    : QObject(parent),
      m_file(QString::fromStdString(catalogueFile)),
      m_changed(std::move(changed)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        rewatch();
        m_changed();
    });
    const auto settle = [this] { m_settle.start(); };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, settle);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, settle);
    m_watcher.addPath(QFileInfo(m_file).absolutePath());
    rewatch();
}

// A file renamed over the catalogue is a new file: the watch on the old one has gone with it.
void CatalogueWatch::rewatch() {
    if (!m_watcher.files().contains(m_file) && QFileInfo::exists(m_file)) {
        m_watcher.addPath(m_file);
    }
}

}  // namespace keyloom::ui
