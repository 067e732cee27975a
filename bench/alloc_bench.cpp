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
// "ours_frames" the frames with any, "all" every allocation per frame (the driver's follow
// the draws). VORN_BENCH_SITES=1 prints the call sites of the client's own allocations over
// the frames counted (addr2line on the client's line tables). VORN_BENCH_BUILD, VORN_BENCH_DIR
// and VORN_BENCH_ENV as in client_bench.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "runs.hpp"

namespace {

using namespace bench_runs;

std::size_t fps_lines(const fs::path& log) {
    std::istringstream in(read_file(log));
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(" info ") != std::string::npos && line.find(" fps") != std::string::npos) ++n;
    return n;
}

struct Counts {
    std::vector<std::pair<double, double>> frames;  // all, ours
};

Counts counts_of(const fs::path& file) {
    Counts c;
    std::istringstream in(read_file(file));
    for (double all = 0, ours = 0; in >> all >> ours;) c.frames.emplace_back(all, ours);
    return c;
}

// Each call address's outermost function, by one run of addr2line over the client's line tables.
std::map<std::string, std::string> where_of(const std::vector<std::string>& calls, const fs::path& exe) {
    std::string cmd = fmt::format("addr2line -a -f -C -i -p -e '{}'", exe.string());
    for (const std::string& c : calls) cmd += " " + c;
    std::map<std::string, std::string> out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    std::string at;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.starts_with("0x")) {
            const auto colon = line.find(": ");
            at = line.substr(0, colon);
            line = colon == std::string::npos ? "" : line.substr(colon + 2);
        } else if (line.starts_with(" (inlined by) ")) {
            line = line.substr(14);
        }
        if (const auto slash = line.rfind('/'), in = line.rfind(" at "); slash != std::string::npos && in != std::string::npos)
            line = line.substr(0, in + 4) + line.substr(slash + 1);
        out[at] = line;
    }
    pclose(p);
    return out;
}

// The sites file's lines: "count  function at file:line <- caller <- caller".
void print_sites(const fs::path& sites, const fs::path& exe) {
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    std::vector<std::string> calls;
    std::istringstream in(read_file(sites));
    for (std::string line; std::getline(in, line) && shown.size() < 80;) {
        std::istringstream words(line);
        std::string count, addr;
        words >> count;
        std::vector<std::string> chain;
        // The call is the instruction before the return address.
        while (words >> addr && addr != "0x0") {
            chain.push_back(fmt::format("{:#018x}", std::strtoull(addr.c_str(), nullptr, 16) - 1));
            calls.push_back(chain.back());
        }
        shown.emplace_back(count, chain);
    }
    const auto where = where_of(calls, exe);
    for (const auto& [count, chain] : shown) {
        std::string text;
        for (const std::string& c : chain) {
            const auto w = where.find(c);
            text += (text.empty() ? "" : "\n           <- ") + (w == where.end() ? c : w->second);
        }
        std::fprintf(stderr, "%8s  %s\n", count.c_str(), text.c_str());
    }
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
        env["LD_PRELOAD"] = (fs::path(VORN_BINARY_DIR) / "bench" / "liballoc_count.so").string();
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
        double all = 0, ours = 0, most = 0, with = 0;
        for (std::size_t i = from; i < from + frames; ++i) {
            all += c.frames[i].first;
            ours += c.frames[i].second;
            most = std::max(most, c.frames[i].second);
            with += c.frames[i].second > 0 ? 1 : 0;
        }
        // The median frame: a frame that loads a model or a picture makes thousands at once.
        std::vector<double> mine;
        for (std::size_t i = from; i < from + frames; ++i) mine.push_back(c.frames[i].second);
        std::nth_element(mine.begin(), mine.begin() + std::ptrdiff_t(frames / 2), mine.end());
        state.counters["all"] = all / double(frames);
        state.counters["ours"] = ours / double(frames);
        state.counters["ours_median"] = mine[frames / 2];
        state.counters["ours_max"] = most;
        state.counters["ours_frames"] = with;
        if (sites && wait_for([&] { return fs::exists(site_file); }, 10s)) print_sites(site_file, exe);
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
