#pragma once
// The macro list window: one row per catalogue slot (name, hotkey, window trigger).

#include <QWidget>
#include <functional>
#include <vector>

#include "core/catalogue/macro_list.h"

class QTreeView;

namespace keyloom::ui {

class TfrmMain final : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

    void showRows(std::vector<MacroRow> rows);
    void setVisible(bool visible) override;

    // Called with the window still visible when it is hidden by "Hide" or closed.
    std::function<void()> onHide;
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();

    class MacroListModel* m_rows;
    QTreeView* lvMacro = nullptr;
};

}  // namespace keyloom::ui
