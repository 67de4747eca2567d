/*
 * Supplies the widgets and wiring that the recording pages share. The makers return widgets owned
 * by the given parent. followRecordingControl() ties an update function to the control for the
 * life of its owner, and that function typically calls showButtons(). connectStopButton() uses an
 * event filter to tell a mnemonic from a click, which clicked() alone does not reveal.
 */
#include "ui/recording/recording_widgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <utility>

namespace keyloom::ui {

QPushButton* recordingButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Works on a copy, as remove() changes the string: "Stop &Recording" is read out as "Stop
    // Recording".
    button->setAccessibleName(QString(caption).remove('&'));
    button->setAutoDefault(false);  // Enter in the typing area types, it does not record
    return button;
}

namespace {

// Whether a button's mnemonic pressed it: the click follows the shortcut a moment later.
class MnemonicWatch final : public QObject {
public:
    // The button is the parent, so the watch is deleted with it.
    explicit MnemonicWatch(QPushButton& button) : QObject(&button) {
        button.installEventFilter(this);
    }
    // Reading clears the flag, so a mouse click after a mnemonic press is not taken for another
    // mnemonic.
    bool takePressed() { return std::exchange(m_pressed, false); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            m_pressed = true;
        }
        // False lets the event go on to the button, which still has to produce the click.
        return false;
    }

private:
    bool m_pressed = false;
};

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

void connectStopButton(QPushButton& button, std::function<void(StopPress)> stop) {
    auto* watch = new MnemonicWatch(button);
    // The watch is the connection's context object, so the lambda cannot run after the watch is
    // gone.
    QObject::connect(&button, &QPushButton::clicked, watch, [watch, stop = std::move(stop)] {
        stop(watch->takePressed() ? StopPress::kMnemonic : StopPress::kClick);
    });
}

QLabel* stopKeysLabel(QWidget* parent) {
    return boldLabel("Shift+Ctrl+F12", parent);
}

QLabel* pageTitle(const QString& title, QWidget* parent) {
    parent->setAccessibleName(title);
    QLabel* label = boldLabel(title, parent);
    QFont font = label->font();
    // A 10 point font becomes 12 point.
    font.setPointSizeF(font.pointSizeF() * 1.2);  // as the assistant's other pages
    label->setFont(font);
    return label;
}

QLabel* pageText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* recordingUnavailableNote(const RecordingControl& control, QWidget* parent) {
    QLabel* label = boldLabel(QCoreApplication::translate("keyloom::ui::RecordingPages",
                                                          "Recording needs an X11 session"),
                              parent);
    label->setObjectName("lblRecordingUnavailable");
    // Set once when the label is made; later changes of the control do not touch it.
    label->setVisible(!control.canRecord());
    return label;
}

void followRecordingControl(QObject& owner, RecordingControl& control,
                            std::function<void()> update) {
    // The control reports only changes, so without this call the owner would show no state until
    // the first one.
    update();
    const int id = control.addListener(update);
    // The listener is removed when the owner goes, since it would otherwise call into a destroyed
    // widget. The lambda keeps a reference to the control, so the control must outlive the owner.
    QObject::connect(&owner, &QObject::destroyed, [&control, id] { control.removeListener(id); });
}

void showButtons(const RecordingControl& control, const RecordButtons& buttons, QPushButton& start,
                 QPushButton& stop, QPushButton& play) {
    // Both must agree: the state may allow a start on a desktop that cannot record, and the button
    // then stays disabled.
    start.setEnabled(buttons.start && control.canRecord());
    stop.setEnabled(buttons.stop);
    play.setEnabled(buttons.play);
}

}  // namespace keyloom::ui
