// The journal file format without a display: round trips, crash leftovers, damage, modes.

#include "platform/common/journal_file.h"
#include "support/printable.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace keyloom::journal {
namespace {

Header sampleHeader() {
    Header header;
    header.minKeycode = 8;
    header.keysyms = {0, 0xff1b, 0x31, 0x61, 0xffe1};  // keycodes 8..12
    return header;
}

std::vector<Event> sampleEvents() {
    return {
        {0, EventType::kKeyPress, 11, 10, 20},
        {5, EventType::kKeyRelease, 11, 10, 20},
        {5, EventType::kMotion, 0, -3, 1023},
        {70000, EventType::kButtonPress, 1, 640, 512},
        {70010, EventType::kButtonRelease, 1, 640, 512},
    };
}

std::string sampleBytes() {
    std::string bytes = encodeHeader(sampleHeader());
    for (const auto& event : sampleEvents()) {
        bytes += encodeEvent(event);
    }
    return bytes;
}

const std::size_t kHeaderSize = encodeHeader(sampleHeader()).size();

// The journal file the bytes go into for readBytes.
const std::string& bytesPath() {
    static const keyloom::testing::TempDir folder;
    static const std::string path = folder.file("j.dat");
    return path;
}

// `bytes` as a journal file, read back.
ReadResult readBytes(const std::string& bytes) {
    std::ofstream(bytesPath(), std::ios::binary | std::ios::trunc) << bytes;
    return readJournal(bytesPath());
}

TEST(JournalFile, EncodedJournalParsesBackUnchanged) {
    const auto result = readBytes(sampleBytes());
    ASSERT_TRUE(result.journal) << result.error;
    EXPECT_EQ(result.journal->header, sampleHeader());
    EXPECT_EQ(result.journal->events, sampleEvents());
}

TEST(JournalFile, HeaderWithoutEventsIsAnEmptyJournal) {
    const auto result = readBytes(encodeHeader(sampleHeader()));
    ASSERT_TRUE(result.journal) << result.error;
    EXPECT_TRUE(result.journal->events.empty());
}

// What a crash while appending leaves behind: the complete events before it still play.
struct CrashCase {
    const char* name;
    std::string tail;
    std::size_t eventsKept;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class JournalCrashTail : public ::testing::TestWithParam<CrashCase> {};

TEST_P(JournalCrashTail, CompleteEventsPlay) {
    const auto& param = GetParam();
    const auto result = readBytes(sampleBytes() + param.tail);
    ASSERT_TRUE(result.journal) << result.error;
    EXPECT_EQ(result.journal->events.size(), param.eventsKept);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, JournalCrashTail,
    ::testing::Values(CrashCase{"none", "", 5},
                      CrashCase{"torn_record", encodeEvent(sampleEvents()[4]).substr(0, 7), 5},
                      CrashCase{"zero_records", std::string(3 * kEventSize, '\0'), 5},
                      CrashCase{"zeros_and_torn", std::string(kEventSize + 5, '\0'), 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that cannot be played are refused with a message saying why.
struct DamageCase {
    const char* name;
    std::string bytes;
    std::string message;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

std::string withByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

std::string eventAt(std::size_t index) {
    return sampleBytes().substr(kHeaderSize + index * kEventSize, kEventSize);
}

class JournalDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(JournalDamage, IsRefusedWithAClearMessage) {
    const auto& param = GetParam();
    const auto result = readBytes(param.bytes);
    EXPECT_FALSE(result.journal);
    EXPECT_EQ(result.error, "Journal file " + bytesPath() + " " + param.message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, JournalDamage,
    ::testing::Values(
        DamageCase{"empty", "", "is empty"},
        DamageCase{"foreign", "RIFF\x10\0\0\0WAVEfmt ", "is not a Keyloom journal"},
        DamageCase{"torn_magic", "KEYLO", "is incomplete: its header was not fully written"},
        DamageCase{"torn_header", sampleBytes().substr(0, kHeaderSize - 1),
                   "is incomplete: its header was not fully written"},
        DamageCase{"newer_version", withByte(sampleBytes(), 8, 2),
                   "has format version 2; this Keyloom reads version 1"},
        DamageCase{"header_bit_flip", withByte(sampleBytes(), 18, 0x7f),
                   "is damaged: its header does not match its checksum"},
        DamageCase{"unknown_type", withByte(sampleBytes(), kHeaderSize + 4, 9),
                   "is damaged: event 1 has an unknown event type 9"},
        DamageCase{"keycode_outside_keymap", withByte(sampleBytes(), kHeaderSize + 5, 13),
                   "is damaged: event 1 names a keycode outside the recorded keymap"},
        DamageCase{"button_zero", withByte(sampleBytes(), kHeaderSize + 3 * kEventSize + 5, 0),
                   "is damaged: event 4 names button 0"},
        DamageCase{"reserved_set", withByte(sampleBytes(), kHeaderSize + kEventSize + 6, 1),
                   "is damaged: event 2 has a reserved field set"},
        DamageCase{"back_in_time", encodeHeader(sampleHeader()) + eventAt(3) + eventAt(0),
                   "is damaged: event 2 goes back in time"},
        DamageCase{"zeros_inside",
                   encodeHeader(sampleHeader()) + std::string(kEventSize, '\0') + eventAt(0),
                   "is damaged: event 1 has an unknown event type 0"}),
    [](const auto& info) { return std::string(info.param.name); });

class JournalWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = (std::filesystem::temp_directory_path() /
                  ("keyloom-journal-" + std::to_string(getpid()) + ".dat"))
                     .string();
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    std::string m_path;
};

TEST_F(JournalWriterTest, FlushedEventsAreReadableBeforeClose) {
    std::string error;
    auto writer = JournalWriter::create(m_path, sampleHeader(), &error);
    ASSERT_TRUE(writer) << error;
    EXPECT_TRUE(readJournal(m_path).journal);  // the header alone is a playable journal
    writer->append(sampleEvents()[0]);
    writer->append(sampleEvents()[1]);
    ASSERT_TRUE(writer->flush());
    writer->append(sampleEvents()[2]);  // not flushed: what a crash now would lose
    const auto read = readJournal(m_path);
    ASSERT_TRUE(read.journal) << read.error;
    const auto events = sampleEvents();
    EXPECT_EQ(read.journal->events, std::vector<Event>(events.begin(), events.begin() + 2));
    ASSERT_TRUE(writer->close());
    EXPECT_EQ(readJournal(m_path).journal->events.size(), 3u);
}

TEST_F(JournalWriterTest, FileIsTheOwnersAloneEvenWhenItExistedOpen) {
    { std::ofstream(m_path) << "old"; }
    ASSERT_EQ(chmod(m_path.c_str(), 0666), 0);
    std::string error;
    ASSERT_TRUE(JournalWriter::create(m_path, sampleHeader(), &error)) << error;
    struct stat info {};
    ASSERT_EQ(stat(m_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readJournal(m_path).journal->events.size(), 0u);  // the old content is gone
}

TEST_F(JournalWriterTest, UncreatableFileIsReported) {
    std::string error;
    EXPECT_FALSE(JournalWriter::create("/nonexistent-dir/j.dat", sampleHeader(), &error));
    EXPECT_EQ(error.rfind("Cannot create journal file /nonexistent-dir/j.dat: ", 0), 0u) << error;
}

// A keystrokes-only journal holds key records only: a pointer record in one refuses the file.
TEST(JournalFile, KeystrokesOnlyJournalWithPointerEventsIsRefused) {
    Header header = sampleHeader();
    header.flags = kFlagKeyStrokesOnly;
    const auto events = sampleEvents();
    std::string keysOnly = encodeHeader(header);
    for (std::size_t i = 0; i < 2; ++i) {
        keysOnly += encodeEvent(events[i]);
    }
    const auto keys = readBytes(keysOnly);
    ASSERT_TRUE(keys.journal) << keys.error;
    EXPECT_EQ(keys.journal->header, header);

    const auto mixed = readBytes(keysOnly + encodeEvent(events[2]));
    EXPECT_FALSE(mixed.journal);
    EXPECT_EQ(mixed.error,
              "Journal file " + bytesPath() +
                  " is damaged: event 3 is a pointer event in a keystrokes-only journal");
}

// Record `index` of a journal read a chunk at a time: key taps on keycode 11, event i at
// time i.
std::string recordAt(std::size_t index) {
    const auto type = index % 2 == 0 ? EventType::kKeyPress : EventType::kKeyRelease;
    return encodeEvent({static_cast<std::uint32_t>(index), type, 11, 0, 0});
}

std::string longJournal(std::size_t records) {
    std::string bytes = encodeHeader(sampleHeader());
    for (std::size_t i = 0; i < records; ++i) {
        bytes += recordAt(i);
    }
    return bytes;
}

struct ChunkCase {
    const char* name;
    std::string bytes;
    std::size_t eventsKept;  // when it plays
    std::string message;     // when it is refused
};

void PrintTo(const ChunkCase& c, std::ostream* out) {
    *out << c.name;
}

class JournalChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(JournalChunks, ReadsAcrossChunksAsAWhole) {
    const auto& param = GetParam();
    const auto result = readBytes(param.bytes);
    if (!param.message.empty()) {
        EXPECT_FALSE(result.journal);
        EXPECT_EQ(result.error, "Journal file " + bytesPath() + " " + param.message);
        return;
    }
    ASSERT_TRUE(result.journal) << result.error;
    ASSERT_EQ(result.journal->events.size(), param.eventsKept);
    for (std::size_t i = 0; i < param.eventsKept; ++i) {
        ASSERT_EQ(encodeEvent(result.journal->events[i]), recordAt(i)) << "event " << i + 1;
    }
}

constexpr std::size_t kChunk = kReadChunkRecords;

INSTANTIATE_TEST_SUITE_P(
    Files, JournalChunks,
    ::testing::Values(
        ChunkCase{"one_chunk_exactly", longJournal(kChunk), kChunk, ""},
        ChunkCase{"two_chunks_exactly", longJournal(2 * kChunk), 2 * kChunk, ""},
        ChunkCase{"a_record_past_a_chunk", longJournal(kChunk + 1), kChunk + 1, ""},
        ChunkCase{"cut_short_in_the_second_chunk",
                  longJournal(kChunk + 10) + recordAt(kChunk + 10).substr(0, 7), kChunk + 10, ""},
        ChunkCase{"cut_short_at_a_chunk_boundary",
                  longJournal(kChunk) + recordAt(kChunk).substr(0, 11), kChunk, ""},
        ChunkCase{"zero_records_from_a_chunk_boundary",
                  longJournal(kChunk) + std::string(3 * kEventSize, '\0'), kChunk, ""},
        ChunkCase{
            "zero_records_across_a_boundary_then_an_event",
            longJournal(kChunk - 2) + std::string(4 * kEventSize, '\0') + recordAt(kChunk + 2), 0,
            "is damaged: event 4095 goes back in time"},
        ChunkCase{"bad_record_in_the_middle",
                  withByte(longJournal(2 * kChunk), kHeaderSize + 6000 * kEventSize + 6, 1), 0,
                  "is damaged: event 6001 has a reserved field set"},
        ChunkCase{"bad_last_record_of_a_chunk",
                  withByte(longJournal(2 * kChunk), kHeaderSize + (kChunk - 1) * kEventSize + 4, 9),
                  0, "is damaged: event 4096 has an unknown event type 9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is read through once when opened and again as it plays: what changed in between
// stops the replay at the change instead of playing a record that was never checked.
TEST(JournalReader, StopsAtWhatChangedSinceItWasChecked) {
    struct Change {
        const char* name;
        std::string bytes;
        std::size_t eventsRead;
    };
    const std::string journal = longJournal(3 * kChunk);
    for (const Change& change :
         {Change{"cut", journal.substr(0, kHeaderSize + 6000 * kEventSize + 5), 6000},
          Change{"damaged", withByte(journal, kHeaderSize + 5000 * kEventSize + 5, 13), 5000},
          Change{"grown", journal + recordAt(3 * kChunk), 3 * kChunk}}) {
        SCOPED_TRACE(change.name);
        std::ofstream(bytesPath(), std::ios::binary | std::ios::trunc) << journal;
        std::string error;
        const auto reader = JournalReader::open(bytesPath(), &error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->eventCount(), 3 * kChunk);
        {
            std::ofstream(bytesPath(), std::ios::binary | std::ios::in | std::ios::out)
                << change.bytes;
        }
        std::filesystem::resize_file(bytesPath(), change.bytes.size());
        std::size_t read = 0;
        for (Event event; reader->next(event); ++read) {
        }
        EXPECT_EQ(read, change.eventsRead);
    }
}

TEST(JournalRead, MissingFileOrAFolderIsReported) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    for (const std::string& path : {std::string("/nonexistent-dir/j.dat"), folder}) {
        const auto result = readJournal(path);
        EXPECT_FALSE(result.journal);
        EXPECT_EQ(result.error, "Cannot open journal file " + path);
    }
}

}  // namespace
}  // namespace keyloom::journal
