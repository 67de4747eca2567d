#include "ui/authoring/script_highlighter.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>

namespace keyloom::ui {
namespace {

using Kind = authoring::HighlightRange::Kind;

// A pause in typing this long has the text marked again: a burst of keys pays nothing.
constexpr int kPauseMs = 150;

QTextCharFormat formatOf(Kind kind) {
    QTextCharFormat format;
    if (kind == Kind::kCommand) {
        format.setForeground(QColor(0x1f, 0x4e, 0xb4));
    } else {
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(Qt::red);
    }
    return format;
}

// One UTF-16 unit per char32_t, so that positions are the document's.
std::u32string unitsOf(const QString& text) {
    std::u32string units(static_cast<std::size_t>(text.size()), U'\0');
    std::transform(text.cbegin(), text.cend(), units.begin(),
                   [](QChar c) { return static_cast<char32_t>(c.unicode()); });
    return units;
}

}  // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument& document,
                                     std::function<std::u32string()> waitSeparator)
    : QObject(&document), m_document(document), m_waitSeparator(std::move(waitSeparator)) {
    m_pending.setSingleShot(true);
    m_pending.setInterval(kPauseMs);
    connect(&m_pending, &QTimer::timeout, this, [this] { rehighlight(); });
    // Typing goes on at once; the marks follow once it pauses.
    connect(&document, &QTextDocument::contentsChange, &m_pending,
            static_cast<void (QTimer::*)()>(&QTimer::start));
}

void ScriptHighlighter::rehighlight() {
    m_pending.stop();
    const QString separator = QString::fromStdU32String(m_waitSeparator());
    m_ranges = authoring::highlightScript(unitsOf(m_document.toPlainText()), unitsOf(separator));

    // The same two formats every time: a paragraph's marks compare equal at a glance.
    static const QTextCharFormat command = formatOf(Kind::kCommand);
    static const QTextCharFormat problem = formatOf(Kind::kProblem);
    auto range = m_ranges.cbegin();
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const auto begin = static_cast<std::size_t>(block.position());
        const std::size_t end = begin + static_cast<std::size_t>(block.length());
        while (range != m_ranges.cend() && range->end <= begin) {
            ++range;
        }
        QList<QTextLayout::FormatRange> formats;
        for (auto r = range; r != m_ranges.cend() && r->begin < end; ++r) {
            const std::size_t from = std::max(r->begin, begin);
            const std::size_t to = std::min(r->end, end);
            formats.append({static_cast<int>(from - begin), static_cast<int>(to - from),
                            r->kind == Kind::kCommand ? command : problem});
        }
        if (block.layout()->formats() != formats) {
            block.layout()->setFormats(formats);
            m_document.markContentsDirty(block.position(), block.length());
        }
    }
    if (marked) {
        marked();
    }
}

std::optional<std::string> ScriptHighlighter::problemAt(int position) const {
    const auto at = static_cast<std::size_t>(position);
    const auto range = std::find_if(m_ranges.cbegin(), m_ranges.cend(), [&](const auto& r) {
        return r.kind == Kind::kProblem && r.begin <= at && at < r.end;
    });
    if (range == m_ranges.cend()) {
        return std::nullopt;
    }
    return range->reason;
}

}  // namespace keyloom::ui
