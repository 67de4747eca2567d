#pragma once
// The user's simulated typing: a test types characters and moves the caret, and a started
// watch hears of it at once.

#include <string_view>

#include "platform/platform.h"

namespace keyloom::sim {

class SimTypingWatch final : public platform::TypingWatch {
public:
    bool start() override {
        m_watching = canWatch;
        return m_watching;
    }
    void stop() override { m_watching = false; }

    void userTypes(std::u32string_view text) {
        for (const char32_t character : text) {
            if (m_watching && onCharacter) {
                onCharacter(character);
            }
        }
    }
    void userMovesCaret() {
        if (m_watching && onCaretMoved) {
            onCaretMoved();
        }
    }

    // False makes the desktop one that cannot watch other programs' keys.
    bool canWatch = true;
    bool watching() const { return m_watching; }

private:
    bool m_watching = false;
};

}  // namespace keyloom::sim
