// The replay benchmark's peer: the plainest XTest replayer of a journal file. It reads the
// whole file, skips the header and sends each record as it stands, at its recorded offset from
// the start (absolute deadlines, so no delay adds up) or, with --high-speed, one after the
// other, flushing only when Xlib's buffer is full. Prints its wall time in ms.
//
//   raw_replayer JOURNAL [--high-speed]

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

unsigned littleEndian(const std::string& bytes, std::size_t at, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

timespec after(const timespec& start, unsigned ms) {
    timespec due = start;
    due.tv_sec += ms / 1000;
    due.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
    if (due.tv_nsec >= 1000000000) {
        due.tv_sec += 1;
        due.tv_nsec -= 1000000000;
    }
    return due;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: raw_replayer JOURNAL [--high-speed]\n");
        return 2;
    }
    const bool highSpeed = argc > 2 && std::string(argv[2]) == "--high-speed";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "raw_replayer: cannot open the display\n");
        return 1;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    constexpr std::size_t kFixedHeader = 16;
    constexpr std::size_t kRecord = 12;
    if (bytes.size() < kFixedHeader) {
        std::fprintf(stderr, "raw_replayer: %s is no journal\n", argv[1]);
        return 1;
    }
    const std::size_t headerSize = kFixedHeader + 4 * littleEndian(bytes, 14, 2) + 4;
    for (std::size_t at = headerSize; at + kRecord <= bytes.size(); at += kRecord) {
        const unsigned timeMs = littleEndian(bytes, at, 4);
        const unsigned type = littleEndian(bytes, at + 4, 1);
        const unsigned detail = littleEndian(bytes, at + 5, 1);
        const auto x = static_cast<std::int16_t>(littleEndian(bytes, at + 8, 2));
        const auto y = static_cast<std::int16_t>(littleEndian(bytes, at + 10, 2));
        if (!highSpeed) {
            const timespec due = after(start, timeMs);
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        }
        switch (type) {
            case 1:
            case 2:
                XTestFakeKeyEvent(display, detail, type == 1, CurrentTime);
                break;
            case 3:
            case 4:
                XTestFakeButtonEvent(display, detail, type == 3, CurrentTime);
                break;
            case 5:
                XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
                break;
        }
        if (!highSpeed) {
            XFlush(display);
        }
    }
    XSync(display, False);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    std::printf("%.3f\n", static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
                              static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6);
    XCloseDisplay(display);
    return 0;
}
