#pragma once
// The one place that shows hints: ShowHint for every window that explains what comes next,
// and the "Show Hints" setting with the check mark of the tray menu's "&Show Hints" item.

#include <functional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "ui/app/frm_hint.h"

namespace keyloom::ui {

class Hints {
public:
    // The check mark starts as the setting stands. The window is asked for only when a hint
    // is shown.
    Hints(Catalogue& catalogue, std::function<TfrmHint&()> hintWindow);
    Hints(Catalogue& catalogue, TfrmHint& frmHint)
        : Hints(catalogue, [&frmHint]() -> TfrmHint& { return frmHint; }) {}

    // Shows the text in the hints window until it is closed, when hints are on.
    void ShowHint(const std::string& text);

    // The check mark the tray item shows, and the item being chosen.
    bool checkMark() const { return m_checkMark; }
    void toggleFromMenu();
    // Called whenever the check mark changes, from either way of switching.
    std::function<void(bool checked)> onCheckMarkChanged;

private:
    void setCheckMark(bool checked);

    TfrmHint& frmHint();

    Catalogue& m_catalogue;
    std::function<TfrmHint&()> m_hintWindow;
    TfrmHint* m_frmHint = nullptr;
    bool m_checkMark;
};

}  // namespace keyloom::ui
