// Start-up of the built client on the sample world against a plain GL program doing the same
// set-up (bench/start/plain_gl.cpp): each run from its exec to its first frame on screen and,
// for the client, to the world shown (the first frame after the loading screen lifts). The
// frames are timed from outside, by a preload library that stamps every buffer swap
// (bench/start/swap_stamp.cpp), so any build's client can be timed (VORN_BENCH_BUILD, as in
// client_bench). Each case starts once untimed first, so the system's file cache and the
// client's own caches in its user folder are warm as on a player's second start.
//   BM_PlainGl      "first_s": exec to the plain program's first frame; "first_cpu_ms": the CPU
//                   its main thread (the one that swaps) used until then, "first_all_cpu_ms"
//                   that of the whole process (the driver's threads too).
//   BM_ClientStart/N  N of the sample's box monsters in view: "first_s" exec to the first
//                   frame, "first_cpu_ms" and "first_all_cpu_ms" as the plain program's,
//                   "world_s" exec to the world shown.
//   BM_ClientSpoiltCache/N  as BM_ClientStart/0 with N enlarged-picture cache files swollen
//                   before the timed start (the pictures enlarged again off the frame loop).
//   BM_ClientWindowStart  as BM_ClientStart/0 with the boot screen a window shows (offscreen
//                   runs leave it out unless asked): "first_s" is then the boot picture's first
//                   frame, and "started_s" exec to the end of the start-up schedules it covers.
// Targets: first_s of the client at most 1.5 x the plain program's; world_s under 2 s, and
// with a spoilt cache at most 1.5 x BM_ClientStart/0's.
// VORN_BENCH_DIR, VORN_BENCH_ENV: as in client_bench.
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

#include "runs.hpp"

namespace {

using namespace bench_runs;

double now_epoch() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds since the epoch of local midnight before `epoch`: log stamps count from there.
double midnight_of(double epoch) {
    const std::time_t t = std::time_t(epoch);
    std::tm local{};
    localtime_r(&t, &local);
    return epoch - (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + (epoch - double(t)));
}

// A buffer swap: the wall time after it, the swapping thread's CPU and the whole process's
// until then (seconds).
struct Swap {
    double at = 0, cpu = 0, all = 0;
};

std::vector<Swap> swaps(const fs::path& file) {
    std::vector<Swap> out;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        Swap s;
        if (l >> s.at >> s.cpu) out.push_back(l >> s.all ? s : Swap{s.at, s.cpu, 0});
    }
    return out;
}

// The epoch time of the first log line holding `text`; none while there is none.
std::optional<double> line_at(const fs::path& log, std::string_view text, double midnight) {
    std::istringstream in(read_file(log));
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) return midnight + stamp_of(line);
    return std::nullopt;
}

std::map<std::string, std::string> stamped(std::map<std::string, std::string> env, const fs::path& stamps) {
    env["LD_PRELOAD"] = (fs::path(VORN_BINARY_DIR) / "bench/libswap_stamp.so").string();
    env["VORN_SWAP_STAMPS"] = stamps.string();
    return env;
}

