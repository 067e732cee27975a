// Heap allocations of the whole running client in steady frames: the built vorn-client on the
// sample world (offscreen at 1024 x 768, against the built vorn-testserver, as client_bench
// runs it) with the preload library alloc_count, which counts every allocation frame by frame
// and tells the client's own from the libraries' under it (the GL driver, SDL).
//   BM_ClientAllocs/0      idle in the world, nobody else in view
//   BM_CrowdAllocs/200     200 figures of realistic size in view
// Counted over VORN_BENCH_FRAMES (300) frames after VORN_BENCH_SKIP (2) of the client's
// five-second VORN_FPS lines (login, entering, the models loading). Counters: "ours" the
// client's own allocations per frame (target 0), "ours_median" in the median frame,
// "ours_max" the most in one frame,
// "ours_frames" the frames with any, "main" and "main_frames" the same of the client's own on
// the main thread (the background threads' work, a fetch or the network's frames, comes when
// it comes), "all" every allocation per frame (the driver's follow the draws). VORN_BENCH_SITES=1 prints the call sites of the client's own allocations over
// the frames counted (addr2line on the client's line tables). VORN_BENCH_BUILD, VORN_BENCH_DIR
// and VORN_BENCH_ENV as in client_bench.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "runs.hpp"
#include "support/alloc/sites.hpp"

namespace {

using namespace bench_runs;

std::size_t fps_lines(const fs::path& log) {
    std::istringstream in(read_file(log));
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(" info ") != std::string::npos && line.find(" fps") != std::string::npos) ++n;
    return n;
}

struct Frame {
    double all = 0, ours = 0, main = 0;
};
struct Counts {
    std::vector<Frame> frames;
};

// The counts file: "<all> <ours> <ours on the main thread>" a frame.
Counts counts_of(const fs::path& file) {
    Counts c;
    std::istringstream in(read_file(file));
    for (Frame f; in >> f.all >> f.ours >> f.main;) c.frames.push_back(f);
    return c;
}

void run_case(benchmark::State& state, const std::string& name, const std::string& script) {
    const fs::path& root = sample_folder("vorn-alloc-bench");
    if (root.empty()) return state.SkipWithError("no sample folder");
    const fs::path run = case_folder(root, name, script);
    const std::size_t skip = std::size_t(std::max(1, env_int("VORN_BENCH_SKIP", 2)));
    const std::size_t frames = std::size_t(std::max(1, env_int("VORN_BENCH_FRAMES", 300)));
    const bool sites = std::getenv("VORN_BENCH_SITES") != nullptr;
    for (auto _ : state) {
        auto server = start_server(run, {"--still"});
        if (!server) return state.SkipWithError("the test server did not start");
        const fs::path log = run / "client.log", counted = run / "allocs.txt", site_file = run / "sites.txt";
        auto env = client_env(root, run, server->port);
        env["VORN_FPS"] = "1";
        env["LD_PRELOAD"] = (fs::path(VORN_BINARY_DIR) / "tests" / "support" / "alloc" / "liballoc_count.so").string();
        env["VORN_ALLOC_COUNTS"] = counted.string();
        if (sites) env["VORN_ALLOC_SITES"] = site_file.string();
        const fs::path exe = build_dir() / "vorn-client";
        Child client({exe.string()}, env, log);
        if (!wait_for([&] { return fps_lines(log) >= skip || !client.running(); }, 120s) || !client.running())
            return state.SkipWithError(("the client did not start: see " + log.string()).c_str());
        const std::size_t from = counts_of(counted).frames.size();
        if (sites) std::ofstream(site_file.string() + ".go") << "go";
        const auto have = [&] { return counts_of(counted).frames.size() >= from + frames + (sites ? 2 : 0); };
        if (!wait_for([&] { return have() || !client.running(); }, 600s, 100ms) || !client.running())
            return state.SkipWithError(("the client stopped: see " + log.string()).c_str());
        const Counts c = counts_of(counted);
        double all = 0, ours = 0, most = 0, with = 0, main = 0, main_with = 0;
        for (std::size_t i = from; i < from + frames; ++i) {
            const Frame& f = c.frames[i];
            all += f.all;
            ours += f.ours;
            most = std::max(most, f.ours);
            with += f.ours > 0 ? 1 : 0;
            main += f.main;
            main_with += f.main > 0 ? 1 : 0;
        }
        // The median frame: a frame that loads a model or a picture makes thousands at once.
        std::vector<double> mine;
        for (std::size_t i = from; i < from + frames; ++i) mine.push_back(c.frames[i].ours);
        std::nth_element(mine.begin(), mine.begin() + std::ptrdiff_t(frames / 2), mine.end());
        state.counters["all"] = all / double(frames);
        state.counters["ours"] = ours / double(frames);
        state.counters["ours_median"] = mine[frames / 2];
        state.counters["ours_max"] = most;
        state.counters["ours_frames"] = with;
        state.counters["main"] = main / double(frames);
        state.counters["main_frames"] = main_with;
        if (sites && wait_for([&] { return fs::exists(site_file); }, 10s))
            std::fputs(support::alloc_sites(site_file, exe).c_str(), stderr);
    }
}

void BM_ClientAllocs(benchmark::State& state) {
    run_case(state, fmt::format("idle-{}", state.range(0)), monsters_script(int(state.range(0)), {0, 1}, 6, 5));
}
BENCHMARK(BM_ClientAllocs)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CrowdAllocs(benchmark::State& state) {
    run_case(state, fmt::format("crowd-{}", state.range(0)), monsters_script(int(state.range(0)), {sample::CROWD}, 8, 6));
}
BENCHMARK(BM_CrowdAllocs)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
