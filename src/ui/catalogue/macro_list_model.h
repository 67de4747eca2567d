#pragma once
// The macro list's rows as a Qt model: one row per slot, columns name, hotkey and trigger, and
// the picture of the macro's kind. The rows are kept as the catalogue gave them, so a long list
// costs no item objects.

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <string>
#include <vector>

#include "core/catalogue/macro_list.h"

namespace keyloom::ui {

class MacroListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<MacroRow> rows);
    void removeMacroRow(int row);
    // The caption of a row, as the list shows it.
    const std::vector<MacroRow>& rows() const { return m_rows; }

    // index() and flags() are asked once per row when the list is laid out: they answer from
    // the rows at hand, without the base classes' round of rowCount() and columnCount().
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QIcon& picture(int image) const;

    std::vector<MacroRow> m_rows;
    mutable std::array<QIcon, 3> m_pictures;  // loaded when first shown
};

}  // namespace keyloom::ui
