#pragma once
// The macro list's rows as a Qt model: one row per slot, columns name, hotkey and trigger.
// The rows are kept as the catalogue gave them, so a long list costs no item objects.

#include <QAbstractTableModel>
#include <vector>

#include "core/catalogue/macro_list.h"

namespace keyloom::ui {

class MacroListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<MacroRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<MacroRow> m_rows;
};

}  // namespace keyloom::ui
