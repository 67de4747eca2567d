/*
 * Turns lines of text into a print job. The constructor begins painting, then measures the
 * painter's font and the printable area to build the layout. writeLine() asks that layout where
 * each piece of a line belongs, turns pages as needed and draws; close() ends the job. Each
 * printer failure goes through fail(), which throws.
 */
#include "ui/printing/printer_text_writer.h"

#include <unordered_map>

#include "core/error.h"
#include "core/text/user_text.h"

namespace keyloom::ui {

class PrinterTextWriter::FontTextMetrics final : public TextMetrics {
public:
    explicit FontTextMetrics(const QFontMetrics& font) : m_font(font) {}

    // Measured once per character: a listing repeats few characters many times.
    int advance(char32_t character) const override {
        // The cache is mutable because measuring is const for the layout.
        const auto known = m_advances.find(character);
        if (known != m_advances.end()) {
            return known->second;
        }
        const int width = m_font.horizontalAdvance(QString::fromUcs4(&character, 1));
        m_advances.emplace(character, width);
        return width;
    }
    int averageCharWidth() const override { return m_font.averageCharWidth(); }
    int lineHeight() const override { return m_font.height(); }
    int ascent() const { return m_font.ascent(); }

private:
    QFontMetrics m_font;
    mutable std::unordered_map<char32_t, int> m_advances;
};

PrinterTextWriter::PrinterTextWriter(QPrinter& printer) : m_printer(printer) {
    if (!m_painter.begin(&m_printer)) {
        fail();
    }
    // The painter's own font on the printer: the program sets none.
    m_metrics = std::make_unique<FontTextMetrics>(m_painter.fontMetrics());
    // Taken in pixels at the printer's own resolution, the unit the painter's font metrics use, so
    // that text widths and page width can be compared.
    const QRect printable = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    m_layout =
        std::make_unique<TextLayout>(*m_metrics, PageSize{printable.width(), printable.height()});
}

PrinterTextWriter::~PrinterTextWriter() = default;

void PrinterTextWriter::writeLine(std::string_view line) {
    for (const PlacedText& piece : m_layout->placeLine(line)) {
        // Pages count from 0, and begin() has already opened the first. A piece for page 2 while
        // m_page is 0 calls newPage() twice. Pieces must come in page order, since there is no way
        // back to an earlier page.
        while (m_page < piece.page) {
            if (!m_printer.newPage()) {
                fail();
            }
            ++m_page;
        }
        // drawText() takes the baseline, while the layout's y is the top of the line: with y 100
        // and an ascent of 12 the baseline is at 112.
        m_painter.drawText(QPoint(piece.x, piece.y + m_metrics->ascent()),
                           QString::fromStdString(piece.text));
    }
}

void PrinterTextWriter::close() {
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error) {
        fail();
    }
}

void PrinterTextWriter::fail() const {
    // A job printed to a file is named by that file, any other by its printer.
    const QString target =
        m_printer.outputFileName().isEmpty() ? m_printer.printerName() : m_printer.outputFileName();
    throw Error(UserText::tr("Unable to print to %1", {target.toStdString()}));
}

}  // namespace keyloom::ui
