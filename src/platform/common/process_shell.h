#pragma once
// Opens programs, documents and addresses: an executable is started directly with its
// parameters split into arguments, never through a shell; anything else goes to xdg-open.
// A program, or xdg-open, that cannot be started is reported, and so is a folder to start in
// that cannot be entered; what the program does once it runs is not.

#include "platform/platform.h"

namespace keyloom::common {

class ProcessShell final : public platform::Shell {
public:
    std::string open(const std::string& command, const std::string& parameters,
                     const std::string& folder) override;
};

}  // namespace keyloom::common
