#include "ui/app/hints.h"

#include "core/app/hint_setting.h"

namespace keyloom::ui {

Hints::Hints(Catalogue& catalogue, TfrmHint& frmHint)
    : m_catalogue(catalogue), m_frmHint(frmHint), m_checkMark(hintsShown(catalogue)) {
    m_frmHint.onFormClose = [this](bool showHintTicked) {
        setCheckMark(hintWindowClosed(m_catalogue, showHintTicked));
    };
}

void Hints::ShowHint(const std::string& text) {
    if (!hintsShown(m_catalogue)) {
        return;
    }
    m_frmHint.mmoHint.setPlainText(QString::fromStdString(text));
    m_frmHint.exec();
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
