#include "ui/catalogue/frm_main.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/catalogue/delete_macro.h"
#include "ui/app/about.h"
#include "ui/app/error_report.h"
#include "ui/app/help_key.h"
#include "ui/app/message_box.h"
#include "ui/app/program_services.h"
#include "ui/catalogue/macro_list_model.h"

namespace keyloom::ui {
namespace {

// A top-level QWidget reads as a plain area to assistive tools; the list window is told as the
// frame it is.
QAccessibleInterface* listWindowAccessible(const QString&, QObject* object) {
    auto* window = qobject_cast<TfrmMain*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

TfrmMain::TfrmMain(ProgramServices& program, QWidget* parent)
    : QWidget(parent), m_rows(new MacroListModel(this)), m_program(program) {
    static const bool accessibleAsFrame = (QAccessible::installFactory(listWindowAccessible), true);
    (void)accessibleAsFrame;
    setObjectName("frmMain");
    setWindowTitle(kProductName);
    resize(413, 316);
}

void TfrmMain::setVisible(bool visible) {
    if (visible) {
        emit rowsWanted();
    }
    const bool first = visible && lvMacro == nullptr;
    if (first) {
        createControls();
    }
    QWidget::setVisible(visible);
    if (first) {
        showList();
    }
}

// The controls come with the first showing: most starts never show the window, and text
// controls cost a font load.
void TfrmMain::createControls() {
    auto* EPImage1 = new QLabel(this);
    EPImage1->setObjectName("EPImage1");
    EPImage1->setAccessibleName("Keyloom");
    EPImage1->setPixmap(QPixmap(":/catalogue/banner.svg"));
    EPImage1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    EPImage1->setFixedHeight(37);
    // All black, its frame too, through the palette: a style sheet costs a style of its own.
    EPImage1->setFrameStyle(QFrame::Panel | QFrame::Plain);
    QPalette black = EPImage1->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::black);
    EPImage1->setPalette(black);
    EPImage1->setAutoFillBackground(true);

    lvMacro = new QTreeView(this);
    lvMacro->setObjectName("lvMacro");
    lvMacro->setAccessibleName(tr("Macros"));
    lvMacro->setRootIsDecorated(false);
    lvMacro->setUniformRowHeights(true);
    lvMacro->setItemsExpandable(false);
    lvMacro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMacro->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMacro->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMacro->setIconSize(QSize(16, 16));
    lvMacro->setContextMenuPolicy(Qt::CustomContextMenu);
    lvMacro->installEventFilter(this);
    lvMacro->viewport()->installEventFilter(this);
    connect(lvMacro, &QTreeView::doubleClicked, this, [this] { lvMacroDblClick(); });
    connect(lvMacro, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu opens on the press, before any release: its items follow the release now.
        lvMacroMouseUp();
        PopupMenu1->popup(lvMacro->viewport()->mapToGlobal(at));
    });

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAccessibleName(tr("Buttons"));
    Panel1->setFixedHeight(28);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(4, 0, 4, 0);
    createButtons(buttons);

    Stat1 = new QStatusBar(this);
    Stat1->setObjectName("Stat1");
    Stat1->setFixedHeight(20);
    Stat1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(EPImage1);
    layout->addWidget(lvMacro);
    layout->addWidget(Panel1);
    layout->addWidget(Stat1);

    createPopupMenu();
    // F1 anywhere in the window, whichever control has the focus.
    onHelpKey(*this, [this] { cmdHelpClick(); });
    // Shift+F10 opens the context menu as the Menu key does, at the chosen row.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), lvMacro);
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        const QModelIndex current = lvMacro->currentIndex();
        emit lvMacro->customContextMenuRequested(
            current.isValid() ? lvMacro->visualRect(current).center() : QPoint(0, 0));
    });
}

// The rows come to the list once the window is asked to appear: laying out a long list then
// goes on while the window manager maps the window.
void TfrmMain::showList() {
    lvMacro->setModel(m_rows);
    lvMacro->header()->setSectionsClickable(false);
    lvMacro->header()->setSectionsMovable(false);
    lvMacro->setColumnWidth(0, 200);
    lvMacro->setColumnWidth(1, 90);
    lvMacro->setColumnWidth(2, 105);
}

