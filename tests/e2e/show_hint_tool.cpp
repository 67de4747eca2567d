// Asks for hints as the recording and authoring windows do, one request per argument:
//   show_hint_tool CATALOGUE (TEXT | --menu)...
// TEXT is a ShowHint request; --menu chooses the tray's "Show Hints" item. Standard output
// says when each request has returned ("returned N") and every change of the tray item's check
// mark ("check mark on" / "check mark off").

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "ui/app/hints.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CATALOGUE (TEXT | --menu)...\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // As in the program: the hints window closing is not the end.
    QApplication::setQuitOnLastWindowClosed(false);
    keyloom::Catalogue catalogue(argv[1]);
    keyloom::ui::TfrmHint frmHint;
    keyloom::ui::Hints hints(catalogue, frmHint);
    hints.onCheckMarkChanged = [](bool checked) {
        std::printf("check mark %s\n", checked ? "on" : "off");
        std::fflush(stdout);
    };
    QTimer::singleShot(0, [&] {
        int requests = 0;
        for (int n = 2; n < argc; ++n) {
            if (std::string(argv[n]) == "--menu") {
                hints.toggleFromMenu();
                continue;
            }
            hints.ShowHint(argv[n]);
            std::printf("returned %d\n", ++requests);
            std::fflush(stdout);
        }
        QCoreApplication::quit();
    });
    return app.exec();
}
