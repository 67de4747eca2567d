/*
 * Encodes, checks and reads back journals of input events. Reading takes two passes over one
 * descriptor: open() validates the header and each record and counts the playable ones, then
 * rewinds, and next() hands them out chunk by chunk, checking each again. Writing gathers encoded
 * bytes in a pending buffer that flush() sends to the file, the header first; the first error is
 * kept and stops later writes. The encoders and decoders share fixed byte offsets, so a change to
 * one side needs the same change to the other and a new format version.
 */
#include "platform/common/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/catalogue/file_system.h"

namespace keyloom::journal {
namespace {

constexpr std::string_view kMagic = "KEYLOOMJ";
// magic, version, flags, min keycode, reserved byte, keycode count
constexpr std::size_t kFixedHeaderSize = 8 + 2 + 2 + 1 + 1 + 2;
constexpr std::size_t kChecksumSize = 4;

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void putU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void putU32(std::string& out, std::uint32_t value) {
    putU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    putU16(out, static_cast<std::uint16_t>(value >> 16));
}

// The caller makes sure that two bytes exist at `at`, as the index is not checked. The unsigned
// casts keep a byte such as 0xFF from being sign-extended into the other half.
std::uint16_t getU16(std::string_view in, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                      static_cast<unsigned char>(in[at + 1]) << 8);
}

std::uint32_t getU32(std::string_view in, std::size_t at) {
    // The high half is widened before the shift, which would otherwise happen in a signed int and
    // could reach its sign bit.
    return getU16(in, at) | static_cast<std::uint32_t>(getU16(in, at + 2)) << 16;
}

// FNV-1a: catches a header that was damaged after it was written.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// Reads up to `size` bytes, fewer only at the end of the file (or on a read error).
std::string readUpTo(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size - filled);
        // A signal interrupted the read before any byte arrived: try again rather than take it for
        // the end.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

// Needs a whole record of kEventSize bytes. Bytes 6 and 7 have no place in Event, which is why
// checkEvent also takes the raw record. The type byte is taken over unchecked; checkEvent refuses
// unknown values.
Event decodeEvent(std::string_view record) {
    Event event;
    event.timeMs = getU32(record, 0);
    event.type = static_cast<EventType>(record[4]);
    event.detail = static_cast<std::uint8_t>(record[5]);
    // The signed cast brings back negative positions: 0xFFFF becomes -1.
    event.x = static_cast<std::int16_t>(getU16(record, 8));
    event.y = static_cast<std::int16_t>(getU16(record, 10));
    return event;
}

// `index` counts from 0, the message from 1.
std::string damagedEvent(std::uint64_t index, const std::string& problem) {
    return "is damaged: event " + std::to_string(index + 1) + " " + problem;
}

bool isAllZero(std::string_view bytes) {
    return bytes.find_first_not_of('\0') == std::string_view::npos;
}

// The reason why a record cannot be played, "" when it can.
std::string checkEvent(const Event& event, std::uint32_t previousTime, const Header& header,
                       std::string_view record) {
    if (record[6] != 0 || record[7] != 0) {
        return "has a reserved field set";
    }
    // Equal times are accepted: several events may fall in the same millisecond.
    if (event.timeMs < previousTime) {
        return "goes back in time";
    }
    switch (event.type) {
        case EventType::kKeyPress:
        case EventType::kKeyRelease:
            // With minKeycode 8 and 248 keysyms, keycodes 8 to 255 pass. The lower bound is tested
            // first, so the subtraction cannot go negative.
            if (event.detail < header.minKeycode ||
                event.detail - header.minKeycode >= static_cast<int>(header.keysyms.size())) {
                return "names a keycode outside the recorded keymap";
            }
            return {};
        case EventType::kButtonPress:
        case EventType::kButtonRelease:
        case EventType::kMotion:
            if ((header.flags & kFlagKeyStrokesOnly) != 0) {
                return "is a pointer event in a keystrokes-only journal";
            }
            if (event.type == EventType::kMotion) {
                return event.detail != 0 ? "is a motion with a button number" : "";
            }
            return event.detail == 0 ? "names button 0" : "";
    }
    // Reached by type bytes outside the enumeration, such as 0 or 6; the cases above all return.
    return "has an unknown event type " + std::to_string(static_cast<int>(event.type));
}

}  // namespace

