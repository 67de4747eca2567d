#pragma once
// Enter or Return on a push button that has the keyboard focus presses that button, in every
// window of the program. A dialog would otherwise press its default button (or none), whichever
// button the user had moved to: Enter on a focused Cancel pressed OK.

#include <QObject>

namespace keyloom::ui {

class EnterPressesFocusedButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace keyloom::ui
