// The peer of the start-up benchmark: a bare Qt Widgets program that creates eleven windows,
// lets the event loop run once, writes the time and exits.

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <memory>
#include <vector>

#include "bench/startup/mark.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < 11; ++i) {
        windows.push_back(i == 0 ? std::make_unique<QWidget>() : std::make_unique<QDialog>());
    }
    QApplication::processEvents();
    return argc > 1 ? keyloom::bench::writeMark(argv[1]) : 2;
}
