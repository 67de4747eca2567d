#pragma once
// The journal file: a header with the format version and the keymap facts replay needs, then
// fixed-size event records appended as they are recorded (docs/journal-format.md). No X11
// here, so the format is testable without a display.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace keyloom::journal {

constexpr std::uint16_t kFormatVersion = 1;
constexpr std::uint16_t kFlagKeyStrokesOnly = 1;
constexpr std::size_t kEventSize = 12;
// A journal is read this many records at a time (48 KiB).
constexpr std::size_t kReadChunkRecords = 4096;

enum class EventType : std::uint8_t {
    kKeyPress = 1,
    kKeyRelease = 2,
    kButtonPress = 3,
    kButtonRelease = 4,
    kMotion = 5,
};

struct Event {
    std::uint32_t timeMs = 0;  // since the first event of the recording
    EventType type = EventType::kKeyPress;
    std::uint8_t detail = 0;  // keycode or button; 0 for motion
    std::int16_t x = 0;       // pointer position on the root window
    std::int16_t y = 0;

    bool operator==(const Event&) const = default;
};

struct Header {
    std::uint16_t flags = 0;
    std::uint8_t minKeycode = 8;
    // The keysym of each keycode from minKeycode on (its first level, 0 for none): replay
    // finds the key by this keysym, so the same keys arrive after a keymap change.
    std::vector<std::uint32_t> keysyms;

    bool operator==(const Header&) const = default;
};

struct Journal {
    Header header;
    std::vector<Event> events;
};

// A journal, or the reason why it cannot be played ("Journal file ... is damaged ...").
struct ReadResult {
    std::optional<Journal> journal;
    std::string error;
};

std::string encodeHeader(const Header& header);
std::string encodeEvent(const Event& event);

// Reads a journal file a bounded chunk at a time, so that a journal of any length plays in
// little memory.
class JournalReader final {
public:
    // Opens the file and reads it through once, checking its header and every record, so that
    // a damaged file is refused before anything of it plays: nullptr and the reason otherwise
    // ("Cannot open journal file ...", "Journal file ... is damaged ...").
    static std::unique_ptr<JournalReader> open(const std::string& path, std::string* error);
    ~JournalReader();
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;

    const Header& header() const { return m_header; }
    // The playable events: a torn last record and zero records at the end not counted.
    std::uint64_t eventCount() const { return m_count; }
    // Reads the next event; false after the last one, and when the file has changed since it
    // was checked so that the next record cannot be played.
    bool next(Event& event);

private:
    JournalReader(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    std::string readHeader();
    std::string checkRecords();
    // The next chunk of whole records into m_chunk; false at the end of the file.
    bool readChunk();

    int m_fd;
    std::string m_path;
    Header m_header;
    std::uint64_t m_count = 0;
    std::uint64_t m_read = 0;
    std::uint32_t m_previousTime = 0;
    std::string m_chunk;
    std::size_t m_at = 0;  // in m_chunk
};

// The whole journal at once (for journals known to be small); the messages of
// JournalReader::open.
ReadResult readJournal(const std::string& path);

// Writes a journal as it is recorded: the header at once, then the events in batches, so
// that a crash leaves every event up to the last flush() in a playable file.
class JournalWriter final {
public:
    // Creates (or truncates) the file readable and writable by its owner only; nullptr and
    // a message when that fails (a file it made is removed again).
    static std::unique_ptr<JournalWriter> create(const std::string& path, const Header& header,
                                                 std::string* error);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    void append(const Event& event);
    // Writes the events appended since the last flush; false when the write failed.
    bool flush();
    // Flushes, syncs to disk and closes; false when anything failed on the way.
    bool close();
    // Closes and removes the file.
    void discard();
    // "Cannot write journal file <path>: <why the first failed write failed>".
    std::string failure() const;

private:
    JournalWriter(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    void fail();

    int m_fd;
    std::string m_path;
    std::string m_pending;
    int m_errno = 0;  // of the first failure
};

}  // namespace keyloom::journal
