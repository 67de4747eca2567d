#pragma once
// The last act of a process told to end: the server keeps XTest input pressed after its client
// has gone, so a connection kept aside for this cuts the program's own connection off the
// server (nothing it still sends is carried out), lets go of every key and button that is down
// and gives Caps Lock back if the program had switched it off to type. Meant for a thread of its
// own: it works whatever the other threads are doing. This header carries no Xlib type, so Qt code
// can include it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::x11 {

class InputRelease final : public platform::InputRelease {
public:
    // `mainClientResource` is a resource of the connection to cut off. nullptr and a message
    // when the display cannot be opened.
    static std::unique_ptr<InputRelease> open(std::uint64_t mainClientResource, std::string* error);
    ~InputRelease() override;
    InputRelease(const InputRelease&) = delete;
    InputRelease& operator=(const InputRelease&) = delete;

    // Cuts the main connection off, releases what is held, gives Caps Lock back and ends the
    // process with `exitCode`. When another thread is ending the process already, waits for it.
    [[noreturn]] void endProcess(int exitCode) override;

private:
    struct Impl;
    explicit InputRelease(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace keyloom::x11
