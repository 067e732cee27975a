// What the benches that run the built programs share: the build folder they drive, programs
// started in a process group of their own and stopped whole, the sample world written once,
// the test server on a free loopback port, and the log lines' time stamps.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/sample/sample.hpp"
#include "support/sample/standing.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace bench_runs {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The build whose client runs: VORN_BENCH_BUILD, else this one.
inline fs::path build_dir() {
    const char* b = std::getenv("VORN_BENCH_BUILD");
    return b && *b ? fs::path(b) : fs::path(VORN_BINARY_DIR);
}

inline int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A program in a process group of its own, output to `log`; stopped whole when it goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& log)
        : pid_(support::spawn_logged(argv, env, log)) {}
    ~Child() {
        if (pid_ <= 0 || reaped_) return;
        kill(-pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !reaped_ && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Waits for the program to end on its own; its exit status, or none after `limit`.
    std::optional<int> wait(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        int status = 0;
        while (pid_ > 0 && !reaped_) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (Clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(2ms);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds step = 10ms) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// The bench's folder, with the sample world written into "sample" once; VORN_BENCH_DIR keeps
// it (and each case's logs) there instead of in a temporary folder named after `name`.
inline const fs::path& sample_folder(const char* name) {
    static support::TempDir temp(name);
    static const fs::path dir = std::getenv("VORN_BENCH_DIR") ? fs::path(std::getenv("VORN_BENCH_DIR")) : temp.path();
    static bool written = [] {
        auto w = sample::write(dir / "sample");
        if (!w) std::fprintf(stderr, "bench: sample not written: %s\n", w.error().c_str());
        return bool(w);
    }();
    static const fs::path none;
    return written ? dir : none;
}

// A fresh folder for the case `name` under `root`, holding the test server's monster script.
inline fs::path case_folder(const fs::path& root, const std::string& name, const std::string& script) {
    const fs::path run = root / name;
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "monsters.txt") << script;
    return run;
}

// VORN_BENCH_ENV's "NAME=VALUE" words, over `env`.
inline void extra_env(std::map<std::string, std::string>& env) {
    std::istringstream in(std::getenv("VORN_BENCH_ENV") ? std::getenv("VORN_BENCH_ENV") : "");
    for (std::string word; in >> word;)
        if (const auto eq = word.find('='); eq != std::string::npos) env[word.substr(0, eq)] = word.substr(eq + 1);
}

// This build's test server in `run` with `flags` (and the script `run`/monsters.txt when it
// is there); its port, or none when it did not start within ten seconds.
struct Server {
    std::unique_ptr<Child> child;
    std::string port;
};
inline std::optional<Server> start_server(const fs::path& run, std::vector<std::string> flags) {
    std::vector<std::string> argv{(fs::path(VORN_BINARY_DIR) / "tools/vorn-testserver/vorn-testserver").string(),
                                  "--port", "0", "--port-file", (run / "port").string()};
    if (fs::exists(run / "monsters.txt")) argv.insert(argv.end(), {"--script", (run / "monsters.txt").string()});
    argv.insert(argv.end(), flags.begin(), flags.end());
    fs::remove(run / "port");
    Server s{std::make_unique<Child>(argv, std::map<std::string, std::string>{}, run / "server.log"), {}};
    if (!wait_for([&] { return !read_file(run / "port").empty(); }, 10s)) return std::nullopt;
    s.port = read_file(run / "port");
    s.port = s.port.substr(0, s.port.find_first_not_of("0123456789"));
    return s;
}

// The client's environment for the sample world offscreen at 1024 x 768 against `port`, its
// user folder in `run`; VORN_BENCH_ENV over it.
inline std::map<std::string, std::string> client_env(const fs::path& root, const fs::path& run, const std::string& port) {
    std::map<std::string, std::string> env{
        {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"VORN_OFFSCREEN", "1"},
        {"VORN_SIZE", "1024x768"}, {"VORN_BUNDLE_DATA", (root / "sample").string()},
        {"VORN_SERVER", "127.0.0.1:" + port}, {"VORN_USER", "guest"}, {"VORN_PASS", "guest"},
        {"XDG_DATA_HOME", (run / "user").string()}};
    extra_env(env);
    return env;
}

// The test server's script line for each listing of `n` monsters of `kinds` round the hero's
// start (see sample::standing_listings), sent half a second in.
inline std::string monsters_script(int n, std::initializer_list<int> kinds, int rx, int ry) {
    std::string out;
    for (const std::vector<std::uint8_t>& body : sample::standing_listings(std::size_t(n), kinds, rx, ry)) {
        const std::size_t len = 3 + body.size();
        out += fmt::format("0.5 C2 {:02X} {:02X}", len >> 8, len & 255);
        for (std::uint8_t b : body) out += fmt::format(" {:02X}", b);
        out += "\n";
    }
    return out;
}

// Seconds of the day of a log line's "HH:MM:SS.mmm" stamp; 0 when it has none.
inline double stamp_of(const std::string& line) {
    int h = 0, m = 0;
    double sec = 0;
    return std::sscanf(line.c_str(), "%d:%d:%lf", &h, &m, &sec) == 3 ? h * 3600.0 + m * 60.0 + sec : 0.0;
}

}  // namespace bench_runs
