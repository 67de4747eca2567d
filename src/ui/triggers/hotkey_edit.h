#pragma once
// The hotkey entry field: shows the combination as it is pressed ("Ctrl+Alt+" while modifiers
// are held, then "Ctrl+Alt+G") and holds its 16-bit hotkey value. A key without Ctrl or Alt is
// no hotkey: it empties the field (value 0, shown greyed as "None"); plain Tab, Shift+Tab,
// Enter, Esc and F1 keep their meaning in the window. While it has the focus the field holds the
// whole keyboard, so that combinations grabbed by Keyloom's hotkeys or by another program reach
// it too. Keys that will not run the macro (another program or another macro holds them) are
// marked with a warning icon and a tooltip that says why; the value is kept all the same.

#include <QAction>
#include <QLineEdit>
#include <cstdint>

#include "core/triggers/hotkey_entry.h"
#include "ui/triggers/hotkey_edit_services.h"

namespace keyloom::ui {

class HotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyEdit(HotKeyEditServices& services, QWidget* parent = nullptr);
    ~HotKeyEdit() override;

    std::uint16_t hotKey() const { return m_entry.value(); }
    // Shows `value`; hotKeyChanged follows when it differs from the value held.
    void setHotKey(std::uint16_t value);

    // The slot of the macro the field edits (0, the default, for a macro still to be made):
    // its own registration does not make its keys taken.
    void setOwnSlot(int slot);

    // Why the keys shown will not run the macro ("" when nothing stands in their way).
    QString takenReason() const { return m_takenReason; }
    // Whether the field holds the keyboard now.
    bool holdsKeyboard() const { return m_holdsKeyboard; }

signals:
    // Every change of the value, by a key pressed in the field or by setHotKey.
    void hotKeyChanged(std::uint16_t value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void takeKeyboard();
    void letKeyboardGo();
    void showEntry();
    void checkTaken();

    HotKeyEditServices& m_services;
    HotkeyEntry m_entry;
    int m_ownSlot = 0;
    bool m_holdsKeyboard = false;
    QString m_takenReason;
    QAction* m_takenMark;
};

}  // namespace keyloom::ui