std::string encodeHeader(const Header& header) {
    std::string out(kMagic);
    putU16(out, kFormatVersion);
    putU16(out, header.flags);
    out.push_back(static_cast<char>(header.minKeycode));
    out.push_back('\0');
    putU16(out, static_cast<std::uint16_t>(header.keysyms.size()));
    for (auto keysym : header.keysyms) {
        putU32(out, keysym);
    }
    // The checksum covers all bytes written so far, magic included, and is computed before its own
    // four are appended. A header with 2 keysyms takes 16 + 8 + 4 = 28 bytes.
    putU32(out, checksum(out));
    return out;
}

// Twelve bytes: time at 0, type at 4, detail at 5, two reserved zeros at 6, x at 8 and y at 10, as
// decodeEvent reads them.
std::string encodeEvent(const Event& event) {
    std::string out;
    putU32(out, event.timeMs);
    out.push_back(static_cast<char>(event.type));
    out.push_back(static_cast<char>(event.detail));
    putU16(out, 0);
    putU16(out, static_cast<std::uint16_t>(event.x));
    putU16(out, static_cast<std::uint16_t>(event.y));
    return out;
}

std::unique_ptr<JournalReader> JournalReader::open(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Opening a directory for reading succeeds, so it has to be refused separately.
    if (fd < 0 || fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        *error = "Cannot open journal file " + path;
        return nullptr;
    }
    // The reader owns the descriptor from here on, so the early return below closes it through the
    // destructor.
    std::unique_ptr<JournalReader> reader(new JournalReader(fd, path));
    std::string problem = reader->readHeader();
    const off_t recordsStart = lseek(fd, 0, SEEK_CUR);
    if (problem.empty()) {
        problem = reader->checkRecords();
    }
    if (!problem.empty()) {
        *error = "Journal file " + path + " " + problem;
        return nullptr;
    }
    // Back to the first record for playing. The emptied chunk makes next() read afresh, while
    // m_count keeps the result of the check.
    lseek(fd, recordsStart, SEEK_SET);
    reader->m_chunk.clear();
    reader->m_at = 0;
    return reader;
}

JournalReader::~JournalReader() {
    ::close(m_fd);
}

std::string JournalReader::readHeader() {
    std::string bytes = readUpTo(m_fd, kFixedHeaderSize);
    if (bytes.empty()) {
        return "is empty";
    }
    // Compares only as many bytes as there are, so a file cut off after "KEYL" is reported as
    // incomplete, not as something other than a journal.
    if (std::string_view(bytes).substr(0, kMagic.size()) != kMagic.substr(0, bytes.size())) {
        return "is not a Keyloom journal";
    }
    if (bytes.size() < kFixedHeaderSize) {
        return "is incomplete: its header was not fully written";
    }
    // Checked before the remaining fields, whose layout holds for this version only.
    const auto version = getU16(bytes, 8);
    if (version != kFormatVersion) {
        return "has format version " + std::to_string(version) + "; this Keyloom reads version " +
               std::to_string(kFormatVersion);
    }
    m_header.flags = getU16(bytes, 10);
    m_header.minKeycode = static_cast<std::uint8_t>(bytes[12]);
    const std::size_t keycodes = getU16(bytes, 14);
    // The count has 16 bits, so even a damaged one asks for at most 16 + 4 * 65535 + 4 = 262160
    // bytes.
    const std::size_t headerSize = kFixedHeaderSize + 4 * keycodes + kChecksumSize;
    bytes += readUpTo(m_fd, headerSize - kFixedHeaderSize);
    if (bytes.size() < headerSize) {
        return "is incomplete: its header was not fully written";
    }
    const std::string_view checked = std::string_view(bytes).substr(0, headerSize - kChecksumSize);
    if (getU32(bytes, headerSize - kChecksumSize) != checksum(checked)) {
        return "is damaged: its header does not match its checksum";
    }
    for (std::size_t i = 0; i < keycodes; ++i) {
        m_header.keysyms.push_back(getU32(bytes, kFixedHeaderSize + 4 * i));
    }
    return {};
}

