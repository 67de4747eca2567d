// Keyloom: a desktop macro recorder and player for X11.

#include <QApplication>
#include <cstdio>

#include "core/app/command_line.h"
#include "ui/app/keyloom_app.h"
#include "ui/app/shutdown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string error;
    auto x11 = keyloom::x11::X11Desktop::connect(&error);
    if (!x11) {
        std::fprintf(stderr, "keyloom: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i) {
        parameters.push_back(keyloom::commandLineParameter(argv[i]));
    }
    keyloom::ui::KeyloomApp keyloom(std::move(x11), std::move(parameters));
    keyloom::ui::endProcessOnSessionEnd(app, [&keyloom] { keyloom.endNow(); });
    keyloom.start();
    return QApplication::exec();
}
