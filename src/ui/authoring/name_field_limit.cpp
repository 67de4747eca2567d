#include "ui/authoring/name_field_limit.h"

#include "core/authoring/macro_name_rules.h"

namespace keyloom::ui {
namespace {

std::u32string charactersOf(QStringView text) {
    const QList<uint> characters = text.toUcs4();
    return std::u32string(characters.begin(), characters.end());
}

QString fromCharacters(std::u32string_view characters) {
    return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()));
}

}  // namespace

NameFieldLimit::NameFieldLimit(QLineEdit* field, std::size_t maxCharacters)
    : QObject(field), m_field(field), m_maxCharacters(maxCharacters) {
    m_text = charactersOf(field->text());
    connect(field, &QLineEdit::textChanged, this, &NameFieldLimit::changed);
}

void NameFieldLimit::show(const QString& name) {
    m_text = charactersOf(name);
    m_field->setText(name);
}

void NameFieldLimit::changed(const QString& text) {
    const std::u32string after = charactersOf(text);
    const std::size_t caret =
        charactersOf(QStringView(text).left(m_field->cursorPosition())).size();
    const NameFieldText kept = limitNameEdit(m_text, after, caret, m_maxCharacters);
    m_text = kept.text;
    if (kept.text != after) {
        // This change comes back here and is kept as it is: it puts nothing in.
        m_field->setText(fromCharacters(kept.text));
        m_field->setCursorPosition(static_cast<int>(
            fromCharacters(std::u32string_view(kept.text).substr(0, kept.caret)).size()));
    }
}

}  // namespace keyloom::ui
