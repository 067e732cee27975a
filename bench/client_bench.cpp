// The whole client on the sample world: the built vorn-client, offscreen at 1024 x 768, against
// the built vorn-testserver on loopback, with monsters put in view round the hero by a script.
//   BM_Client/N   N of the sample's box monsters (0, 50, 200, 400) in view.
//   BM_Crowd/N    N figures of realistic size (the sample's crowd figure: 44 bones, three meshes
//                 and a held sword, about 5,000 corners) in view.
// Counters: "fps" frames per second (frames the client counted over the wall clock),
// "cores" CPU of the whole process (its renderer threads too) over wall time, "main_ms" the
// main thread's own CPU per frame, "gl_ms" that of the driver thread taking the GL calls (where
// there is one), "cpu_ms" the whole process's, "peak_mb" its peak resident
// memory and "rss_mb" the resident memory at the end, "draws" and "upload_kb" the renderer's
// draws and uploads per frame and "triangles" the triangles it drew a frame (when the client
// reports them). Targets: CPU per frame at idle
// at most half the build before this one's; 200 realistic figures at half the idle frame rate
// at least, (main_ms at 200 - main_ms at 0) / 200 under 30 us, under 2 draws and 10 KB of
// uploads per figure and frame.
// The test server is this build's, with its ball and poison left out (--still); its own two
// monsters and NPC come as well. The window measured is the client's VORN_FPS lines after the
// first VORN_BENCH_SKIP (2: login, entering, the monsters' models loading): VORN_BENCH_WINDOWS
// of them (2, each about 5 s). VORN_BENCH_BUILD=dir drives the client of another build folder
// (an older commit's, for figures side by side: its lines give only a rate, which once ran on
// a game clock that counts a frame as at most 250 ms, so its frames are taken from the rate
// and the wall time from the lines' stamps); the sample world is always the one this bench
// writes, so both draw the same data. VORN_BENCH_DIR=dir keeps the sample and each case's logs
// in dir. VORN_BENCH_ENV="NAME=VALUE ..." sets more variables for the client (VORN_MSAA=4).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "runs.hpp"

namespace {

using namespace bench_runs;

// [SECTION] What /proc tells

struct Usage {
    double process_s = 0;  // user and system CPU of every thread, gone ones included
    double main_s = 0;     // the main thread's own
    double gl_s = 0;       // the driver thread's that takes the GL calls (Mesa's "<name>:gl0")
    Clock::time_point at;
};

// Nanoseconds a thread of the process has been on the CPU (finer than the stat file's ticks).
double task_seconds(pid_t pid, std::string_view task) {
    std::istringstream sched(read_file(fmt::format("/proc/{}/task/{}/schedstat", pid, task)));
    double ns = 0;
    sched >> ns;
    return ns / 1e9;
}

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
    u.main_s = task_seconds(pid, std::to_string(pid));
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", pid), ec))
        if (read_file((t.path() / "comm").string()).find(":gl") != std::string::npos)
            u.gl_s += task_seconds(pid, t.path().filename().string());
    return u;
}

double status_mb(pid_t pid, const char* field) {
    std::istringstream in(read_file(fmt::format("/proc/{}/status", pid)));
    const std::size_t n = std::strlen(field);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n) / 1024.0;
    return 0;
}

// One VORN_FPS line: "<time> info <frames> frames in <secs> s: <fps> fps[, ...]" (or an older
// client's "<time> info <fps> fps"), with the draws and uploads a frame where it gives them.
struct Window {
    double stamp = 0;   // seconds of the day the line was written
    double frames = 0;  // counted, or (older clients) the rate times five seconds
    double draws = -1, upload_kb = -1, triangles = -1;
};

double after(const std::string& line, const char* key) {
    const auto at = line.find(key);
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + std::strlen(key));
}

std::vector<Window> fps_lines(const fs::path& log) {
    std::vector<Window> out;
    std::istringstream in(read_file(log));
    for (std::string line; std::getline(in, line);) {
        const auto info = line.find(" info ");
        if (info == std::string::npos || line.find(" fps", info) == std::string::npos) continue;
        Window w;
        w.stamp = stamp_of(line);
        const char* rest = line.c_str() + info + 6;
        if (line.find(" frames in ", info) != std::string::npos) {
            w.frames = std::atof(rest);
        } else if (line.size() >= 4 && line.compare(line.size() - 4, 4, " fps") == 0) {
            w.frames = std::ceil(std::atof(rest) * 5.0 - 1e-6);
        } else {
            continue;
        }
        w.draws = after(line, ", ");
        w.upload_kb = after(line, " draws and ");
        w.triangles = after(line, "uploaded a frame, ");
        out.push_back(w);
    }
    return out;
}