void TfrmMain::createButtons(QHBoxLayout* row) {
    addButton(row, "cmdHelp", QT_TR_NOOP("Help"), 55, &TfrmMain::cmdHelpClick);
    addButton(row, "cmdNew", QT_TR_NOOP("New Macro"), 86, &TfrmMain::cmdNewClick);
    cmdProperties = addButton(row, "cmdProperties", QT_TR_NOOP("Edit Macro"), 86,
                              &TfrmMain::cmdPropertiesClick);
    cmdDeleteMacro = addButton(row, "cmdDeleteMacro", QT_TR_NOOP("Delete Macro"), 86,
                               &TfrmMain::cmdDeleteMacroClick);
    addButton(row, "cmdClose", QT_TR_NOOP("Hide"), 86, &TfrmMain::cmdCloseClick);
    row->addStretch();
    cmdProperties->setEnabled(false);
    cmdDeleteMacro->setEnabled(false);
}

QPushButton* TfrmMain::addButton(QHBoxLayout* row, const char* name, const char* caption, int width,
                                 void (TfrmMain::*handler)()) {
    auto* button = new QPushButton(tr(caption), this);
    button->setObjectName(name);
    button->setFixedWidth(width);
    button->setMinimumHeight(21);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    row->addWidget(button);
    return button;
}

