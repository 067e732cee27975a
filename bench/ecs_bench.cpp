// Entity-component-system hot paths: a query over 1,000,000 entities with two components
// writing one (target: within 1.5x of the array of structs), beside the same loop over a plain
// vector of structs (plain_vector) and over two plain arrays (plain_arrays); spawning and
// despawning 100,000 entities, one frame per round.
#include "engine/ecs/ecs.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine::ecs;

struct Pos {
    float x, y, z;
};
struct Vel {
    float x, y, z;
};
struct Body {
    Pos pos;
    Vel vel;
};

constexpr int N = 1'000'000;

void plain_vector(benchmark::State& state) {
    std::vector<Body> bodies(N, Body{{0, 0, 0}, {1, 2, 3}});
    for (auto _ : state) {
        for (auto& b : bodies) {
            b.pos.x += b.vel.x;
            b.pos.y += b.vel.y;
            b.pos.z += b.vel.z;
        }
        benchmark::DoNotOptimize(bodies.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(plain_vector)->Unit(benchmark::kMillisecond);

void plain_arrays(benchmark::State& state) {
    std::vector<Pos> pos(N, Pos{0, 0, 0});
    std::vector<Vel> vel(N, Vel{1, 2, 3});
    for (auto _ : state) {
        for (std::size_t i = 0; i < pos.size(); ++i) {
            pos[i].x += vel[i].x;
            pos[i].y += vel[i].y;
            pos[i].z += vel[i].z;
        }
        benchmark::DoNotOptimize(pos.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(plain_arrays)->Unit(benchmark::kMillisecond);

void query_two_components(benchmark::State& state) {
    World w;
    for (int i = 0; i < N; ++i) w.spawn(Pos{0, 0, 0}, Vel{1, 2, 3});
    for (auto _ : state) {
        for (auto [p, v] : w.query<Mut<Pos>, const Vel>()) {
            Pos& q = *p;
            q.x += v.x;
            q.y += v.y;
            q.z += v.z;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(query_two_components)->Unit(benchmark::kMillisecond);

void spawn_despawn_100k(benchmark::State& state) {
    World w;
    std::vector<Entity> list(100'000);
    for (auto _ : state) {
        for (auto& e : list) e = w.spawn(Pos{0, 0, 0}, Vel{1, 2, 3});
        for (auto e : list) w.despawn(e);
        // End the frame as the app does: the removed-component logs are swapped, so they hold
        // two frames of removals at most instead of growing with every round.
        w.update_messages();
        w.check_change_ticks();
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(spawn_despawn_100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
