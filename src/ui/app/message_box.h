#pragma once
// Every message box of the program: information, warnings, errors and yes/no questions. A test
// may answer the boxes in a person's place: the answers it sets are given, in order, to the
// next boxes, which then never show, and what those boxes said is noted for it to read.

#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <vector>

class QWidget;

namespace keyloom::ui {

class MessageBox {
public:
    // An error, with OK.
    static void critical(QWidget* parent, const QString& title, const QString& text);
    // A yes/no question with the warning icon; true when Yes is pressed.
    static bool warningYesNo(QWidget* parent, const QString& title, const QString& text);
    // A box with no icon, or `picture` in its place, and OK.
    static void plain(QWidget* parent, const QString& title, const QString& text,
                      const QPixmap& picture = {});

    // What an answered box said.
    struct Answered {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    // For tests: the next boxes are answered with these buttons, one box each.
    static void answerNext(std::vector<QMessageBox::StandardButton> answers);
    // For tests: the boxes answered since the last call, and any answer left unused is dropped.
    static std::vector<Answered> takeAnswered();

private:
    static QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget* parent,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            const QPixmap& picture = {});
};

}  // namespace keyloom::ui
