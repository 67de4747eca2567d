#include "ui/catalogue/frm_main.h"

#include "ui/catalogue/macro_list_model.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace keyloom::ui {

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent), m_rows(new MacroListModel(this)) {
    setObjectName("frmMain");
    setWindowTitle("Ostrel Keyloom");
    resize(413, 316);
}

void TfrmMain::setVisible(bool visible) {
    if (visible && lvMacro == nullptr) {
        createControls();
    }
    QWidget::setVisible(visible);
}

// The controls come with the first showing: most starts never show the window, and text
// controls cost a font load.
void TfrmMain::createControls() {
    lvMacro = new QTreeView(this);
    lvMacro->setObjectName("lvMacro");
    lvMacro->setModel(m_rows);
    lvMacro->setRootIsDecorated(false);
    lvMacro->setUniformRowHeights(true);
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

void TfrmMain::showRows(std::vector<MacroRow> rows) {
    m_rows->setRows(std::move(rows));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (onClose) {
        onClose();
    }
    event->accept();
}

}  // namespace keyloom::ui
