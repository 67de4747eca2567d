/*
 * Shows hint texts while the setting allows it. The box in the hints window and the menu item both
 * end in setCheckMark, which stores the mark and tells the listener.
 */
#include "ui/app/hints.h"

#include <utility>

#include "core/app/hint_setting.h"

namespace keyloom::ui {

Hints::Hints(Catalogue& catalogue, std::function<TfrmHint&()> hintWindow)
    : m_catalogue(catalogue),
      m_hintWindow(std::move(hintWindow)),
      m_checkMark(hintsShown(catalogue)) {}

TfrmHint& Hints::frmHint() {
    if (!m_frmHint) {
        m_frmHint = &m_hintWindow();
        // Connected once, when the window is first fetched. The lambda uses this object, which
        // must therefore outlive the window's signals.
        QObject::connect(m_frmHint, &TfrmHint::closed, m_frmHint, [this](bool showHintTicked) {
            setCheckMark(hintWindowClosed(m_catalogue, showHintTicked));
        });
    }
    return *m_frmHint;
}

void Hints::ShowHint(const std::string& text) {
    if (!hintsShown(m_catalogue)) {
        return;
    }
    TfrmHint& window = frmHint();
    window.mmoHint.setPlainText(QString::fromStdString(text));
    window.exec();
}

void Hints::toggleFromMenu() {
    setCheckMark(showHintsChosen(m_catalogue, m_checkMark));
}

void Hints::setCheckMark(bool checked) {
    m_checkMark = checked;
    if (onCheckMarkChanged) {
        onCheckMarkChanged(checked);
    }
}

}  // namespace keyloom::ui
