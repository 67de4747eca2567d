#pragma once
// Answers the modal windows an action opens, in the order they open, while the action runs:
// each answer sees the window, and the watch notes what the window was. A window that no
// answer is left for is closed (rejected) and noted, so that no action waits for ever.

#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace keyloom::testing {

class ModalWatch {
public:
    using Answer = std::function<void(QDialog& modal)>;
    explicit ModalWatch(std::vector<Answer> answers = {});
    ~ModalWatch();

    // The object name (or, without one, the title) of every modal window seen, in order.
    const std::vector<QString>& seen() const { return m_seen; }

private:
    void look();

    std::vector<Answer> m_answers;
    std::vector<QString> m_seen;
    QWidget* m_last = nullptr;
    QTimer m_timer;
};

}  // namespace keyloom::testing
