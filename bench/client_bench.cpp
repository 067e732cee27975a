// The whole client on the sample world: the built vorn-client, offscreen at 1024 x 768, against
// the built vorn-testserver on loopback, with monsters put in view round the hero by a script.
//   BM_Client/N   N monsters (0, 50, 200, 400) in view. Counters: "fps" frames per second,
//                 "cores" CPU of the whole process (its renderer threads too) over wall time,
//                 "main_ms" the main thread's own CPU per frame, "cpu_ms" the whole
//                 process's, "peak_mb" its peak resident memory. Targets: 60 fps held at 0
//                 with cores < 1.5; fps at 200 >= 0.7 x fps at 0; (main_ms at 200 - main_ms
//                 at 0) / 200 < 10 us.
// The test server is this build's, with its ball and poison left out (--still); its own two
// monsters and NPC come as well. The window measured is the client's VORN_FPS lines after the
// first VORN_BENCH_SKIP (2: login, entering, the monsters' models loading): VORN_BENCH_WINDOWS
// of them (2, each about 5 s). VORN_BENCH_BUILD=dir drives the client of another build folder
// (an older commit's, for figures side by side); the sample world is always the one this bench
// writes, so both draw the same data. VORN_BENCH_DIR=dir keeps the sample and each case's logs
// in dir.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// [SECTION] Programs

fs::path build_dir() {
    const char* b = std::getenv("VORN_BENCH_BUILD");
    return b && *b ? fs::path(b) : fs::path(VORN_BINARY_DIR);
}

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A program in a process group of its own, output to `log`; stopped whole when it goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& log)
        : pid_(support::spawn_logged(argv, env, log)) {}
    ~Child() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// [SECTION] What /proc tells

struct Usage {
    double process_s = 0;  // user and system CPU of every thread, gone ones included
    double main_s = 0;     // the main thread's own
    Clock::time_point at;
};

Usage usage_of(pid_t pid) {
    Usage u;
    u.at = Clock::now();
    // Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const std::string stat = read_file(fmt::format("/proc/{}/stat", pid));
    if (auto close = stat.rfind(')'); close != std::string::npos) {
        std::istringstream in(stat.substr(close + 2));
        std::string f;
        double ticks = 0;
        for (int i = 1; i <= 13 && in >> f; ++i)
            if (i >= 12) ticks += std::atof(f.c_str());
        u.process_s = ticks / double(sysconf(_SC_CLK_TCK));
    }
    // Nanoseconds on the CPU, finer than the ticks.
    std::istringstream sched(read_file(fmt::format("/proc/{}/task/{}/schedstat", pid, pid)));
    double ns = 0;
    sched >> ns;
    u.main_s = ns / 1e9;
    return u;
}

double peak_mb(pid_t pid) {
    std::istringstream in(read_file(fmt::format("/proc/{}/status", pid)));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// The frame rates the client has logged so far (VORN_FPS: "<time> info <fps> fps").
std::vector<double> fps_lines(const fs::path& log) {
    std::vector<double> out;
    std::istringstream in(read_file(log));
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 4 || line.compare(line.size() - 4, 4, " fps") != 0) continue;
        const auto info = line.find(" info ");
        if (info == std::string::npos) continue;
        out.push_back(std::atof(line.c_str() + info + 6));
    }
    return out;
}

// [SECTION] The world's script

// Monsters on the tiles round the hero's start (130, 125), several to a tile past 130 of them:
// Bull Fighters and Hounds by turns, facing every way.
std::string monsters_script(int n) {
    std::vector<std::pair<int, int>> tiles;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            if (dx || dy) tiles.emplace_back(130 + dx, 125 + dy);
    std::string out;
    for (int i = 0; i < n;) {
        const int k = std::min(60, n - i);
        std::vector<int> body{0x13, k};
        for (int j = 0; j < k; ++j, ++i) {
            const auto [x, y] = tiles[std::size_t(i) % tiles.size()];
            const int id = 0x1000 + i;
            body.insert(body.end(), {id >> 8, id & 255, 0, i % 2, x, y, x, y, (i % 8) << 4, 0});
        }
        const int len = 3 + int(body.size());
        out += fmt::format("0.5 C2 {:02X} {:02X}", len >> 8, len & 255);
        for (int b : body) out += fmt::format(" {:02X}", b);
        out += "\n";
    }
    return out;
}

