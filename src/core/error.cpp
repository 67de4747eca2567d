/*
 * Closes a message with a full stop unless it is empty or already has one.
 */
#include "core/error.h"

namespace keyloom {

std::string errorReportText(const std::string& message) {
    if (message.empty() || message.back() == '.') {
        return message;
    }
    return message + ".";
}

}  // namespace keyloom
