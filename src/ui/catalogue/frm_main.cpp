#include "ui/catalogue/frm_main.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace keyloom::ui {

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
    setObjectName("frmMain");
    setWindowTitle("Ostrel Keyloom");
    resize(413, 316);

    lvMacro = new QTreeWidget(this);
    lvMacro->setObjectName("lvMacro");
    lvMacro->setRootIsDecorated(false);
    lvMacro->setHeaderLabels({"Macro Name", "Shortcut Keys", "Window Trigger"});
    lvMacro->header()->setSectionsClickable(false);
    lvMacro->setColumnWidth(0, 200);
    lvMacro->setColumnWidth(1, 90);
    lvMacro->setColumnWidth(2, 105);

    auto* cmdClose = new QPushButton("Hide", this);
    cmdClose->setObjectName("cmdClose");
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        hide();
        if (onHide) {
            onHide();
        }
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvMacro);
    layout->addLayout(buttons);
}

void TfrmMain::showRows(const std::vector<MacroRow>& rows) {
    lvMacro->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        items.append(new QTreeWidgetItem({QString::fromStdString(row.name),
                                          QString::fromStdString(row.hotkeyText),
                                          QString::fromStdString(row.trigger)}));
    }
    lvMacro->addTopLevelItems(items);
}

int TfrmMain::rowCount() const {
    return lvMacro->topLevelItemCount();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (onClose) {
        onClose();
    }
    event->accept();
}

}  // namespace keyloom::ui
