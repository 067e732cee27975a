// The effect engine at one effect tick a frame: 3,000 live particles in six (texture, blend)
// keys, 200 ribbons of 20 points driven every frame and 100 ground marks pushed every tick,
// ticked and gathered into the sprite batches. BM_EffectSystems times the effect systems
// alone (target < 2 ms, no allocation: "allocs/frame"); BM_EffectFrame a whole frame of a
// headless app with the effect plug-in. "draw_calls" counts the batches that drew, one per
// distinct (texture, blend) key ("keys"). BM_JointKinds runs 20 ribbons of every joint kind
// (their samples, laid again as they end) with what they shed, the same way: "keys" there
// counts the distinct keys of the records that had something to draw. BM_RirevoInView runs the
// Rirevo boss in view with his glow, his eight pieces sinking and his ghost rising with its
// dark shading (no allocation in a steady frame); BM_RirevoAttacks the same while he attacks
// without pause (phoenixes, dragon heads, water jets: their spawns allocate nothing once the
// command blocks have grown; "allocs/frame" there counts what else his attacks cost).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "assets/cache.hpp"
#include "assets/loader.hpp"
#include "effects/dev/joint_samples.hpp"
#include "effects/engine/bombs.hpp"
#include "effects/engine/buffs.hpp"
#include "effects/engine/clock.hpp"
#include "effects/engine/draw.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/particles.hpp"
#include "effects/engine/scene.hpp"
#include "effects/events/rirevo.hpp"
#include "effects/headless.hpp"
#include "effects/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "world/light.hpp"

// [SECTION] Allocation counting: every plain form of operator new counts (support::ALLOCATIONS).
#include "support/alloc/counting_new.hpp"

namespace {

using engine::render::GlobalTransform;
using engine::render::Transform;

constexpr int PARTICLES = 3000, RIBBONS = 200, MARKS = 100, POINTS = 20;
// Frames before measuring: texture sizes, batches, the lists' room and the trails' 20 points settle.
constexpr int SETTLE = 60;
constexpr glm::vec3 HERO{12800, 12800, 100};
constexpr std::string_view TEXTURES[] = {"Effect/Spark02.OZJ", "Effect/flare01.OZJ", "Effect/Shiny01.OZJ"};
constexpr effects::Blend BLENDS[] = {effects::Blend::Add, effects::Blend::Dark};

// Drives every ribbon a step along its circle and lays this tick's ground marks.
void produce(engine::ecs::ResMut<effects::Scene> scene, engine::ecs::Res<effects::Clock> clock,
             engine::ecs::Local<std::uint32_t> frame) {
    effects::Scene& s = *scene;
    const float t = float(++*frame) * 0.05f;
    for (effects::Joint& j : s.joints) {
        const float a = t + float(j.id) * 0.1f;
        s.drive(j.id, HERO + glm::vec3(std::cos(a) * 300, std::sin(a) * 300, 50 + float(j.id % 7) * 10));
    }
    if (clock->ticks == 0) return;
    for (int i = 0; i < MARKS; ++i)
        s.mark({"Effect/Ring.OZJ", s.tick, HERO + glm::vec3(float(i % 10) * 60 - 300, float(i / 10) * 60 - 300, 0), 80,
                glm::vec3(1), float(i) * 3.6f});
}

struct Bench {
    engine::App app;

    // In the playing screen the plug-in runs the effects each frame; on the login screen they
    // wait for a schedule of their own.
    explicit Bench(login::Screen screen) {
        world::Map map;
        map.terrain.height.resize(vorn::CELLS);
        for (std::size_t i = 0; i < vorn::CELLS; ++i) map.terrain.height[i] = float((i % 256) * 3 + (i / 256) % 7);
        Transform cam = Transform::from_translation(HERO + glm::vec3(0, -900, 900));
        cam.rotation = glm::angleAxis(0.8f, glm::vec3(1, 0, 0));
        (void)fx_test::stage(app, screen, std::move(map), HERO, cam);
        app.add_systems(engine::app::Update,
                        engine::ecs::systems(produce).after(&effects::joint_ticks).run_if(engine::app::in_state(screen)));
        fill();
    }

