// A separate process for the concurrency and access tests: writes keys "<prefix>1".."<prefix>N"
// of section Keys, each value a long run of one character, one catalogue write per key.
// Exit code 3: a write failed with the catalogue's write error.

#include <cstdlib>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/error.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    keyloom::Catalogue catalogue(argv[1]);
    const std::string prefix = argv[2];
    const int count = std::atoi(argv[3]);
    try {
        for (int i = 1; i <= count; ++i) {
            catalogue.writeString("Keys", prefix + std::to_string(i),
                                  std::string(200, static_cast<char>('a' + i % 26)));
        }
    } catch (const keyloom::Error&) {
        return 3;
    }
    return 0;
}
