#include "ui/authoring/script_highlighter.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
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
    // A character such as U+1F600 stays two units here, as it is in the document; a true UTF-32
    // conversion would make it one and shift each later mark by one place.
    std::u32string units(static_cast<std::size_t>(text.size()), U'\0');
    std::transform(text.cbegin(), text.cend(), units.begin(),
                   [](QChar c) { return static_cast<char32_t>(c.unicode()); });
    return units;
}

// A part of the document as QTextDocument::toPlainText() gives the whole: the ends of
// paragraphs and lines as line ends, non-breaking spaces as spaces.
QString plainText(QString selected) {
    for (QChar& c : selected) {
        switch (c.unicode()) {
            case 0xfdd0:  // the start and end of a frame
            case 0xfdd1:
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
                c = u'\n';
                break;
            case QChar::Nbsp:
                c = u' ';
                break;
            default:
                break;
        }
    }
    return selected;
}

}  // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument& document,
                                     std::function<std::u32string()> waitSeparator)
    : QObject(&document), m_document(document), m_waitSeparator(std::move(waitSeparator)) {
    m_pending.setSingleShot(true);
    m_pending.setInterval(kPauseMs);
    connect(&m_pending, &QTimer::timeout, this, [this] { rehighlight(); });
    // Typing goes on at once; the marks follow once it pauses.
    connect(&document, &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                noteChange(position, removed, added);
                m_pending.start();
            });
}

void ScriptHighlighter::noteChange(int position, int removed, int added) {
    const auto at = static_cast<std::size_t>(position);
    const auto gone = static_cast<std::size_t>(removed);
    const auto come = static_cast<std::size_t>(added);
    if (!m_change) {
        m_change = authoring::TextChange{at, gone, come};
        return;
    }
    // Beyond the gathered span the text is as it was, moved along.
    const authoring::TextChange& gathered = *m_change;
    const std::size_t gatheredEnd = gathered.position + gathered.added;
    const std::size_t end = std::max(gatheredEnd, at + gone);
    const std::size_t begin = std::min(gathered.position, at);
    const std::size_t endBefore = gathered.position + gathered.removed + (end - gatheredEnd);
    const std::size_t endNow = end - gone + come;
    m_change = authoring::TextChange{begin, endBefore - begin, endNow - begin};
}

bool ScriptHighlighter::followChange() {
    // A new text reports one unit more than it has (the end of its last paragraph).
    const auto length = static_cast<std::size_t>(m_document.characterCount() - 1);
    authoring::TextChange change = *m_change;
    if (change.position > m_units.size() || change.position > length) {
        return false;
    }
    change.removed = std::min(change.removed, m_units.size() - change.position);
    change.added = std::min(change.added, length - change.position);
    if (m_units.size() - change.removed + change.added != length) {
        return false;
    }
    QTextCursor cursor(&m_document);
    cursor.setPosition(static_cast<int>(change.position));
    cursor.setPosition(static_cast<int>(change.position + change.added), QTextCursor::KeepAnchor);
    m_units.replace(change.position, change.removed, unitsOf(plainText(cursor.selectedText())));
    m_change = change;
    return true;
}

void ScriptHighlighter::rehighlight() {
    m_pending.stop();
    const std::u32string separator = unitsOf(QString::fromStdU32String(m_waitSeparator()));
    const bool sameSeparator = m_markedOnce && separator == m_marks.waitSeparator();
    if (sameSeparator && !m_change) {
        if (marked) {
            marked();
        }
        return;  // nothing to read again
    }
    authoring::TextSpan span;
    if (sameSeparator && followChange()) {
        // The span covers the changed text: its paragraphs are marked again in any case.
        span = m_marks.remark(m_units, *m_change);
    } else {
        m_units = unitsOf(m_document.toPlainText());
        m_marks.markAll(m_units, separator);
        span = {0, m_units.size()};
    }
    m_change.reset();
    m_markedOnce = true;
    applyMarks(span);
    if (marked) {
        marked();
    }
}

void ScriptHighlighter::applyMarks(authoring::TextSpan span) {
    // The same two formats every time: a paragraph's marks compare equal at a glance.
    static const QTextCharFormat command = formatOf(Kind::kCommand);
    static const QTextCharFormat problem = formatOf(Kind::kProblem);
    const std::vector<authoring::HighlightRange>& ranges = m_marks.ranges();
    QTextBlock block = m_document.findBlock(static_cast<int>(std::min(span.begin, m_units.size())));
    auto range = std::partition_point(ranges.cbegin(), ranges.cend(), [&](const auto& r) {
        return r.end <= static_cast<std::size_t>(block.position());
    });
    for (; block.isValid() && static_cast<std::size_t>(block.position()) <= span.end;
         block = block.next()) {
        const auto begin = static_cast<std::size_t>(block.position());
        const std::size_t end = begin + static_cast<std::size_t>(block.length());
        while (range != ranges.cend() && range->end <= begin) {
            ++range;
        }
        QList<QTextLayout::FormatRange> formats;
        for (auto r = range; r != ranges.cend() && r->begin < end; ++r) {
            const auto from = static_cast<int>(std::max(r->begin, begin) - begin);
            const auto to = static_cast<int>(std::min(r->end, end) - begin);
            const QTextCharFormat& format = r->kind == Kind::kCommand ? command : problem;
            // Marks of one kind that meet are one run of the text to lay out and paint.
            if (!formats.isEmpty() && formats.back().start + formats.back().length == from &&
                formats.back().format == format) {
                formats.back().length = to - formats.back().start;
            } else {
                formats.append({from, to - from, format});
            }
        }
        if (block.layout()->formats() != formats) {
            block.layout()->setFormats(formats);
            // A marked paragraph keeps its shaped text between paintings: splitting it at its
            // marks and shaping it again for every painting would make each keystroke's
            // painting dearer than the plain text's. It costs memory for the paragraphs laid
            // out so far: about 35 MB once a million marked characters have been shown.
            block.layout()->setCacheEnabled(!formats.isEmpty());
            m_document.markContentsDirty(block.position(), block.length());
        }
    }
}

std::optional<std::string> ScriptHighlighter::problemAt(int position) const {
    const auto at = static_cast<std::size_t>(position);
    const std::vector<authoring::HighlightRange>& ranges = m_marks.ranges();
    // The ranges are in text order and none overlap.
    const auto range = std::partition_point(ranges.cbegin(), ranges.cend(),
                                            [&](const auto& r) { return r.end <= at; });
    if (range == ranges.cend() || range->kind != Kind::kProblem || range->begin > at) {
        return std::nullopt;
    }
    return range->reason;
}

}  // namespace keyloom::ui
