/*
 * Shows the print dialog on a printer kept between calls, then passes the listing line by line to
 * a PrinterTextWriter, which starts the job when constructed and must be closed to finish it.
 */
#include "ui/printing/print_macro_list.h"

#include <QPrintDialog>

#include "core/printing/macro_list_printout.h"
#include "ui/app/ui_text.h"
#include "ui/printing/printer_text_writer.h"

namespace keyloom::ui {

MacroListPrinter::MacroListPrinter(QWidget* dialogParent) : m_dialogParent(dialogParent) {}

MacroListPrinter::~MacroListPrinter() = default;

void MacroListPrinter::PrintMacroList(const std::vector<MacroRow>& rows) {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    QPrintDialog dialog(m_printer.get(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printMacroList(*m_printer, rows);
}

void printMacroList(QPrinter& printer, const std::vector<MacroRow>& rows) {
    printer.setDocName(UiText::tr("Macro list"));
    PrinterTextWriter writer(printer);
    for (const std::string& line : macroListPrintout(rows)) {
        writer.writeLine(line);
    }
    // Called explicitly because a failure to finish the job is reported here; if a line throws
    // first, this is skipped and the error goes to the caller.
    writer.close();
}

}  // namespace keyloom::ui
