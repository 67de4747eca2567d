#include "wayland/x11_journals.h"

#include <gtest/gtest.h>

namespace keyloom::testing {
namespace {

constexpr std::uint32_t kKeysymX = 0x78;
constexpr std::uint32_t kKeysymEscape = 0xFF1B;

}  // namespace

void writeX11Journal(const std::string& path, const std::vector<journal::Event>& events) {
    journal::Header header;
    header.minKeycode = 8;
    header.keysyms.assign(248, 0);
    header.keysyms[kKeycodeOfX - header.minKeycode] = kKeysymX;
    header.keysyms[kKeycodeOfEscape - header.minKeycode] = kKeysymEscape;
    std::string error;
    auto writer = journal::JournalWriter::create(path, header, &error);
    ASSERT_NE(writer, nullptr) << error;
    for (const auto& event : events) {
        writer->append(event);
    }
    EXPECT_TRUE(writer->close());
}

std::vector<journal::Event> mouseJournal() {
    using journal::EventType;
    return {
        {0, EventType::kMotion, 0, 300, 200},
        {50, EventType::kMotion, 0, 400, 300},
        {100, EventType::kButtonPress, 1, 400, 300},
        {150, EventType::kButtonRelease, 1, 400, 300},
        {200, EventType::kButtonPress, 3, 600, 400},
        {250, EventType::kButtonRelease, 3, 600, 400},
        {300, EventType::kButtonPress, 5, 600, 400},
        {310, EventType::kButtonRelease, 5, 600, 400},
        {400, EventType::kKeyPress, kKeycodeOfX, 600, 400},
        {450, EventType::kKeyRelease, kKeycodeOfX, 600, 400},
    };
}

const std::regex& mouseJournalLog() {
    static const std::regex log(
        "\x1b\\[<0;(\\d+);(\\d+)M\x1b\\[<0;\\1;\\2m"
        "\x1b\\[<2;(\\d+);(\\d+)M\x1b\\[<2;\\3;\\4m"
        "(\x1b\\[<65;\\3;\\4M)+"
        "x");
    return log;
}

}  // namespace keyloom::testing
