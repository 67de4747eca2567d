#pragma once
// Printing the macro list: the rows that have a hotkey, one line each, after the header and
// the rule. Both menus that print it call MacroListPrinter::PrintMacroList.

#include <QPrinter>
#include <memory>
#include <vector>

#include "core/catalogue/macro_list.h"

class QWidget;

namespace keyloom::ui {

// The print dialog of the list window and the printer it sets up: the choice of printer and
// the number of copies stay from one print to the next.
class MacroListPrinter {
public:
    explicit MacroListPrinter(QWidget* dialogParent);
    ~MacroListPrinter();

    // Shows the print dialog and, unless it is cancelled, prints the rows' listing. A printer
    // error throws Error, which the error report shows.
    void PrintMacroList(const std::vector<MacroRow>& rows);

private:
    QWidget* m_dialogParent;
    std::unique_ptr<QPrinter> m_printer;  // made on the first print: it asks the print system
};

// Prints the rows' listing on a printer that is set up already.
void printMacroList(QPrinter& printer, const std::vector<MacroRow>& rows);

}  // namespace keyloom::ui
