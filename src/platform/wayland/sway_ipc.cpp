/*
 * Frames requests onto a Unix stream socket and cuts the incoming bytes back into messages.
 * readSome appends to m_buffer and nextMessage takes whole messages off its front, so one split
 * over several reads waits there until it is complete. request and takeEvents both drain that
 * buffer, and the type's top bit tells events from replies. Replies are matched by type alone, so
 * requests go one at a time.
 */
#include "platform/wayland/sway_ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <utility>

namespace keyloom::wayland {
namespace {

// An array of characters without a closing NUL, so sizeof is 6 and the header is 6 + 4 + 4 = 14
// bytes.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 8;
constexpr int kReplyTimeoutMs = 5000;

}  // namespace

std::unique_ptr<SwayIpc> SwayIpc::open(const std::string& path, std::string* error) {
    sockaddr_un address{};
    // The path must be shorter than the array: the zeroed byte left after the copy ends the
    // string.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        *error = "no sway IPC socket (SWAYSOCK is not set)";
        return nullptr;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        *error = "the sway IPC socket " + path + " cannot be reached: " + std::strerror(errno);
        // Closed after the message is built, since close may change errno.
        if (fd >= 0) {
            close(fd);
        }
        return nullptr;
    }
    return std::unique_ptr<SwayIpc>(new SwayIpc(fd));
}

SwayIpc::~SwayIpc() {
    close(m_fd);
}

bool SwayIpc::send(std::uint32_t type, const std::string& payload) {
    std::string message(kMagic, sizeof(kMagic));
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof(length));
    message.append(reinterpret_cast<const char*>(&type), sizeof(type));
    message += payload;
    std::size_t sent = 0;
    while (sent < message.size()) {
        // The socket may take only part of the message, so the loop goes on from `sent`.
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(m_fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool SwayIpc::readSome(int timeoutMs) {
    pollfd readable{m_fd, POLLIN, 0};
    // A timeout counts as "still open"; callers tell from m_buffer whether anything came.
    if (poll(&readable, 1, timeoutMs) <= 0) {
        return true;
    }
    char chunk[4096];
    const ssize_t n = recv(m_fd, chunk, sizeof(chunk), MSG_DONTWAIT);
    // Zero bytes mean that sway closed the connection. EAGAIN and EINTR only mean nothing was read
    // this time.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        return false;
    }
    if (n > 0) {
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<SwayIpc::Message> SwayIpc::nextMessage() {
    if (m_buffer.size() < kHeaderSize) {
        return std::nullopt;
    }
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    // The fields start at bytes 6 and 10, so they are copied out rather than read through a
    // pointer that may be misaligned.
    std::memcpy(&length, m_buffer.data() + sizeof(kMagic), sizeof(length));
    std::memcpy(&type, m_buffer.data() + sizeof(kMagic) + 4, sizeof(type));
    // With a length of 20 the message takes 34 bytes; while only 30 are there, the buffer stays
    // untouched.
    if (m_buffer.size() < kHeaderSize + length) {
        return std::nullopt;
    }
    Message message{type, m_buffer.substr(kHeaderSize, length)};
    m_buffer.erase(0, kHeaderSize + length);
    return message;
}

std::optional<std::string> SwayIpc::request(std::uint32_t type, const std::string& payload) {
    if (!send(type, payload)) {
        return std::nullopt;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // Empties the buffer before reading more, as the reply may already be in it. A reply of
        // another type is dropped.
        while (auto message = nextMessage()) {
            if ((message->type & 0x80000000u) != 0) {
                m_events.push_back(std::move(*message));
            } else if (message->type == type) {
                return message->payload;
            }
        }
        // Waits in short slices so that the deadline is looked at again even when sway stays
        // silent.
        if (!readSome(50)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<SwayIpc::Message> SwayIpc::takeEvents() {
    // Starts at npos so that the first pass runs even on an empty buffer, and ends when a pass
    // adds nothing: 5000 waiting bytes take passes of 4096, 904 and 0.
    for (std::size_t before = std::string::npos; before != m_buffer.size();) {
        before = m_buffer.size();
        if (!readSome(0)) {
            // What arrived before the connection closed is still handed out below.
            break;
        }
    }
    while (auto message = nextMessage()) {
        if ((message->type & 0x80000000u) != 0) {
            m_events.push_back(std::move(*message));
        }
    }
    return std::exchange(m_events, {});
}

bool commandsSucceeded(const std::string& reply) {
    std::string compact;
    std::copy_if(reply.begin(), reply.end(), std::back_inserter(compact),
                 [](char c) { return c != ' ' && c != '\n' && c != '\t'; });
    // Needs at least one success and no failure, so a reply with no results counts as failed. The
    // blanks were removed so that the spacing of the JSON does not matter.
    return compact.find("\"success\":true") != std::string::npos &&
           compact.find("\"success\":false") == std::string::npos;
}

}  // namespace keyloom::wayland