// A crash while appending leaves a torn last record, or (on some file systems) records of
// zeros that were never written: both are dropped, every earlier event plays. Zero records
// followed by another record are damage, reported at the first of them.
std::string JournalReader::checkRecords() {
    std::uint64_t index = 0;
    std::uint32_t previousTime = 0;
    std::optional<std::uint64_t> zerosFrom;
    std::uint32_t timeBeforeZeros = 0;
    while (readChunk()) {
        for (; m_at < m_chunk.size(); m_at += kEventSize, ++index) {
            const auto record = std::string_view(m_chunk).substr(m_at, kEventSize);
            if (isAllZero(record)) {
                if (!zerosFrom) {
                    zerosFrom = index;
                    timeBeforeZeros = previousTime;
                }
                continue;
            }
            if (zerosFrom) {
                // The reason depends on the time before the zeros: after an event at 500 ms the
                // zero record "goes back in time"; after time 0 it "has an unknown event type 0".
                const std::string zeros(kEventSize, '\0');
                return damagedEvent(*zerosFrom, checkEvent(Event{0, EventType{0}, 0, 0, 0},
                                                           timeBeforeZeros, m_header, zeros));
            }
            const Event event = decodeEvent(record);
            if (auto problem = checkEvent(event, previousTime, m_header, record);
                !problem.empty()) {
                return damagedEvent(index, problem);
            }
            previousTime = event.timeMs;
            // Moves on only for a playable record: three events followed by two zero records give
            // 3.
            m_count = index + 1;
        }
    }
    return {};
}

bool JournalReader::readChunk() {
    m_chunk = readUpTo(m_fd, kReadChunkRecords * kEventSize);
    // readUpTo falls short only at the end, so chunks start on record boundaries. A last read of
    // 30 bytes keeps 24, two whole records.
    m_chunk.resize(m_chunk.size() - m_chunk.size() % kEventSize);  // a torn last record
    m_at = 0;
    return !m_chunk.empty();
}

bool JournalReader::next(Event& event) {
    // The count is tested first, so zero records at the end are never handed out.
    if (m_read == m_count || (m_at == m_chunk.size() && !readChunk())) {
        return false;
    }
    const auto record = std::string_view(m_chunk).substr(m_at, kEventSize);
    event = decodeEvent(record);
    if (!checkEvent(event, m_previousTime, m_header, record).empty()) {
        m_count = m_read;  // changed since it was checked: nothing more plays
        return false;
    }
    m_at += kEventSize;
    ++m_read;
    m_previousTime = event.timeMs;
    return true;
}

ReadResult readJournal(const std::string& path) {
    std::string error;
    const auto reader = JournalReader::open(path, &error);
    if (!reader) {
        return {std::nullopt, error};
    }
    Journal journal{reader->header(), {}};
    for (Event event; reader->next(event);) {
        journal.events.push_back(event);
    }
    return {std::move(journal), {}};
}

std::unique_ptr<JournalWriter> JournalWriter::create(const std::string& path, const Header& header,
                                                     std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // An existing file keeps its mode through O_TRUNC: make it the owner's alone as well.
    if (fd < 0 || fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        if (error != nullptr) {
            *error = "Cannot create journal file " + path + ": " + std::strerror(errno);
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return nullptr;
    }
    std::unique_ptr<JournalWriter> writer(new JournalWriter(fd, path));
    writer->m_pending = encodeHeader(header);
    if (!writer->flush()) {
        if (error != nullptr) {
            *error = writer->failure();
        }
        writer->discard();  // an empty file would pass for a journal
        return nullptr;
    }
    return writer;
}

// After close() or discard() the descriptor is -1 and nothing is left to do. A failure here goes
// unreported; a caller that needs the result calls close() itself.
JournalWriter::~JournalWriter() {
    if (m_fd >= 0) {
        close();
    }
}

// Only memory is touched; the event reaches the file with the next flush().
void JournalWriter::append(const Event& event) {
    m_pending += encodeEvent(event);
}

void JournalWriter::fail() {
    if (m_errno == 0) {
        // Later failures often follow from the first, so its errno stays; EIO stands in when none
        // was set.
        m_errno = errno != 0 ? errno : EIO;
    }
}

bool JournalWriter::flush() {
    // Nothing is written after a failure, so no later batch lands behind a torn record. The
    // pending bytes are dropped either way, and each later flush() returns false too.
    if (m_errno == 0 && !fs::writeAll(m_fd, m_pending)) {
        fail();
    }
    m_pending.clear();
    return m_errno == 0;
}

bool JournalWriter::close() {
    flush();
    // Closing alone does not put the data on disk. The descriptor is closed even if this fails.
    if (fsync(m_fd) != 0) {
        fail();
    }
    if (::close(m_fd) != 0) {
        fail();
    }
    m_fd = -1;
    return m_errno == 0;
}

// Pending events are dropped, not flushed, as the file is removed anyway.
void JournalWriter::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    ::unlink(m_path.c_str());
}

std::string JournalWriter::failure() const {
    return "Cannot write journal file " + m_path + ": " + std::strerror(m_errno);
}

}  // namespace keyloom::journal
