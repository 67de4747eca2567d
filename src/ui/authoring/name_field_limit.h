#pragma once
// The limit of characters of a name field (the assistant's and the properties dialog's):
// counted in characters, not UTF-16 units, and kept the way limitNameEdit says.

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <cstddef>
#include <string>

namespace keyloom::ui {

class NameFieldLimit : public QObject {
public:
    // Watches `field`, which it belongs to.
    NameFieldLimit(QLineEdit* field, std::size_t maxCharacters);

    // Shows a stored name in the field whole, also one longer than the limit.
    void show(const QString& name);

private:
    void changed(const QString& text);

    QLineEdit* m_field;
    std::size_t m_maxCharacters;
    std::u32string m_text;  // the field's text as last kept
};

}  // namespace keyloom::ui
