// The peer of the memory benchmark: a bare Qt Widgets program with one tray icon and nothing
// else, idling until it is ended.

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A tray icon without an icon is never shown.
    QPixmap picture(22, 22);
    picture.fill(QColor(40, 90, 160));
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip("bare tray");
    tray.show();
    return QApplication::exec();
}