// [SECTION] The bench

void run_case(benchmark::State& state, const std::string& name, const std::string& script) {
    const fs::path& root = sample_folder("vorn-client-bench");
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path run = case_folder(root, name, script);
    const int windows = std::max(1, env_int("VORN_BENCH_WINDOWS", 2));
    const std::size_t skip = std::size_t(std::max(1, env_int("VORN_BENCH_SKIP", 2)));
    for (auto _ : state) {
        auto server = start_server(run, {"--still"});
        if (!server) return state.SkipWithError("the test server did not start");
        const fs::path log = run / "client.log";
        auto env = client_env(root, run, server->port);
        env["VORN_FPS"] = "1";
        Child client({(build_dir() / "vorn-client").string()}, env, log);
        const auto lines = [&] { return fps_lines(log).size(); };
        if (!wait_for([&] { return lines() >= skip || !client.running(); }, 90s) || !client.running())
            return state.SkipWithError(("the client did not start: see " + log.string()).c_str());
        const Usage a = usage_of(client.pid());
        if (!wait_for([&] { return lines() >= skip + std::size_t(windows) || !client.running(); }, 300s) ||
            !client.running())
            return state.SkipWithError(("the client stopped: see " + log.string()).c_str());
        const Usage b = usage_of(client.pid());
        const auto fps = fps_lines(log);
        double frames = 0, draws = 0, upload = 0, triangles = 0;
        bool reported = true, counted = true;
        for (std::size_t i = skip; i < skip + std::size_t(windows); ++i) {
            frames += fps[i].frames;
            draws += fps[i].draws * fps[i].frames;
            upload += fps[i].upload_kb * fps[i].frames;
            triangles += fps[i].triangles * fps[i].frames;
            reported = reported && fps[i].draws >= 0 && fps[i].upload_kb >= 0;
            counted = counted && fps[i].triangles >= 0;
        }
        // The wall time of the windows from the lines' own stamps; the CPU between the two
        // readings, taken as the first and the last of the lines appeared.
        const double wall = fps[skip + std::size_t(windows) - 1].stamp - fps[skip - 1].stamp;
        const double read_wall = std::chrono::duration<double>(b.at - a.at).count();
        state.SetIterationTime(wall > 0 ? wall : read_wall);
        state.counters["fps"] = wall > 0 ? frames / wall : 0;
        state.counters["cores"] = (b.process_s - a.process_s) / read_wall;
        state.counters["main_ms"] = frames > 0 ? 1000.0 * (b.main_s - a.main_s) / frames : 0;
        if (b.gl_s > 0) state.counters["gl_ms"] = frames > 0 ? 1000.0 * (b.gl_s - a.gl_s) / frames : 0;
        // The whole process's CPU per frame: on a machine shared with other work the frame rate
        // follows the load, while the work a frame costs stays close to itself.
        state.counters["cpu_ms"] = frames > 0 ? 1000.0 * (b.process_s - a.process_s) / frames : 0;
        state.counters["peak_mb"] = status_mb(client.pid(), "VmHWM:");
        state.counters["rss_mb"] = status_mb(client.pid(), "VmRSS:");
        if (reported && frames > 0) {
            state.counters["draws"] = draws / frames;
            state.counters["upload_kb"] = upload / frames;
        }
        if (counted && frames > 0) state.counters["triangles"] = triangles / frames;
    }
}

void BM_Client(benchmark::State& state) {
    const int n = int(state.range(0));
    run_case(state, fmt::format("boxes-{}", n), monsters_script(n, {0, 1}, 6, 5));
}
BENCHMARK(BM_Client)->Arg(0)->Arg(50)->Arg(200)->Arg(400)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_Crowd(benchmark::State& state) {
    const int n = int(state.range(0));
    run_case(state, fmt::format("crowd-{}", n), monsters_script(n, {sample::CROWD}, 8, 6));
}
BENCHMARK(BM_Crowd)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
