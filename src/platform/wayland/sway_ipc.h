#pragma once
// A connection to sway's IPC socket (SWAYSOCK), in the i3-ipc framing: the magic "i3-ipc",
// the payload's length and the message type, both 32-bit in the machine's byte order, then
// the payload (JSON).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keyloom::wayland {

class SwayIpc final {
public:
    static constexpr std::uint32_t kRunCommand = 0;
    static constexpr std::uint32_t kSubscribe = 2;
    static constexpr std::uint32_t kBindingEvent = 0x80000005;

    struct Message {
        std::uint32_t type = 0;
        std::string payload;
    };

    // nullptr and why when the socket cannot be reached.
    static std::unique_ptr<SwayIpc> open(const std::string& path, std::string* error);
    ~SwayIpc();
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    int fileDescriptor() const { return m_fd; }
    // Sends a message and waits (at most a few seconds) for its reply; nullopt when the
    // connection failed. Events that come first are kept for takeEvents().
    std::optional<std::string> request(std::uint32_t type, const std::string& payload);
    // The events that have arrived, read without blocking.
    std::vector<Message> takeEvents();

private:
    explicit SwayIpc(int fd) : m_fd(fd) {}
    bool send(std::uint32_t type, const std::string& payload);
    // Reads what the socket has, waiting at most `timeoutMs`; false when it is closed.
    bool readSome(int timeoutMs);
    std::optional<Message> nextMessage();

    int m_fd;
    std::string m_buffer;
    std::vector<Message> m_events;
};

// Whether a RUN_COMMAND reply says that every command succeeded.
bool commandsSucceeded(const std::string& reply);

}  // namespace keyloom::wayland
