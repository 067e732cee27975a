// Entity-component-system hot paths: a query over 1,000,000 entities with two components
// writing one (target: within 1.5x of the array of structs), beside the same loop over a plain
// vector of structs (plain_vector) and over two plain arrays (plain_arrays); spawning and
// despawning 100,000 entities, one frame per round; the same through a system's commands
// (commands_spawn_despawn_100k: its "allocs/round" counts the heap allocations of a round).
#include "engine/ecs/ecs.hpp"

#include <benchmark/benchmark.h>

#include <vector>

// Every plain form of operator new counts (support::ALLOCATIONS).
#include "support/alloc/counting_new.hpp"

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

// A frame that spawns 100,000 entities through commands, then one that despawns them; a third
// component larger than a pointer or two, as effects carry.
struct Spin {
    float turn[4] = {0, 0, 0, 1};
    float rate = 1;
};
struct Spawned {
    std::vector<Entity> list;
};

void commands_spawn_despawn_100k(benchmark::State& state) {
    World w;
    w.insert_resource(Spawned{});
    Schedule spawn(ScheduleLabel{"spawn"});
    spawn.add([](Commands c, ResMut<Spawned> s) {
        s->list.clear();
        for (int i = 0; i < 100'000; ++i) s->list.push_back(c.spawn(Pos{0, 0, 0}, Vel{1, 2, 3}, Spin{}).id());
    });
    Schedule despawn(ScheduleLabel{"despawn"});
    despawn.add([](Commands c, Res<Spawned> s) {
        for (Entity e : s->list) c.entity(e).despawn();
    });
    const auto round = [&] {
        spawn.run(w);
        despawn.run(w);
        w.update_messages();
        w.check_change_ticks();
    };
    // The storages', the queues' and both buffers of the removal logs' room.
    round();
    round();
    std::uint64_t allocs = 0;
    for (auto _ : state) allocs += support::allocations_during(round);
    state.counters["allocs/round"] = double(allocs) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(commands_spawn_despawn_100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
