/*
 * Places text on pages from a writing position (page, x, y) that carries over between placeLine
 * calls, so lines must be passed in print order. Characters gather into one piece until a tab, a
 * wrap or the end of the line closes it.
 */
#include "core/printing/text_layout.h"

#include <algorithm>

#include "core/text/text.h"

namespace keyloom {

TextLayout::TextLayout(const TextMetrics& metrics, PageSize page)
    : m_metrics(metrics), m_pageSize(page) {}

std::vector<PlacedText> TextLayout::placeLine(std::string_view line) {
    // Degenerate metrics must not stop the writing position from moving on.
    const int tabWidth = 8 * std::max(1, m_metrics.averageCharWidth());
    std::vector<PlacedText> placed;
    PlacedText piece;
    const auto endPiece = [&] {
        if (!piece.text.empty()) {
            placed.push_back(std::move(piece));
        }
        // The moved-from text has no guaranteed content; the reset makes empty text mean that no
        // piece is open.
        piece = PlacedText{};
    };
    const auto startPieceIfNone = [&] {
        if (piece.text.empty()) {
            piece = PlacedText{m_page, m_x, m_y, {}};
        }
    };
    for (const char32_t character : text::toUtf32(line)) {
        if (character == U'\t') {
            endPiece();
            // With a tab width of 80, x = 79 moves to 80 and x = 80 moves to 160.
            const int stop = (m_x / tabWidth + 1) * tabWidth;
            if (stop > m_pageSize.width) {
                newLine();
            } else {
                m_x = stop;
            }
            continue;
        }
        const int width = m_metrics.advance(character);
        // A character wider than the whole page still goes somewhere: alone on its line.
        if (m_x > 0 && m_x + width > m_pageSize.width) {
            endPiece();
            newLine();
        }
        startPieceIfNone();
        piece.text += text::toUtf8(std::u32string_view(&character, 1));
        m_x += width;
    }
    endPiece();
    // An empty line places nothing but still takes up one line.
    newLine();
    return placed;
}

void TextLayout::newLine() {
    const int lineHeight = std::max(1, m_metrics.lineHeight());
    m_x = 0;
    m_y += lineHeight;
    // With height 100 and line height 30, lines start at 0, 30 and 60; 90 + 30 exceeds 100, so the
    // next one opens a page.
    if (m_y + lineHeight > m_pageSize.height) {
        ++m_page;
        m_y = 0;
    }
}

}  // namespace keyloom
