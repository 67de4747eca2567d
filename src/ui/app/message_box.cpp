#include "ui/app/message_box.h"

#include <QPushButton>
#include <deque>
#include <utility>

namespace keyloom::ui {
namespace {

std::deque<QMessageBox::StandardButton>& pendingAnswers() {
    static std::deque<QMessageBox::StandardButton> answers;
    return answers;
}

std::vector<MessageBox::Answered>& answeredBoxes() {
    static std::vector<MessageBox::Answered> boxes;
    return boxes;
}

}  // namespace

void MessageBox::critical(QWidget* parent, const QString& title, const QString& text) {
    show(QMessageBox::Critical, parent, title, text, QMessageBox::Ok);
}

bool MessageBox::warningYesNo(QWidget* parent, const QString& title, const QString& text) {
    return show(QMessageBox::Warning, parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void MessageBox::plain(QWidget* parent, const QString& title, const QString& text,
                       const QPixmap& picture) {
    show(QMessageBox::NoIcon, parent, title, text, QMessageBox::Ok, picture);
}

void MessageBox::answerNext(std::vector<QMessageBox::StandardButton> answers) {
    pendingAnswers().assign(answers.begin(), answers.end());
}

std::vector<MessageBox::Answered> MessageBox::takeAnswered() {
    pendingAnswers().clear();
    return std::exchange(answeredBoxes(), {});
}

QMessageBox::StandardButton MessageBox::show(QMessageBox::Icon icon, QWidget* parent,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             const QPixmap& picture) {
    if (!pendingAnswers().empty()) {
        answeredBoxes().push_back(Answered{icon, title, text, buttons});
        const QMessageBox::StandardButton answer = pendingAnswers().front();
        pendingAnswers().pop_front();
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    if (!picture.isNull()) {
        box.setIconPixmap(picture);
    }
    // The boxes with an icon take the first accepting button as their default, as Qt's
    // ready-made boxes do; the plain ones leave it to the focus.
    if (icon != QMessageBox::NoIcon) {
        for (QAbstractButton* button : box.buttons()) {
            if (box.buttonRole(button) == QMessageBox::AcceptRole) {
                box.setDefaultButton(qobject_cast<QPushButton*>(button));
                break;
            }
        }
    }
    // As Qt's own boxes: closed without a button (Escape with no escape button) is Cancel.
    if (box.exec() == -1) {
        return QMessageBox::Cancel;
    }
    return box.standardButton(box.clickedButton());
}

}  // namespace keyloom::ui
