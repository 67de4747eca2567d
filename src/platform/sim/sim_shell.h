#pragma once
// A shell that only remembers what it was asked to open, and fails as it is told to.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace keyloom::sim {

class SimShell final : public platform::Shell {
public:
    struct Request {
        std::string command;
        std::string parameters;
        std::string folder;
        bool operator==(const Request&) const = default;
    };

    std::string open(const std::string& command, const std::string& parameters,
                     const std::string& folder) override {
        opened.push_back({command, parameters, folder});
        return failure;
    }

    std::vector<Request> opened;
    std::string failure;  // what every open returns
};

}  // namespace keyloom::sim
