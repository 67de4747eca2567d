#pragma once
// System calls that a signal can interrupt are repeated until they finish or fail otherwise.

#include <cerrno>

namespace keyloom::fs {

template <typename Call>
auto retryInterrupted(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) {
        result = call();
    }
    return result;
}

}  // namespace keyloom::fs
