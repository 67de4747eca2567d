// Prints the macro list of a catalogue as the menu items do once their print dialog has been
// accepted, to a PDF file (the dialog itself refuses a file it cannot write):
//   print_macro_list_tool CATALOGUE PDF_FILE
// The print runs in an event handler of the program's application object, so a failing
// printer reaches the standard error report; once that is closed the tool says so on standard
// output ("still running") and ends with 0.

#include <QPrinter>
#include <QTimer>
#include <cstdio>

#include "core/catalogue/macro_list.h"
#include "platform/sim/sim_keyboard.h"
#include "ui/app/error_report.h"
#include "ui/printing/print_macro_list.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CATALOGUE PDF_FILE\n", argv[0]);
        return 2;
    }
    keyloom::ui::KeyloomApplication app(argc, argv);
    QApplication::setApplicationName("Keyloom");
    // As in the program: closing the error report, the only window, ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    const keyloom::Catalogue catalogue(argv[1]);
    const keyloom::sim::SimKeyboard layout;
    const auto rows = keyloom::macroListRows(catalogue, layout);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(argv[2]);
    bool printed = false;
    QTimer::singleShot(0, [&] {
        printed = true;
        keyloom::ui::printMacroList(printer, rows);
    });
    // Once the print is over and no error report is open any more.
    QTimer afterwards;
    QObject::connect(&afterwards, &QTimer::timeout, [&] {
        if (printed && QApplication::activeModalWidget() == nullptr) {
            std::printf("still running\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        }
    });
    afterwards.start(50);
    return app.exec();
}
