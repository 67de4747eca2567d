#pragma once
// Runs an action when a scope is left, normally or by an exception.

#include <utility>

namespace keyloom {

template <typename Action>
class ScopeExit final {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

}  // namespace keyloom
