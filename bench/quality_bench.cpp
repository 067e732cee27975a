// The frame cap on the real clock: frames paced at 30 and 60 fps with 2 ms of work each, by
// the client's sleeper and, for comparison, by the system's plain sleep. Reports the frame
// rate reached against the cap and the period, how late frames woke past their deadline,
// and the processor time that the waiting used (the sleeper's short spin).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "quality/quality.hpp"

namespace {

using namespace quality;
using namespace std::chrono_literals;

double cpu_secs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void work(Duration d) {
    const Instant until = Clock::now() + d;
    while (Clock::now() < until) {
    }
}

template <bool PLAIN>
void paced(benchmark::State& state) {
    const auto cap = std::uint8_t(state.range(0));
    const int frames = int(cap) * 3;  // three seconds
    for (auto _ : state) {
        Work p;
        Sleeper s;
        std::vector<double> late_us;
        const double cpu0 = cpu_secs();
        Instant first{}, last{};
        for (int k = 0; k <= frames; ++k) {
            work(2ms);
            const Instant now = Clock::now();
            if (auto wake = p.plan(now, cap)) {
                if (PLAIN)
                    std::this_thread::sleep_until(*wake);
                else
                    s.sleep_until(*wake);
                late_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - *wake).count());
            }
            last = Clock::now();
            if (k == 0) first = last;
        }
        const double secs = std::chrono::duration<double>(last - first).count();
        const double fps = frames / secs;
        std::sort(late_us.begin(), late_us.end());
        double mean = 0;
        for (double l : late_us) mean += l;
        mean /= double(late_us.size());
        state.counters["fps"] = fps;
        state.counters["period_fps"] = 1.0 / std::chrono::duration<double>(*period_of(cap)).count();
        state.counters["vs_cap_%"] = (fps / cap - 1) * 100;
        state.counters["late_median_us"] = late_us[late_us.size() / 2];
        state.counters["late_mean_us"] = mean;
        state.counters["late_p99_us"] = late_us[late_us.size() * 99 / 100];
        state.counters["late_max_us"] = late_us.back();
        // Processor time of the loop less the frames' own work: what the waiting cost.
        const double work_secs = (frames + 1) * 0.002;
        state.counters["wait_cpu_%"] = (cpu_secs() - cpu0 - work_secs) / secs * 100;
        if (!PLAIN) state.counters["margin_us"] = std::chrono::duration<double, std::micro>(s.margin()).count();
    }
}

BENCHMARK(paced<false>)->Name("cap/sleeper")->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(paced<true>)->Name("cap/plain_sleep")->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