    void fill() {
        auto& s = app.world().resource_mut<effects::Scene>().bypass_change_detection();
        for (int i = 0; i < PARTICLES; ++i) {
            effects::Particle p;
            p.texture = TEXTURES[i % 3];
            p.blend = BLENDS[(i / 3) % 2];
            p.life = 1 << 30;
            p.size = 0.5f + float(i % 5) * 0.1f;
            p.pos = HERO + glm::vec3(float(i % 60) * 10 - 300, float(i / 60) * 10 - 250, 100);
            p.vel = {0.01f, 0, 0};
            p.spin = 2;
            p.fade_in = 10;
            (void)s.push(p);
        }
        for (int i = 0; i < RIBBONS; ++i) {
            effects::J j;
            j.kind = effects::jk::Driven{};
            j.texture = "Effect/Flare.OZJ";
            j.head_texture = "Effect/flare01.OZJ";
            j.max_points = POINTS;
            j.width = 30;
            j.life = 2;
            j.scroll = i % 2 == 0;
            j.taper = i % 3 == 0;
            (void)s.add_joint(j);
        }
    }
};

void report(benchmark::State& state, Bench& b, std::uint64_t allocs, std::uint64_t frames) {
    const auto& scene = b.app.world().resource<effects::Scene>();
    std::size_t drawn = 0;
    for (const auto& [key, entry] : scene.batches) drawn += entry.used;
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["particles"] = double(scene.particles.size());
    state.counters["ribbons"] = double(scene.joints.size());
    state.counters["keys"] = double(std::size(TEXTURES) * std::size(BLENDS) + 2);  // + ribbons' and marks'
    state.counters["draw_calls"] = double(drawn);
}

void BM_EffectSystems(benchmark::State& state) {
    Bench b(login::Screen::Login);
    engine::ecs::Schedule fx(engine::ecs::ScheduleLabel{"effects"});
    fx.add(engine::ecs::chain(effects::clock, effects::buff_state, effects::bombs, effects::fx_ticks,
                              effects::particle_ticks, effects::joint_ticks, produce, effects::quake, effects::draw));
    engine::ecs::World& w = b.app.world();
    for (int i = 0; i < SETTLE; ++i) {
        b.app.update();
        fx.run(w);
    }
    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.app.update();  // the clock's frame time
        // The asset plug-in hands the mesh changes on each frame; here nobody else does.
        w.resource_mut<assets::Meshes>().bypass_change_detection().drain_events([](const auto&) {});
        state.ResumeTiming();
        allocs += support::allocations_during([&] { fx.run(w); });
        ++frames;
    }
    report(state, b, allocs, frames);
}
BENCHMARK(BM_EffectSystems)->Unit(benchmark::kMillisecond);

void BM_EffectFrame(benchmark::State& state) {
    Bench b(login::Screen::Playing);
    for (int i = 0; i < SETTLE; ++i) b.app.update();
    std::uint64_t allocs = 0, frames = 0;
    auto& meshes = b.app.world().resource_mut<assets::Meshes>().bypass_change_detection();
    for (auto _ : state) {
        allocs += support::allocations_during([&] { b.app.update(); });
        ++frames;
        meshes.drain_events([](const auto&) {});  // as the asset plug-in does each frame
    }
    report(state, b, allocs, frames);
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMillisecond);

// [SECTION] Every joint kind

constexpr int COPIES = 20;  // ribbons of each kind

// Keeps COPIES samples of every joint kind on a grid around the hero, laid again as they end.
void keep_kinds(engine::ecs::ResMut<effects::Scene> scene, engine::ecs::Res<engine::time::Time<>> time,
                engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>> hero,
                engine::ecs::Local<std::vector<effects::SampleSlot>> slots) {
    if (slots->empty())
        for (std::size_t k = 0; k < std::size(effects::JOINT_KINDS); ++k)
            for (int c = 0; c < COPIES; ++c)
                slots->push_back({k, effects::sample_spot(std::size_t(c), COPIES, HERO) + glm::vec3(0, 0, float(k) * 20)});
    effects::keep_samples(*scene, *slots, *hero.begin(), time->elapsed_secs());
}

