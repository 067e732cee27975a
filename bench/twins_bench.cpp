// The twin bosses in view with every effect they carry: both twins (69 bones, ten actions)
// near the hero, the red twin in Frenzy, the violet one under Bulwark, the hero marked by both
// curses and Undying, one effect tick a frame, through the effect systems the twins feed (clock,
// buffs, twins_fx, particles, joints, draw). BM_TwinsInView/mode runs them standing (auras, buff
// glows, mist and smoke) with VORN_TWINS_FX at 0 and 1 side by side: "allocs/frame" must be 0
// in a steady frame. BM_TwinsStriking keeps both attacking without pause (strikes, waves,
// ribbons; the violet twin's thrown stones spawn entities, so "allocs/frame" there counts them).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "assets/cache.hpp"
#include "effects/engine/buffs.hpp"
#include "effects/engine/clock.hpp"
#include "effects/engine/draw.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/particles.hpp"
#include "effects/events/twins.hpp"
#include "effects/headless.hpp"
#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/world/map.hpp"

#include "support/alloc/counting_new.hpp"

namespace {

using engine::render::Transform;
namespace tw = effects::twins;

constexpr int SETTLE = 1000;  // frames before measuring: lists, batches and trails reach their room
constexpr glm::vec3 HERO{12800, 12800, 0};

std::shared_ptr<vorn::Bmd> twin_model() {
    auto m = std::make_shared<vorn::Bmd>();
    constexpr int BONES = 69, ACTIONS = 10;
    constexpr std::uint32_t KEYS = 14;
    for (int a = 0; a < ACTIONS; ++a) m->actions.push_back(vorn::Action{KEYS, false});
    for (int b = 0; b < BONES; ++b) {
        vorn::Bone bone;
        bone.parent = b == 0 ? std::int16_t(-1) : std::int16_t(0);
        const glm::vec3 at = b == 0 ? glm::vec3(0) : glm::vec3(std::cos(float(b)) * 40, std::sin(float(b)) * 40, float(b % 9) * 15);
        bone.keys.assign(std::size_t(ACTIONS), std::vector<vorn::BoneKey>(KEYS, vorn::BoneKey{at}));
        m->bones.push_back(std::move(bone));
    }
    return m;
}

// Keeps both twins swinging: actions 3, 4, 8 and 9 in turn, each from frame 0 to 13.
void keep_striking(engine::ecs::Query<engine::ecs::Mut<assets::Animated>, engine::ecs::With<actors::Actor>> twins,
                   engine::ecs::Local<std::uint32_t> frame) {
    static constexpr std::size_t ACTS[] = {3, 4, 8, 9};
    const std::uint32_t f = (*frame)++;
    for (auto a : twins) {
        a->action = ACTS[(f / 14) % 4];
        a->frame = float(f % 14);
    }
}

struct TwinsBench {
    env::Scoped mode;
    engine::App app;
    engine::ecs::Schedule fx{engine::ecs::ScheduleLabel{"twins"}};

    TwinsBench(std::string_view fx_mode, bool striking) : mode("VORN_TWINS_FX", fx_mode) {
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        Transform cam = Transform::from_translation(HERO + glm::vec3(0, -900, 900));
        cam.rotation = glm::angleAxis(0.8f, glm::vec3(1, 0, 0));
        const fx_test::Stage stage = fx_test::stage(app, login::Screen::Login, std::move(map), HERO, cam);
        engine::ecs::World& w = app.world();
        w.insert_resource(actors::Actors{});
        const auto model = twin_model();
        for (const auto& [id, kind, at] : {std::tuple{std::uint16_t(300), tw::RED, glm::vec3(250, 0, 0)},
                                           std::tuple{std::uint16_t(301), tw::VIOLET, glm::vec3(-250, 0, 0)}}) {
            actors::Actor a;
            a.id = id;
            a.kind = kind;
            a.name = "twin";
            assets::Animated anim;
            anim.model = model;
            const auto e = w.spawn(std::move(a), Transform::from_translation(HERO + at), std::move(anim),
                                   engine::render::Visibility::Inherited, engine::ecs::ChildOf{stage.root});
            w.resource_mut<actors::Actors>()->by_id[id] = e;
        }
        auto& buffs = w.resource_mut<effects::Buffs>().bypass_change_detection();
        buffs.add(300, tw::FRENZY);
        buffs.add(301, tw::BULWARK);
        for (std::uint8_t b : {tw::RED_MARK, tw::VIOLET_MARK, tw::UNDYING}) buffs.add(effects::HERO, b);
        if (striking)
            fx.add(engine::ecs::chain(effects::clock, effects::buff_state, keep_striking, tw::twins_fx,
                                      effects::particle_ticks, effects::joint_ticks, effects::draw));
        else
            fx.add(engine::ecs::chain(effects::clock, effects::buff_state, tw::twins_fx, effects::particle_ticks,
                                      effects::joint_ticks, effects::draw));
    }
    void frame() {
        app.update();
        app.world().resource_mut<assets::Meshes>().bypass_change_detection().drain_events([](const auto&) {});
    }
};

void run(benchmark::State& state, std::string_view mode, bool striking) {
    TwinsBench b(mode, striking);
    engine::ecs::World& w = b.app.world();
    for (int i = 0; i < SETTLE; ++i) {
        b.frame();
        b.fx.run(w);
    }
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.frame();
        state.ResumeTiming();
        allocs += support::allocations_during([&] { b.fx.run(w); });
        ++frames;
    }
    const auto& scene = w.resource<effects::Scene>();
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["particles"] = double(scene.particles.size());
    state.counters["ribbons"] = double(scene.joints.size());
    state.counters["marks"] = double(scene.marks.size());
}

constexpr std::string_view MODES[] = {"0", "1"};

void BM_TwinsInView(benchmark::State& state) { run(state, MODES[state.range(0)], false); }
BENCHMARK(BM_TwinsInView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
void BM_TwinsStriking(benchmark::State& state) { run(state, "1", true); }
BENCHMARK(BM_TwinsStriking)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
