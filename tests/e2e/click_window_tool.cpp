// A window that notes clicks, for the window tests, which are written in Python:
//   click_window_tool X Y WIDTH HEIGHT
// Puts the test helpers' click-noting window at that place of the screen, prints "ready", then
// answers each line on standard input: "clicks" with the presses so far as "BUTTON X Y" items
// joined by ";", "clear" by forgetting them (answering "cleared"), "held" with the number of
// keys and buttons the server holds pressed. The window goes when standard input ends.

#include <cstdio>
#include <iostream>
#include <string>

#include "support/x_clients.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    keyloom::testing::ClickWindow window(std::stoi(argv[1]), std::stoi(argv[2]), std::stoi(argv[3]),
                                         std::stoi(argv[4]));
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "clicks") {
            std::string answer;
            for (const auto& click : window.clicks()) {
                answer += (answer.empty() ? "" : ";") + std::to_string(click.button) + " " +
                          std::to_string(click.rootX) + " " + std::to_string(click.rootY);
            }
            std::cout << answer << std::endl;
        } else if (line == "clear") {
            window.clear();
            std::cout << "cleared" << std::endl;
        } else if (line == "held") {
            const auto held = keyloom::testing::heldInput();
            std::cout << held.keycodes.size() + held.buttons.size() << std::endl;
        }
    }
    return 0;
}
