// Saves a region of the screen, as the X server shows it, to a PNG file.
// Usage: keyloom-screen-grab OUT.png X Y WIDTH HEIGHT
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6) {
        std::fprintf(stderr, "usage: keyloom-screen-grab OUT.png X Y WIDTH HEIGHT\n");
        return 2;
    }
    int region[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        region[i] = arguments[2 + i].toInt(&ok);
        if (!ok || (i >= 2 && region[i] <= 0)) {
            std::fprintf(stderr, "keyloom-screen-grab: bad number \"%s\"\n",
                         qPrintable(arguments[2 + i]));
            return 2;
        }
    }
    // Window 0 is the root window: what is on screen, menus and tray icons included.
    const QPixmap grab =
        app.primaryScreen()->grabWindow(0, region[0], region[1], region[2], region[3]);
    if (grab.isNull() || !grab.toImage().save(arguments[1], "PNG")) {
        std::fprintf(stderr, "keyloom-screen-grab: could not save %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
