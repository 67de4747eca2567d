/*
 * Sends a text into the editor as an ordinary paste, with a line edit as the place it is copied
 * from, and keeps that line edit under a front control by following the front's move and resize
 * events.
 */
#include "ui/authoring/insert_token.h"

#include <QEvent>

namespace keyloom::ui {
namespace {

// Follows the front control's place and size.
class BehindFilter final : public QObject {
public:
    BehindFilter(QLineEdit& staging, QWidget& front) : QObject(&staging), m_staging(staging) {
        front.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            auto& front = static_cast<QWidget&>(*watched);
            m_staging.setGeometry(front.geometry());
            m_staging.stackUnder(&front);
        }
        // The front control still has to handle its own move or resize, so the event is not held
        // back.
        return false;
    }

private:
    QLineEdit& m_staging;
};

}  // namespace

void InsertToken(QLineEdit& staging, QPlainTextEdit& textArea, const QString& text) {
    staging.setText(text);
    staging.setFocus();
    // copy() takes only what is selected, so the whole field is selected first.
    staging.selectAll();
    staging.copy();
    textArea.paste();
    textArea.setFocus();
}

void placeBehind(QLineEdit& staging, QWidget& front) {
    staging.setParent(front.parentWidget());
    staging.setGeometry(front.geometry());
    staging.stackUnder(&front);
    staging.show();
    // The staging field is the filter's parent and deletes it, so the pointer is not kept.
    new BehindFilter(staging, front);
}

}  // namespace keyloom::ui