void BM_PlainGl(benchmark::State& state) {
    const fs::path& root = sample_folder("vorn-startup-bench");
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path run = root / "plain";
    fs::create_directories(run);
    std::map<std::string, std::string> env{{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    extra_env(env);
    const auto once = [&]() -> std::optional<Swap> {
        fs::remove(run / "swaps");
        const double exec = now_epoch();
        Child plain({(fs::path(VORN_BINARY_DIR) / "bench/plain_gl").string()}, stamped(env, run / "swaps"), run / "plain.log");
        if (plain.wait(30s) != 0) return std::nullopt;
        const auto s = swaps(run / "swaps");
        if (s.empty()) return std::nullopt;
        return Swap{s.front().at - exec, s.front().cpu, s.front().all};
    };
    (void)once();
    for (auto _ : state) {
        const auto first = once();
        if (!first) return state.SkipWithError(("the plain program failed: see " + (run / "plain.log").string()).c_str());
        state.SetIterationTime(first->at);
        state.counters["first_s"] = first->at;
        state.counters["first_cpu_ms"] = first->cpu * 1e3;
        state.counters["first_all_cpu_ms"] = first->all * 1e3;
    }
}
BENCHMARK(BM_PlainGl)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Times {
    double first = 0, first_cpu = 0, first_all_cpu = 0, world = 0, started = 0;
};

// One start of the client in `run` (its user folder there) to the world shown.
// The enlarged pictures the user folder of `run` keeps, sorted.
std::vector<fs::path> enlarged_files(const fs::path& run) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(run / "user" / "vorn-client" / "cache" / "upscaled", ec))
        if (e.path().extension() == ".up3") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// With `settle`, the client is kept after the world is shown until its enlarged-picture cache
// has stopped growing for two seconds: the enlargements run behind the frames, and a start cut
// short under load left the next, timed start to make them again before its first frame.
std::optional<Times> client_start(const fs::path& root, const fs::path& run, bool settle = false, bool boot = false) {
    auto server = start_server(run, {"--still", "--alone"});
    if (!server) return std::nullopt;
    fs::remove(run / "swaps");
    const fs::path log = run / "client.log";
    const double exec = now_epoch();
    const double midnight = midnight_of(exec);
    auto env = client_env(root, run, server->port);
    if (boot) env["VORN_BOOT"] = "1";
    Child client({(build_dir() / "vorn-client").string()}, stamped(env, run / "swaps"), log);
    std::optional<double> lifted;
    const bool shown = wait_for(
        [&] {
            if (!lifted) lifted = line_at(log, "world: loading screen lifted", midnight);
            if (!lifted || !client.running()) return !client.running();
            const auto s = swaps(run / "swaps");
            return !s.empty() && s.back().at >= *lifted;
        },
        90s, 2ms);
    if (shown && settle) {
        std::size_t kept = enlarged_files(run).size();
        auto since = std::chrono::steady_clock::now();
        (void)wait_for(
            [&] {
                if (const std::size_t now = enlarged_files(run).size(); now != kept) {
                    kept = now;
                    since = std::chrono::steady_clock::now();
                }
                return !client.running() || std::chrono::steady_clock::now() - since > 2s;
            },
            60s, 50ms);
    }
    const auto s = swaps(run / "swaps");
    if (!shown || !lifted || s.empty()) return std::nullopt;
    Times t;
    t.first = s.front().at - exec;
    t.first_cpu = s.front().cpu;
    t.first_all_cpu = s.front().all;
    if (const auto started = line_at(log, "boot: the loading picture stood", midnight)) t.started = *started - exec;
    // The log's stamps are whole milliseconds: a swap in the lifting's millisecond counts.
    for (const Swap& w : s)
        if (w.at >= *lifted) {
            t.world = w.at - exec;
            break;
        }
    return t;
}

// The timed start after an untimed one; `before` readies the folder before the timed one.
void timed_starts(benchmark::State& state, const fs::path& root, const fs::path& run, const std::function<void()>& before,
                  bool boot = false) {
    (void)client_start(root, run, true, boot);
    for (auto _ : state) {
        before();
        const auto t = client_start(root, run, false, boot);
        if (!t || t->world <= 0) return state.SkipWithError(("the client did not show the world: see " + (run / "client.log").string()).c_str());
        state.SetIterationTime(t->world);
        state.counters["first_s"] = t->first;
        state.counters["first_cpu_ms"] = t->first_cpu * 1e3;
        state.counters["first_all_cpu_ms"] = t->first_all_cpu * 1e3;
        state.counters["world_s"] = t->world;
        if (boot) state.counters["started_s"] = t->started;
    }
}

void BM_ClientStart(benchmark::State& state) {
    const int monsters = int(state.range(0));
    const fs::path& root = sample_folder("vorn-startup-bench");
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path run = root / fmt::format("client-{}", monsters);
    fs::remove_all(run);
    fs::create_directories(run);
    if (monsters > 0) std::ofstream(run / "monsters.txt") << monsters_script(monsters, {0, 1}, 6, 5);
    timed_starts(state, root, run, [] {});
}
BENCHMARK(BM_ClientStart)->Arg(0)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClientWindowStart(benchmark::State& state) {
    const fs::path& root = sample_folder("vorn-startup-bench");
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path run = root / "window";
    fs::remove_all(run);
    fs::create_directories(run);
    timed_starts(state, root, run, [] {}, true);
}
BENCHMARK(BM_ClientWindowStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// N files of the enlarged-picture cache swollen to 64 MiB each (sparse) before the timed
// start: each is refused on its head and its picture enlarged and kept anew, on the workers,
// while the frame loop goes on. "spoilt": how many were swollen.
void BM_ClientSpoiltCache(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    const fs::path& root = sample_folder("vorn-startup-bench");
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path run = root / fmt::format("spoilt-{}", n);
    fs::remove_all(run);
    fs::create_directories(run);
    timed_starts(state, root, run, [&] {
        std::vector<fs::path> files = enlarged_files(run);
        files.resize(std::min(files.size(), n));
        std::error_code ec;
        for (const fs::path& f : files) fs::resize_file(f, 64u << 20, ec);
        state.counters["spoilt"] = double(files.size());
    });
}
BENCHMARK(BM_ClientSpoiltCache)->Arg(90)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
