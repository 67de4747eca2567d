// A raw-mode xterm for the window tests, which are written in Python:
//   cat_xterm_tool TITLE_START OUTPUT_FILE
// Starts the test helpers' xterm whose keys end up in OUTPUT_FILE byte for byte, prints its
// window title on a line (or "failed" when it did not come), then answers each line "focus"
// on standard input with "focused" or "not focused". The xterm goes when standard input ends.

#include <cstdio>
#include <iostream>
#include <string>

#include "support/x_clients.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE_START OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const keyloom::testing::CatXterm xterm(argv[1], argv[2]);
    if (!xterm.ready()) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    std::cout << xterm.title() << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "focus") {
            std::cout << (xterm.focus() ? "focused" : "not focused") << std::endl;
        }
    }
    return 0;
}