void TfrmMain::createPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction(tr("&New Macro"), this, [this] { cmdNewClick(); });
    mnuDelete = PopupMenu1->addAction(tr("&Delete Macro"), this, [this] { cmdDeleteMacroClick(); });
    struct FolderItem {
        const char* name;
        const char* caption;
        TShellFolder folder;
    };
    auto* folders = new QMenu(tr("Create Shortcut..."), PopupMenu1);
    for (const FolderItem& item : {
             FolderItem{"mnuDesktop", QT_TR_NOOP("On &Desktop"), TShellFolder::sfDesktop},
             FolderItem{"mnuStartMenu", QT_TR_NOOP("On &Start Menu"), TShellFolder::sfStartMenu},
             FolderItem{"mnuProgramsMenu", QT_TR_NOOP("On &Programs Menu"),
                        TShellFolder::sfPrograms},
             FolderItem{"mnuStartUpFolder", QT_TR_NOOP("In Start&Up Folder"),
                        TShellFolder::sfStartup},
             FolderItem{"mnuFavorites", QT_TR_NOOP("In &Favorites Folder"),
                        TShellFolder::sfFavorites},
             FolderItem{"mnuPersonal", QT_TR_NOOP("In P&ersonal Folder"), TShellFolder::sfPersonal},
         }) {
        QAction* action = folders->addAction(tr(item.caption), this, [this, folder = item.folder] {
            mnuCreateShortcutClick(folder);
        });
        action->setObjectName(item.name);
    }
    mnuCreateShortcut = PopupMenu1->addMenu(folders);
    PopupMenu1->addAction(tr("Print Macro List"), this, [this] { PrintMacroList(); });
    PopupMenu1->addSeparator();
    mnuProperties =
        PopupMenu1->addAction(tr("&Properties"), this, [this] { cmdPropertiesClick(); });
    mnuDelete->setEnabled(false);
    mnuCreateShortcut->setEnabled(false);
    mnuProperties->setEnabled(false);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvMacro && event->type() == QEvent::KeyRelease) {
        lvMacroKeyUp();
    } else if (watched == lvMacro->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                                  event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress &&
            !lvMacro->indexAt(mouse->position().toPoint()).isValid()) {
            // A press beside the rows leaves no row chosen, as a list view does.
            lvMacro->selectionModel()->clear();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (mouse->button() == Qt::LeftButton) {
                lvMacroClick();
            }
            lvMacroMouseUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// New rows keep the chosen macro chosen, wherever it now is; when it has gone (another copy
// deleted it), nothing is chosen and the items that need a macro are disabled.
void TfrmMain::showRows(std::vector<MacroRow> rows) {
    if (shows(rows)) {
        return;  // the rows, and which is chosen, stay as they are
    }
    const std::optional<int> slot = selectedSlot();
    const std::optional<MacroRow> chosen =
        slot ? std::optional(m_rows->rows().at(static_cast<std::size_t>(*slot - 1))) : std::nullopt;
    m_rows->setRows(std::move(rows));
    if (!chosen) {
        return;
    }
    const std::vector<MacroRow>& now = m_rows->rows();
    const auto same = std::find_if(now.begin(), now.end(), [&](const MacroRow& row) {
        return row.name == chosen->name && row.type == chosen->type;
    });
    if (same == now.end()) {
        apply(listItemChanges(ListAction::kClick, listState()));
        apply(listItemChanges(ListAction::kMouseUp, listState()));
        return;
    }
    const QModelIndex index = m_rows->index(static_cast<int>(same - now.begin()), 0);
    lvMacro->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TfrmMain::shows(const std::vector<MacroRow>& rows) const {
    return m_rows->rows() == rows;
}

// Slots count from 1 and rows from 0, so the first row gives slot 1 and the third gives slot 3.
// This holds only while the list keeps the order of the catalogue. Before the controls exist the
// answer is no slot.
std::optional<int> TfrmMain::selectedSlot() const {
    if (lvMacro == nullptr) {
        return std::nullopt;
    }
    const QModelIndexList selected = lvMacro->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.first().row() + 1;
}

// Needs the controls, as it asks the view for its current index. The selected row and the current
// row are reported separately because Qt tracks them apart: a row can be current without being
// selected.
ListState TfrmMain::listState() const {
    return ListState{m_rows->rowCount() > 0, selectedSlot().has_value(),
                     lvMacro->currentIndex().isValid(), isActiveWindow()};
}

void TfrmMain::apply(const ListItemChanges& changes) {
    const auto enable = [](auto* item, std::optional<bool> enabled) {
        if (enabled) {
            item->setEnabled(*enabled);
        }
    };
    enable(cmdDeleteMacro, changes.deleteButton);
    enable(mnuDelete, changes.deleteMenuItem);
    enable(cmdProperties, changes.editButton);
    enable(mnuProperties, changes.propertiesMenuItem);
    enable(mnuCreateShortcut, changes.createShortcutMenu);
    switch (changes.status) {
        case StatusChange::kKeep:
            break;
        case StatusChange::kShowSelected:
            Stat1->showMessage(
                QString::fromStdString(macroStatusText(m_program.catalogue(), *selectedSlot())));
            break;
        case StatusChange::kClear:
            Stat1->clearMessage();
            break;
    }
}

void TfrmMain::lvMacroClick() {
    apply(listItemChanges(ListAction::kClick, listState()));
}

void TfrmMain::lvMacroMouseUp() {
    apply(listItemChanges(ListAction::kMouseUp, listState()));
}

void TfrmMain::lvMacroKeyUp() {
    apply(listItemChanges(ListAction::kKeyUp, listState()));
}

void TfrmMain::lvMacroDblClick() {
    if (const std::optional<int> slot = selectedSlot()) {
        emit propertiesRequested(*slot);
    }
}

void TfrmMain::cmdPropertiesClick() {
    lvMacroDblClick();
}

void TfrmMain::cmdNewClick() {
    emit newMacroRequested();
}

void TfrmMain::cmdDeleteMacroClick() {
    const std::optional<int> slot = selectedSlot();
    if (!slot) {
        return;
    }
    if (!MessageBox::warningYesNo(this, tr("Warning"),
                                  tr("Are you sure you want to delete this macro?"))) {
        return;
    }
    const MacroRow& row = m_rows->rows().at(static_cast<std::size_t>(*slot - 1));
    try {
        DeleteMacro(m_program.catalogue(), m_program.macroFolder(),
                    ShownMacro{*slot, row.name, row.type},
                    [this](int deleted) { m_program.slotDeleted(deleted); });
    } catch (const CatalogueChanged&) {
        m_program.reloadFromCatalogue();
        throw;
    }
    // The row goes once the catalogue has let the slot go: a failed write leaves the list true.
    m_rows->removeMacroRow(*slot - 1);
    apply(listItemChanges(ListAction::kDeleted, listState()));
    m_program.assignMacroHotKeys();
}

void TfrmMain::cmdHelpClick() {
    emit helpRequested();
}

void TfrmMain::cmdCloseClick() {
    // Without a notification area a hidden window could not be reached again.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
    } else {
        showMinimized();
    }
    emit hiddenByHide();
}

void TfrmMain::mnuCreateShortcutClick(TShellFolder folder) {
    if (const std::optional<int> slot = selectedSlot()) {
        // runGuarded has to be set before the menu can be used, as it is called without a test.
        // The slot is taken before the operation starts, so the shortcut is for the row selected
        // at the click.
        runGuarded([this, folder, slot] { m_program.Shortcut_Create(folder, *slot); });
    }
}

void TfrmMain::PrintMacroList() {
    emit rowsWanted();
    PrintDialog1.PrintMacroList(m_rows->rows());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

}  // namespace keyloom::ui
