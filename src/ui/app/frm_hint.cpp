/*
 * Lays out the hints dialog at a fixed size and reports its check box each time the dialog
 * finishes. OK goes through accept to FormShell's done, which hides the window and emits finished;
 * closed is sent from there.
 */
#include "ui/app/frm_hint.h"

#include <QToolTip>

#include "ui/app/centre_on_screen.h"

namespace keyloom::ui {

TfrmHint::TfrmHint()
    : FormShell("frmHint", tr("Keyloom Hints")),
      mmoHint(this),
      cbShowHint(tr("Show hints"), this),
      cmdOK(tr("&OK"), this) {
    // A tool window with a title and no border icons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(264, 146);

    mmoHint.setObjectName("mmoHint");
    mmoHint.setAccessibleName(tr("Hint"));
    mmoHint.setGeometry(8, 7, 247, 101);
    mmoHint.setReadOnly(true);
    mmoHint.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmoHint.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Starts from the box's own palette, so only the background and text colours become those of a
    // tooltip.
    QPalette tooltipColours = mmoHint.palette();
    tooltipColours.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    tooltipColours.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    mmoHint.setPalette(tooltipColours);

    cbShowHint.setObjectName("cbShowHint");
    cbShowHint.setAccessibleName(tr("Show hints"));
    cbShowHint.move(8, 117);
    cbShowHint.adjustSize();
    cbShowHint.setChecked(true);

    // Default and cancel button at once: Enter presses it, and Escape closes the dialog.
    cmdOK.setObjectName("cmdOK");
    cmdOK.setAccessibleName(tr("OK"));
    // Ends at 179 + 77 = 256 of 264 pixels across and 118 + 22 = 140 of 146 down.
    cmdOK.setGeometry(179, 118, 77, 22);
    cmdOK.setDefault(true);
    connect(&cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Accepting and rejecting both emit finished, after the window is hidden.
    connect(this, &QDialog::finished, this, [this] { emit closed(cbShowHint.isChecked()); });
}

void TfrmHint::showEvent(QShowEvent* event) {
    FormShell::showEvent(event);
    FormShow();
}

void TfrmHint::FormShow() {
    centreOnScreen(*this);
    // The window is reused, so the focus may still be where the last showing left it.
    cmdOK.setFocus();
}

}  // namespace keyloom::ui
