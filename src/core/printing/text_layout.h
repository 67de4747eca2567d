#pragma once
// Where the printer's plain-text output puts each piece of a line: lines start at the left
// edge; a tab moves to the next multiple of eight average character widths strictly to the
// right, or to a new line when that lies beyond the page width; a line too wide continues on
// the next line; a new page begins when the next line would not fit on this one. Units are the
// printer's device units.

#include <string>
#include <string_view>
#include <vector>

namespace keyloom {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int advance(char32_t character) const = 0;
    virtual int averageCharWidth() const = 0;
    virtual int lineHeight() const = 0;
};

struct PageSize {
    int width = 0;
    int height = 0;
};

// A piece of text to draw at (x, y), y being the top of its line, on page `page` (from 0).
struct PlacedText {
    int page = 0;
    int x = 0;
    int y = 0;
    std::string text;  // UTF-8, without tabs

    bool operator==(const PlacedText&) const = default;
};

class TextLayout {
public:
    TextLayout(const TextMetrics& metrics, PageSize page);

    // The pieces of one line of text (UTF-8), in writing order; the next line starts below it.
    std::vector<PlacedText> placeLine(std::string_view line);

private:
    void newLine();

    const TextMetrics& m_metrics;
    PageSize m_pageSize;
    int m_page = 0;
    int m_x = 0;
    int m_y = 0;
};

}  // namespace keyloom