// [SECTION] The bench

// The bench's folder: the sample world and each case's logs; VORN_BENCH_DIR keeps them there.
const fs::path& sample_folder() {
    static support::TempDir temp("vorn-client-bench");
    static const fs::path dir = std::getenv("VORN_BENCH_DIR") ? fs::path(std::getenv("VORN_BENCH_DIR")) : temp.path();
    static bool written = [] {
        auto w = sample::write(dir / "sample");
        if (!w) std::fprintf(stderr, "client_bench: sample not written: %s\n", w.error().c_str());
        return bool(w);
    }();
    static const fs::path none;
    return written ? dir : none;
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

void BM_Client(benchmark::State& state) {
    const int monsters = int(state.range(0));
    const fs::path& root = sample_folder();
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path build = build_dir();
    const fs::path run = root / fmt::format("run-{}", monsters);
    fs::remove_all(run);
    fs::create_directories(run);
    {
        std::ofstream(run / "monsters.txt") << monsters_script(monsters);
    }
    const int windows = std::max(1, env_int("VORN_BENCH_WINDOWS", 2));
    const std::size_t skip = std::size_t(std::max(1, env_int("VORN_BENCH_SKIP", 2)));
    for (auto _ : state) {
        Child server({(fs::path(VORN_BINARY_DIR) / "tools/vorn-testserver/vorn-testserver").string(), "--port", "0",
                      "--port-file", (run / "port").string(), "--script", (run / "monsters.txt").string(), "--still"},
                     {}, run / "server.log");
        if (!wait_for([&] { return !read_file(run / "port").empty(); }, 10s))
            return state.SkipWithError("the test server did not start");
        const std::string port = read_file(run / "port");
        const fs::path log = run / "client.log";
        Child client({(build / "vorn-client").string()},
                     {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"VORN_OFFSCREEN", "1"},
                      {"VORN_SIZE", "1024x768"}, {"VORN_BUNDLE_DATA", (root / "sample").string()},
                      {"VORN_SERVER", "127.0.0.1:" + std::string(port.c_str())}, {"VORN_USER", "guest"},
                      {"VORN_PASS", "guest"}, {"VORN_FPS", "1"}, {"XDG_DATA_HOME", (run / "user").string()}},
                     log);
        const auto lines = [&] { return fps_lines(log).size(); };
        if (!wait_for([&] { return lines() >= skip || !client.running(); }, 60s) || !client.running())
            return state.SkipWithError(("the client did not start: see " + log.string()).c_str());
        const Usage a = usage_of(client.pid());
        if (!wait_for([&] { return lines() >= skip + std::size_t(windows) || !client.running(); }, 120s) ||
            !client.running())
            return state.SkipWithError(("the client stopped: see " + log.string()).c_str());
        const Usage b = usage_of(client.pid());
        const auto fps = fps_lines(log);
        double rate = 0;
        for (std::size_t i = skip; i < skip + std::size_t(windows); ++i) rate += fps[i];
        rate /= windows;
        const double wall = std::chrono::duration<double>(b.at - a.at).count();
        const double frames = rate * wall;
        state.SetIterationTime(wall);
        state.counters["fps"] = rate;
        state.counters["cores"] = (b.process_s - a.process_s) / wall;
        state.counters["main_ms"] = frames > 0 ? 1000.0 * (b.main_s - a.main_s) / frames : 0;
        // The whole process's CPU per frame: on a machine shared with other work the frame rate
        // follows the load, while the work a frame costs stays close to itself.
        state.counters["cpu_ms"] = frames > 0 ? 1000.0 * (b.process_s - a.process_s) / frames : 0;
        state.counters["peak_mb"] = peak_mb(client.pid());
    }
}
BENCHMARK(BM_Client)->Arg(0)->Arg(50)->Arg(200)->Arg(400)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
