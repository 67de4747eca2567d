#pragma once
// A shell that only remembers what it was asked to open.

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

    void open(const std::string& command, const std::string& parameters,
              const std::string& folder) override {
        opened.push_back({command, parameters, folder});
    }

    std::vector<Request> opened;
};

}  // namespace keyloom::sim