// The distinct (texture, blend) keys of the records that have something to draw.
std::size_t drawing_keys(const effects::Scene& s) {
    std::vector<effects::BatchKey> keys;
    for (const effects::Particle& p : s.particles) keys.push_back({p.texture, p.blend});
    for (const effects::Joint& j : s.joints)
        if (j.trail.size() >= 2) keys.push_back({j.texture, j.blend});
    std::ranges::sort(keys, [](const auto& a, const auto& b) {
        return std::pair(a.texture, std::uint8_t(a.blend)) < std::pair(b.texture, std::uint8_t(b.blend));
    });
    return std::size_t(std::unique(keys.begin(), keys.end()) - keys.begin());
}

void BM_JointKinds(benchmark::State& state) {
    engine::App app;
    world::Map map;
    map.terrain.height.assign(vorn::CELLS, 0.0f);
    Transform cam = Transform::from_translation(HERO + glm::vec3(0, -900, 900));
    cam.rotation = glm::angleAxis(0.8f, glm::vec3(1, 0, 0));
    (void)fx_test::stage(app, login::Screen::Login, std::move(map), HERO, cam);
    engine::ecs::Schedule fx(engine::ecs::ScheduleLabel{"effects"});
    fx.add(engine::ecs::chain(effects::clock, effects::buff_state, effects::bombs, effects::fx_ticks,
                              effects::particle_ticks, effects::joint_ticks, keep_kinds, effects::quake, effects::draw));
    engine::ecs::World& w = app.world();
    auto& meshes = w.resource_mut<assets::Meshes>().bypass_change_detection();
    const auto frame = [&] {
        app.update();
        meshes.drain_events([](const auto&) {});
    };
    for (int i = 0; i < 300; ++i) {  // a few lives of every kind: the room of lists and trails settles
        frame();
        fx.run(w);
    }
    std::uint64_t allocs = 0, frames = 0;
    std::size_t keys = 0, drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame();
        state.ResumeTiming();
        allocs += support::allocations_during([&] { fx.run(w); });
        ++frames;
        state.PauseTiming();
        const auto& scene = w.resource<effects::Scene>();
        keys = drawing_keys(scene);
        drawn = 0;
        for (const auto& [key, entry] : scene.batches) drawn += entry.used;
        state.ResumeTiming();
    }
    const auto& scene = w.resource<effects::Scene>();
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["ribbons"] = double(scene.joints.size());
    state.counters["particles"] = double(scene.particles.size());
    state.counters["keys"] = double(keys);
    state.counters["draw_calls"] = double(drawn);
}
BENCHMARK(BM_JointKinds)->Unit(benchmark::kMillisecond);

// [SECTION] Rirevo

// A model of `bones` bones spread around the root, `actions` actions of `keys` keys, and one
// mesh of `corners` corners on the root.
std::shared_ptr<vorn::Bmd> rirevo_model(int bones, int actions, std::uint32_t keys, int corners) {
    auto m = std::make_shared<vorn::Bmd>();
    for (int a = 0; a < actions; ++a) m->actions.push_back(vorn::Action{keys, false});
    for (int b = 0; b < bones; ++b) {
        vorn::Bone bone;
        bone.parent = b == 0 ? std::int16_t(-1) : std::int16_t(0);
        const glm::vec3 at = b == 0 ? glm::vec3(0) : glm::vec3(std::cos(float(b)) * 40, std::sin(float(b)) * 40, float(b % 9) * 15);
        bone.keys.assign(std::size_t(actions), std::vector<vorn::BoneKey>(keys, vorn::BoneKey{at}));
        m->bones.push_back(std::move(bone));
    }
    vorn::BmdMesh mesh;
    for (int i = 0; i < corners; ++i) {
        mesh.vertices.push_back({0, {float(i % 10) * 10, float(i / 10 % 10) * 10, float(i / 100) * 10}});
        mesh.corners.push_back({std::int16_t(i), 0, 0});
    }
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}};
    m->meshes = {mesh, mesh};
    return m;
}

// Keeps him attacking: action 3, then 4, each played from frame 0 to 12 at a frame a frame.
void keep_attacking(engine::ecs::Query<engine::ecs::Mut<assets::Animated>, engine::ecs::With<actors::Actor>> rirevos,
                    engine::ecs::Local<std::uint32_t> frame) {
    const std::uint32_t f = (*frame)++;
    for (auto a : rirevos) {
        a->action = (f / 13) % 2 == 0 ? 3 : 4;
        a->frame = float(f % 13);
    }
}

