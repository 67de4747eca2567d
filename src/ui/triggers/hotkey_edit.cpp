#include "ui/triggers/hotkey_edit.h"

#include <QKeyEvent>
#include <QStyle>

namespace keyloom::ui {
namespace {

// Keys the window keeps for itself when pressed without Ctrl or Alt: moving the focus on,
// the default button, Cancel and help. With no Ctrl or Alt they would make no hotkey anyway.
bool keptByWindow(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F1:
            return true;
        default:
            return false;
    }
}

// The modifiers down once the event has happened: Qt reports those down before a modifier
// key's own press or release.
HeldModifiers heldAfter(const QKeyEvent& event, std::uint8_t virtualKey, bool press) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    HeldModifiers held{(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
                       (modifiers & Qt::AltModifier) != 0};
    switch (virtualKey) {
        case platform::vk::kShift:
            held.shift = press;
            break;
        case platform::vk::kControl:
            held.ctrl = press;
            break;
        case platform::vk::kMenu:
            held.alt = press;
            break;
        default:
            break;
    }
    return held;
}

}  // namespace

HotKeyEdit::HotKeyEdit(HotKeyEditServices& services, QWidget* parent)
    : QLineEdit(parent),
      m_services(services),
      m_entry(services.keyboardLayout()),
      m_takenMark(new QAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), tr("Keys taken"),
                              this)) {
    setPlaceholderText(tr("None"));
    setAccessibleName(tr("HotKey"));
    // Only keys change the value: no typing, pasting or dropping of text.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Hidden once it is in the field: the field shows the button of an action hidden before.
    addAction(m_takenMark, QLineEdit::TrailingPosition);
    m_takenMark->setVisible(false);
}

HotKeyEdit::~HotKeyEdit() {
    letKeyboardGo();
}

void HotKeyEdit::setHotKey(std::uint16_t value) {
    const bool changed = value != m_entry.value();
    m_entry.setValue(value);
    showEntry();
    checkTaken();
    if (changed) {
        emit hotKeyChanged(value);
    }
}

void HotKeyEdit::setOwnSlot(int slot) {
    m_ownSlot = slot;
    checkTaken();
}

bool HotKeyEdit::event(QEvent* event) {
    // Claimed before the window's shortcuts and mnemonics see them ("&Next" is Alt+N).
    if (event->type() == QEvent::ShortcutOverride) {
        if (!keptByWindow(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
    return QLineEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
    if (keptByWindow(*event)) {
        event->ignore();
        return;
    }
    const std::uint8_t key =
        m_services.virtualKeyOfKey(event->nativeScanCode(), event->nativeVirtualKey());
    const bool changed = m_entry.keyDown(key, heldAfter(*event, key, true));
    showEntry();
    if (changed) {
        checkTaken();
        emit hotKeyChanged(m_entry.value());
    }
    event->accept();
}

void HotKeyEdit::keyReleaseEvent(QKeyEvent* event) {
    if (keptByWindow(*event)) {
        event->ignore();
        return;
    }
    const std::uint8_t key =
        m_services.virtualKeyOfKey(event->nativeScanCode(), event->nativeVirtualKey());
    m_entry.keyUp(key, heldAfter(*event, key, false));
    showEntry();
    event->accept();
}

void HotKeyEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    takeKeyboard();
    checkTaken();  // another program may have taken the keys meanwhile
}

void HotKeyEdit::focusOutEvent(QFocusEvent* event) {
    letKeyboardGo();
    m_entry.setValue(m_entry.value());  // modifiers left half-pressed are not a combination
    showEntry();
    QLineEdit::focusOutEvent(event);
}

void HotKeyEdit::hideEvent(QHideEvent* event) {
    letKeyboardGo();
    QLineEdit::hideEvent(event);
}

void HotKeyEdit::takeKeyboard() {
    if (!m_holdsKeyboard && isVisible()) {
        grabKeyboard();
        m_holdsKeyboard = true;
    }
}

void HotKeyEdit::letKeyboardGo() {
    if (m_holdsKeyboard) {
        QWidget::releaseKeyboard();
        m_holdsKeyboard = false;
    }
}

void HotKeyEdit::showEntry() {
    const QString text = QString::fromStdString(m_entry.text());
    if (text != this->text()) {
        setText(text);
    }
}

void HotKeyEdit::checkTaken() {
    m_takenReason = QString::fromStdString(
        m_entry.value() == 0 ? std::string()
                             : m_services.hotkeyTakenReason(m_entry.value(), m_ownSlot));
    m_takenMark->setVisible(!m_takenReason.isEmpty());
    m_takenMark->setToolTip(m_takenReason);
    setToolTip(m_takenReason);
    setAccessibleDescription(m_takenReason);
}

}  // namespace keyloom::ui
