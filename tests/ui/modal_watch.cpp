#include "modal_watch.h"

#include <QApplication>

namespace keyloom::testing {

ModalWatch::ModalWatch(std::vector<Answer> answers) : m_answers(std::move(answers)) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

ModalWatch::~ModalWatch() {
    m_timer.stop();
}

void ModalWatch::look() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal == nullptr || !modal->isVisible() || modal == m_last) {
        return;
    }
    m_last = modal;
    m_seen.push_back(modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName());
    Answer answer = [](QDialog& dialog) { dialog.reject(); };
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.erase(m_answers.begin());
    }
    // Answered from an event of its own: an answer may open a modal window in turn, which the
    // watch then sees while the answer waits for it.
    QTimer::singleShot(0, modal, [this, modal, answer] {
        answer(*modal);
        // Shown again later, the same window is a new one to answer.
        if (!modal->isVisible() && m_last == modal) {
            m_last = nullptr;
        }
    });
}

}  // namespace keyloom::testing
