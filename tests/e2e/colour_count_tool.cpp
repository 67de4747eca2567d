// How much of a window shows one colour, for the window tests, which are written in Python:
//   colour_count_tool WINDOW RRGGBB
// Prints the number of the window's pixels within a small distance of that colour (the
// window's own content as the X server holds it), or fails when the window cannot be read.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool near(unsigned long a, unsigned long b) {
    constexpr long kTolerance = 24;
    return std::labs(static_cast<long>(a) - static_cast<long>(b)) <= kTolerance;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW RRGGBB\n", argv[0]);
        return 2;
    }
    const Window window = std::stoul(argv[1], nullptr, 0);
    const unsigned long colour = std::stoul(argv[2], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    if (image == nullptr) {
        std::fprintf(stderr, "%s: cannot read window %s\n", argv[0], argv[1]);
        return 1;
    }
    long count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);  // 24-bit TrueColor: 0xRRGGBB
            if (near(pixel >> 16 & 0xFF, colour >> 16 & 0xFF) &&
                near(pixel >> 8 & 0xFF, colour >> 8 & 0xFF) && near(pixel & 0xFF, colour & 0xFF)) {
                ++count;
            }
        }
    }
    std::printf("%ld\n", count);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
