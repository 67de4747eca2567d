#include "ui/catalogue/macro_list_model.h"

namespace keyloom::ui {
namespace {

constexpr int kColumns = 3;  // name, hotkey, trigger

}  // namespace

void MacroListModel::setRows(std::vector<MacroRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void MacroListModel::removeMacroRow(int row) {
    // A row out of range is ignored. Otherwise the rows below move up by one: removing row 1 of 3
    // turns row 2 into row 1.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

QModelIndex MacroListModel::index(int row, int column, const QModelIndex& parent) const {
    const bool inList = !parent.isValid() && row >= 0 && column >= 0 && column < kColumns &&
                        static_cast<std::size_t>(row) < m_rows.size();
    return inList ? createIndex(row, column) : QModelIndex();
}

Qt::ItemFlags MacroListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

int MacroListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children; without this a view would treat the
    // table as a tree.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int MacroListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant MacroListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const MacroRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DecorationRole) {
        // Only the name column carries a picture, and kNoImage is sorted out here because
        // picture() uses the number as an index.
        return index.column() == 0 && row.image != MacroRow::kNoImage ? picture(row.image)
                                                                      : QVariant();
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case 0:
            return QString::fromStdString(row.name);
        case 1:
            return QString::fromStdString(row.hotkeyText);
        default:
            return QString::fromStdString(row.trigger);
    }
}

QVariant MacroListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    static const char* const kTitles[] = {QT_TR_NOOP("Macro Name"), QT_TR_NOOP("Shortcut Keys"),
                                          QT_TR_NOOP("Window Trigger")};
    return section >= 0 && section < kColumns ? tr(kTitles[section]) : QVariant();
}

const QIcon& MacroListModel::picture(int image) const {
    static const char* const kFiles[] = {":/catalogue/launch.svg", ":/catalogue/keystrokes.svg",
                                         ":/catalogue/mouse_and_keys.svg"};
    QIcon& icon = m_pictures.at(static_cast<std::size_t>(image));
    // Each icon is loaded at its first use and kept for later calls.
    if (icon.isNull()) {
        icon = QIcon(kFiles[image]);
    }
    return icon;
}

}  // namespace keyloom::ui
