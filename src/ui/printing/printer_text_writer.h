#pragma once
// The printer's plain-text output: a print job that the writer starts, fills line by line in
// the printer's default font, laid out as TextLayout says, and ends with close(). A failure of
// the printer throws Error; what was written before it is printed as far as the job got.

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string>
#include <string_view>

#include "core/printing/text_layout.h"

namespace keyloom::ui {

class PrinterTextWriter {
public:
    // Starts the print job.
    explicit PrinterTextWriter(QPrinter& printer);
    ~PrinterTextWriter();
    PrinterTextWriter(const PrinterTextWriter&) = delete;
    PrinterTextWriter& operator=(const PrinterTextWriter&) = delete;

    void writeLine(std::string_view line);
    // Ends the print job and hands it to the printer.
    void close();

private:
    class FontTextMetrics;

    [[noreturn]] void fail() const;

    QPrinter& m_printer;
    QPainter m_painter;
    std::unique_ptr<FontTextMetrics> m_metrics;
    std::unique_ptr<TextLayout> m_layout;
    int m_page = 0;
};

}  // namespace keyloom::ui
