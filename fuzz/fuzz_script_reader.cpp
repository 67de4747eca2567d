// Fuzzes the script reader: any text is taken apart into elements that cover it end to end,
// each moving reading forward, and every count either converts or raises the conversion error.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/error.h"
#include "core/playback/script_reader.h"
#include "core/text/text.h"

namespace {

using namespace keyloom;

// Aborts instead of using assert, so the check also holds in builds with NDEBUG and the fuzzer
// sees a crash.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Only Error is an accepted outcome; another exception type would escape and end the run.
void convert(const std::u32string& count) {
    try {
        script::toCount(count);
    } catch (const Error&) {
    }
}

void readAll(std::u32string_view text, const std::u32string& separator) {
    script::ScriptReader reader(text, [&] { return separator; });
    // Each element must begin where the one before ended: 0-3 then 3-7 passes, 0-3 then 4-7
    // aborts.
    std::size_t expected = 0;
    while (!reader.atEnd()) {
        const script::ReadElement read = reader.next();
        check(read.begin == expected && read.end > read.begin && read.end <= text.size());
        expected = read.end;
        if (const auto* pause = std::get_if<script::PauseCommand>(&read.element)) {
            convert(pause->count);
        } else if (const auto* repeat = std::get_if<script::RepeatCommand>(&read.element)) {
            convert(repeat->count);
            // A body is a script of its own, so its positions start at 0 again.
            readAll(repeat->body, separator);
        } else if (const auto* look = std::get_if<script::LookForCommand>(&read.element)) {
            for (const auto& wait : look->waits) {
                convert(wait.count);
            }
        }
    }
    check(expected == text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u32string text =
        text::toUtf32(std::string_view(reinterpret_cast<const char*>(data), size));
    // The same input is read once per separator. The last one is also what opens a script command,
    // so the two meanings compete.
    for (const char32_t* separator : {U"~~", U"", U">", U"<<"}) {
        readAll(text, separator);
    }
    return 0;
}
