#pragma once
// Errors the core raises: they end the current operation and reach the error report.

#include <stdexcept>
#include <string>

namespace keyloom {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text the error report shows: the message with a full stop at its end.
std::string errorReportText(const std::string& message);

}  // namespace keyloom
