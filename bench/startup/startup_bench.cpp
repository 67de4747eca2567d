// Start-up benchmark: the time from starting Keyloom to the launch it performs for /OPEN: of
// the last slot, for catalogues of 10, 1,000 and 10,000 slots, beside a bare Qt Widgets
// program that creates its windows and exits, measured in the same run.
//
//   startup_bench KEYLOOM BARE_QT     (on an X display)

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/startup/mark.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using keyloom::bench::monotonicNs;

constexpr int kRuns = 9;

long long readMark(const fs::path& path) {
    std::ifstream in(path);
    long long ns = 0;
    in >> ns;
    return ns;
}

pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    return pid;
}

// Milliseconds from the start of the process until the mark file is written.
double timeToMark(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const fs::path& mark, bool terminate) {
    fs::remove(mark);
    const long long start = monotonicNs();
    const pid_t pid = spawn(args, env);
    while (!fs::exists(mark) || fs::file_size(mark) == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const long long end = readMark(mark);
    if (terminate) {
        kill(pid, SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<double>(end - start) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void writeCatalogue(const fs::path& folder, int slots, const std::string& self,
                    const fs::path& mark) {
    fs::create_directories(folder);
    std::ofstream ini(folder / "macros.ini");
    ini << "[Main]\nEntries=" << slots << "\nFirstRun=0\n";
    for (int n = 1; n < slots; ++n) {
        ini << "[Macro" << n << "]\nName=Macro number " << n << "\nType=4\nHotKey=0\n"
            << "FileName=Macro number " << n << ".key\nTrigger=\n";
    }
    ini << "[Macro" << slots << "]\nName=Last\nType=1\nHotKey=0\nFileName=" << self << "~~--mark '"
        << mark.string() << "'~~\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--mark") {
        return keyloom::bench::writeMark(argv[2]);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KEYLOOM BARE_QT\n", argv[0]);
        return 2;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const fs::path work =
        fs::temp_directory_path() / ("keyloom-startup-" + std::to_string(getpid()));
    const fs::path mark = work / "mark";
    fs::create_directories(work);

    std::vector<double> bare;
    for (int i = 0; i < kRuns; ++i) {
        bare.push_back(timeToMark({argv[2], mark.string()}, {}, mark, false));
    }
    const double bareMs = median(bare);
    std::printf("bare Qt Widgets start (11 windows): %.1f ms\n", bareMs);
    for (const int slots : {10, 1000, 10000}) {
        const fs::path config = work / ("config-" + std::to_string(slots));
        writeCatalogue(config / "keyloom", slots, self, mark);
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            times.push_back(timeToMark({argv[1], "/OPEN:Last"},
                                       {"XDG_CONFIG_HOME=" + config.string()}, mark, true));
        }
        const double ms = median(times);
        std::printf("keyloom /OPEN: of slot %5d: %7.1f ms  = %.2f x bare Qt\n", slots, ms,
                    ms / bareMs);
    }
    fs::remove_all(work);
    return 0;
}
