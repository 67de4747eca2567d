/*
 * Builds a small fixed-size dialog once and lets it be asked again and again. ask() sets the
 * prompt, centres the box and blocks in exec(), during which showEvent() brings the window forward
 * and puts the cursor in the field.
 */
#include "ui/playback/frm_get_var.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace keyloom::ui {

TfrmGetVar::TfrmGetVar() : FormShell("frmGetVar", tr("Keyloom Input Box")) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(233, 100);

    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName("lblPrompt");
    lblPrompt->setGeometry(4, 2, 225, 41);
    lblPrompt->setWordWrap(true);
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    edtVal = new QLineEdit(this);
    edtVal->setObjectName("edtVal");
    edtVal->setGeometry(5, 44, 222, 21);

    auto* button1 = new QPushButton(tr("&OK"), this);
    button1->setObjectName("Button1");
    button1->setGeometry(147, 73, 82, 22);
    button1->setDefault(true);
    connect(button1, &QPushButton::clicked, this, &QDialog::accept);
}

std::string TfrmGetVar::ask(const std::string& prompt) {
    lblPrompt->setText(QString::fromStdString(prompt));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // rect() starts at 0,0, so its centre is half the box: 116,49 for 233 by 100. On a 1920 by
        // 1080 screen at the origin the box goes to 959-116, 539-49, which is 843,490.
        move(screen->geometry().center() - rect().center());
    }
    exec();
    // The result of exec() is not looked at: the text counts however the box was closed.
    const std::string value = edtVal->text().toStdString();
    edtVal->clear();
    return value;
}

void TfrmGetVar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
    edtVal->setFocus();
}

}  // namespace keyloom::ui
