#pragma once
// The macro list window: one row per catalogue slot (name, hotkey, window trigger).

#include <QWidget>
#include <functional>
#include <vector>

#include "core/catalogue/macro_list.h"

class QTreeWidget;

namespace keyloom::ui {

class TfrmMain final : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

    void showRows(const std::vector<MacroRow>& rows);
    int rowCount() const;

    // Called with the window still visible when it is hidden by "Hide" or closed.
    std::function<void()> onHide;
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTreeWidget* lvMacro;
};

}  // namespace keyloom::ui