struct RirevoBench {
    engine::App app;
    engine::ecs::Schedule fx{engine::ecs::ScheduleLabel{"rirevo"}};
    engine::ecs::Entity flight;

    explicit RirevoBench(bool attacking) {
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        Transform cam = Transform::from_translation(HERO + glm::vec3(0, -900, 900));
        cam.rotation = glm::angleAxis(0.8f, glm::vec3(1, 0, 0));
        const fx_test::Stage stage = fx_test::stage(app, login::Screen::Login, std::move(map), HERO, cam);
        app.init_resource<world::SeaWaves>();
        engine::ecs::World& w = app.world();
        actors::Actor a;
        a.id = 300;
        a.kind = effects::rirevo::RIREVO;
        assets::Animated anim;
        anim.model = rirevo_model(101, 7, 20, 600);
        w.spawn(std::move(a), Transform::from_translation(HERO + glm::vec3(300, 0, 0)), std::move(anim),
                engine::render::Visibility::Inherited, engine::ecs::ChildOf{stage.root});
        const auto spawn = [&](effects::kinds::RirevoEffect k, glm::vec3 at, std::optional<engine::ecs::Entity> model) {
            effects::Fx f{std::move(k), std::nullopt, model, 1 << 30};
            f.pos = at;
            f.dir = {0, -1, 0};
            return w.spawn(std::move(f), Transform::from_translation(at), engine::render::Visibility::Inherited,
                           engine::ecs::ChildOf{stage.root});
        };
        for (int i = 0; i < 8; ++i) {
            effects::kinds::rirevo::Piece p;
            p.mode = 3;
            p.index = std::uint8_t(i);
            p.landed = 1;
            (void)spawn({p}, HERO + glm::vec3(float(i) * 40, 200, 300), std::nullopt);
        }
        assets::Animated ghost;
        ghost.model = rirevo_model(12, 1, 20, 600);
        const engine::ecs::Entity model =
            w.spawn(std::move(ghost), effects::rirevo::Ghost{}, effects::FxModel{}, Transform::from_translation(HERO),
                    engine::render::Visibility::Inherited, engine::ecs::ChildOf{stage.root});
        flight = spawn({effects::kinds::rirevo::GhostFlight{0, 0, 0, 7, 45, 1.8f}}, HERO, model);
        if (attacking)
            fx.add(engine::ecs::chain(effects::clock, keep_attacking, effects::fx_ticks, effects::rirevo::rirevo7,
                                      effects::rirevo::ghosts, effects::particle_ticks, effects::joint_ticks,
                                      effects::quake, effects::draw));
        else
            fx.add(engine::ecs::chain(effects::clock, effects::fx_ticks, effects::rirevo::rirevo7, effects::rirevo::ghosts,
                                      effects::particle_ticks, effects::joint_ticks, effects::quake, effects::draw));
    }
    void frame() {
        app.update();
        app.world().resource_mut<assets::Meshes>().bypass_change_detection().drain_events([](const auto&) {});
        // The ghost climbs ever faster: it rises from the same place each frame.
        app.world().get_mut<effects::Fx>(flight)->pos.z = HERO.z;
    }
};

void rirevo_run(benchmark::State& state, bool attacking) {
    RirevoBench b(attacking);
    engine::ecs::World& w = b.app.world();
    for (int i = 0; i < SETTLE * 3; ++i) {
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
    std::size_t effects_live = 0;
    for (const effects::Fx& f : w.query<const effects::Fx>()) effects_live += std::holds_alternative<effects::kinds::RirevoEffect>(f.kind);
    state.counters["allocs/frame"] = double(allocs) / double(frames);
    state.counters["particles"] = double(scene.particles.size());
    state.counters["ribbons"] = double(scene.joints.size());
    state.counters["rirevo_fx"] = double(effects_live);
}

void BM_RirevoInView(benchmark::State& state) { rirevo_run(state, false); }
BENCHMARK(BM_RirevoInView)->Unit(benchmark::kMillisecond);
void BM_RirevoAttacks(benchmark::State& state) { rirevo_run(state, true); }
BENCHMARK(BM_RirevoAttacks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
