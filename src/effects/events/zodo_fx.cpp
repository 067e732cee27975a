// Zodo's storm, stone rain and bursting death. Every random value is one draw of the shared
// effect roll, taken in the order the effects name them.
#include "effects/events/zodo_fx.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "effects/engine/fx.hpp"
#include "effects/engine/records.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Turns request messages into effects placed on Zodo's bones or around the hero. A storm is
// spawned whole in the run that receives it, while stone rain and the bursting death leave a
// schedule in ZodoRun that later runs step through tick by tick. Each run with work rebuilds the
// body once and passes it, the roll and the hero to the helpers in a Ctx. Messages are handled
// before the ticks are walked, so a new schedule can start in the same run. The helpers share one
// roll, so reordering draws changes the values that follow.
constexpr float TAU = 2 * std::numbers::pi_v<float>;
constexpr std::uint32_t END_TICKS = 150;
constexpr std::array<std::size_t, 11> BLAST_BONES{3, 5, 18, 19, 23, 25, 26, 27, 28, 29, 30};

Transform placed(glm::vec3 at, glm::quat rotation, glm::vec3 scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = scale;
    return t;
}

std::string_view name_of(daredor::ZodoFx f) {
    switch (f) {
        case daredor::ZodoFx::Storm: return "Storm";
        case daredor::ZodoFx::StoneRain: return "StoneRain";
        case daredor::ZodoFx::Explode: return "Explode";
    }
    return "?";
}

// Bundle for a single run. It refers to zodo_fx's own parameters and locals, so it must not be
// kept beyond that call.
struct Ctx {
    Fxs& fxs;
    Roll& roll;
    const ZodoBody& body;
    glm::vec3 hero;
    float r() { return roll.draw(); }
    glm::vec3 at(std::size_t bone, glm::vec3 offset) const { return zodo_point(body, bone, offset, hero); }
};

// [SECTION] Storm

void storm(Ctx& c) {
    const glm::vec3 h = c.hero;
    const glm::vec3 t = c.at(34, {60 * c.r() - 150, 0, 0});
    // A quarter turn about the x axis.
    const glm::quat upright = glm::quat(0.70710677f, 0.70710677f, 0, 0);
    const auto tornado = c.fxs.model_playing("Skill/mayatonedo.bmd", placed(t, upright, glm::vec3(3.5f)), 254,
                                             glm::vec3(0.2f, 0.2f, 0.4f), true, 1.0f, 0.25f);
    (void)spawn_fx(c.fxs, kinds::ZodoTornado{h, 1.0f}, 50, t, {0, -1, 0}, std::nullopt, tornado);
    for (int i = 0; i < 100; ++i) {
        const float sx = std::floor(20 * c.r()), sy = std::floor(20 * c.r()), sz = std::floor(5 * c.r());
        // Stones start on a coarse grid below the hero: for draws below 1, x and y run from -900
        // to 810 in steps of 90, and z from 500 to 900 under him.
        const glm::vec3 s{h.x + (sx - 10) * 90, h.y + (sy - 10) * 90, h.z - 500 - 100 * sz};
        const bool first = c.r() < 0.5f;
        const float turn = TAU * c.r();
        const float size = 0.8f + 0.3f * c.r();
        const auto model = c.fxs.still_with(first ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd",
                                            placed(s, glm::angleAxis(turn, glm::vec3(0, 0, 1)), glm::vec3(size)));
        Fx fx{kinds::Debris{2}, std::nullopt, model, 0, 0, s, {0, -1, 0}};
        fx.life = 32 + std::int32_t(std::floor(15 * c.r()));
        const float speed = 6.4f + 25.5f * c.r();
        const float phi = TAU * c.r();
        fx.vel = glm::vec3(-std::sin(phi), std::cos(phi), 0) * speed;
        fx.speed = 8 + 15 * c.r();
        c.fxs.commands.spawn(std::move(fx), Transform::from_translation(s), engine::render::Visibility::Inherited,
                             ChildOf{c.fxs.map.root});
    }
}

// [SECTION] Stone rain

void falling_stone(Ctx& c) {
    const glm::vec3 h = c.hero;
    const float sx = std::floor(20 * c.r()), sy = std::floor(20 * c.r()), sz = std::floor(10 * c.r());
    // The extra 500 shifts the field along x, so offsets run from -300 to 1220 there, from -800 to
    // 720 in y, and from 300 to 1200 above the hero.
    const glm::vec3 s{h.x + (sx - 10) * 80 + 500, h.y + (sy - 10) * 80, h.z + 300 + 100 * sz};
    // The clamp keeps a draw of exactly 1 inside both three-entry tables; the one index pairs a
    // rock with its fire factor.
    const int k = std::min(int(std::floor(3 * c.r())), 2);
    constexpr std::array<std::string_view, 3> ROCKS{"Skill/mayastone01.bmd", "Skill/mayastone02.bmd", "Skill/mayastone03.bmd"};
    constexpr std::array<float, 3> FIRE{0.8f, 0.6f, 0.5f};
    // Thirty degrees about y: the parts are the cosine and sine of 15 degrees.
    const glm::quat tilt = glm::quat(0.965926f, 0, 0.258819f, 0);
    const float size = 6 + (15 + std::floor(8 * c.r())) * 0.1f;
    StillLook rock_look;
    rock_look.light_add = glm::vec3(1.0f);
    const auto rock = c.fxs.still_with(ROCKS[std::size_t(k)], placed(s, tilt, glm::vec3(size)), rock_look);
    const Entity rock_fx = spawn_fx(c.fxs, kinds::FallingRock{0}, 40, s, {0, -1, 0}, std::nullopt, rock);
    J smoke = make_joint(jk::Driven{}, "Effect/smoke01.OZJ", s, {0, 0, -1}, 2, 100, 10);
    smoke.colour = glm::vec3(0.4f);
    const std::optional<std::uint32_t> joint = c.fxs.scene.add_joint(smoke);
    c.fxs.commands.entity(rock_fx).insert(Fall{{0, 0, -60}, 0});
    // add_joint can give nothing; the rock then falls without a smoke trail.
    if (joint) c.fxs.commands.entity(rock_fx).insert(Trail{*joint});
    StillLook fire_look;
    fire_look.blend_mesh = 254;
    fire_look.light_add = glm::vec3(1.0f);
    // The bracket runs from 5 to 8, so the first rock's fire is scaled 4 to 6.4.
    const float fire_size = (std::floor(10 * c.r()) / 3 + 5) * FIRE[std::size_t(k)];
    const auto fire = c.fxs.still_with("Skill/mayastonebluefire.bmd", placed(s, tilt, glm::vec3(fire_size)), fire_look);
    const Entity fire_fx = spawn_fx(c.fxs, kinds::FallingRock{1}, 40, s, {0, -1, 0}, std::nullopt, fire);
    // The fire is an effect of its own; the same start and the same Fall as the rock's keep the
    // two together.
    c.fxs.commands.entity(fire_fx).insert(Fall{{0, 0, -60}, 0});
}

void rain_wave(Ctx& c, ZodoRun& run, std::uint32_t tick) {
    // rain holds the next wave's tick and the waves left. A request at tick 100, in a run that has
    // a tick, rains at 100, 125, 150 and 175, forty stones in all.
    if (!run.rain || tick < run.rain->first) return;
    for (int i = 0; i < 10; ++i) falling_stone(c);
    if (--run.rain->second == 0) run.rain.reset();
    else run.rain->first = tick + 25;
}

// [SECTION] Bursting death

void explosion(Ctx& c, glm::vec3 q, float size) {
    c.fxs.scene.boom(q);
    Particle p;
    p.texture = "Effect/Explotion01.OZJ";
    p.sheet = std::pair{4u, 4u};
    p.sheet_start = 20;
    p.sheet_ticks = 2;
    p.life = 20;
    p.pos = q;
    p.size = size;
    (void)c.fxs.scene.push(p);
}

void bursts(Ctx& c) {
    for (const auto& [bone, offset] : {std::pair{std::size_t(11), glm::vec3(0, -100, 0)}, std::pair{std::size_t(21), glm::vec3(0)},
                                       std::pair{std::size_t(24), glm::vec3(0)}}) {
        const glm::vec3 q = c.at(bone, offset);
        StillLook look;
        look.blend_mesh = 254;
        const auto model = c.fxs.still_with("Skill/arrowsre05.bmd", placed(q, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)), look);
        (void)spawn_fx(c.fxs, kinds::ZodoSpinner{1.0f, 1.0f}, 40, q, {0, -1, 0}, std::nullopt, model);
    }
}

// The remainder turns an index of 11, from a draw of exactly 1, into 0.
std::size_t blast_bone(Ctx& c) { return BLAST_BONES[std::size_t(std::floor(11 * c.r())) % BLAST_BONES.size()]; }

void blasts(Ctx& c) {
    for (int i = 0; i < 3; ++i) {
        const std::size_t b = blast_bone(c);
        // Braces evaluate their elements left to right, so the draws go to x, y and z in that
        // order.
        const glm::vec3 o{100 * c.r() - 50, 100 * c.r() - 50, 100 * c.r() - 50};
        const glm::vec3 q = c.at(b, o);
        // Sizes step up with i: 1.0 to 1.9, then 2.5 to 3.4, then 4.0 to 4.9.
        explosion(c, q, 1.5f * float(i) + 1 + std::floor(10 * c.r()) / 10);
        const std::size_t b2 = blast_bone(c);
        const glm::vec3 o2{200 * c.r() - 100, 200 * c.r() - 100, 200 * c.r() - 100};
        Particle smoke;
        smoke.texture = "Effect/smoke01.OZJ";
        smoke.pos = c.at(b2, o2);
        smoke.life = 30;
        smoke.rise = 1;
        smoke.size = std::floor(4 * c.r()) + 1.5f;
        smoke.size_step = 0.02f;
        smoke.colour = {1, 0.5f, 0.3f};
        smoke.fade_out = 30;
        (void)c.fxs.scene.push(smoke);
    }
}

void ending(Ctx& c, ZodoRun& run, std::uint32_t tick) {
    if (!run.ending) return;
    // When the run that starts the ending covers several ticks, those before end_start count as 0.
    // Plain unsigned subtraction would wrap to a huge age and finish the ending at once.
    const std::uint32_t e = tick >= run.end_start ? tick - run.end_start : 0;
    // Five stages of 30 ticks: scattered explosions, a burst at 30, blasts on each tick from 60, a
    // burst at 90, blasts from 120, and the end at 150.
    switch (e / 30) {
        case 0:
            if (c.r() < 0.2f)
                for (int i = 0; i < 3; ++i) {
                    // Bones 33 to 74 for draws below 1; one past the end of the pose falls back to
                    // the body's origin in zodo_point.
                    const std::size_t b = 33 + std::size_t(std::floor(42 * c.r()));
                    const glm::vec3 q = c.at(b, glm::vec3(0));
                    explosion(c, q, std::floor(10 * c.r()) / 20 + 1.5f);
                }
            return;
        case 1:
        case 3:
            // The equality test works because zodo_fx calls this for each tick and not once per
            // run.
            if (e == 30 || e == 90) bursts(c);
            return;
        case 2:
        case 4: blasts(c); return;
        default:
            engine::log::info("effects: Zodo's bursting done");
            run.ending = false;
    }
}

ZodoBody find_zodo(Fxs& fxs, const Query<const world::MapObject, const Transform, Without<player::Player>>& objects) {
    ZodoBody body;
    for (auto [object, t] : objects)
        if (object.type == 0) {
            body.transform = t;
            break;
        }
    if (const auto bmd = fxs.loader.bmd("Object40/Object01.bmd"))
        body.pose = (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    return body;
}

}  // namespace

glm::vec3 zodo_point(const ZodoBody& body, std::size_t bone, glm::vec3 offset, glm::vec3 hero) {
    // Three cases: with no body found, a point 1500 along y from the hero; with a bone the pose
    // lacks, the body's origin; otherwise the offset goes through the bone's matrix, then scale,
    // rotation and translation.
    if (!body.transform) return hero + glm::vec3(0, 1500, 0);
    const Transform& t = *body.transform;
    if (bone >= body.pose.size()) return t.translation;
    const glm::vec3 local = glm::vec3(body.pose[bone] * glm::vec4(offset, 1.0f));
    return t.translation + t.rotation * (t.scale * local);
}

void zodo_fx(Fxs fxs, Res<Clock> clock, ResMut<Roll> roll, MessageReader<daredor::ZodoFx> asked,
             Query<const Transform, With<player::Player>> heroes,
             Query<const world::MapObject, const Transform, Without<player::Player>> objects, Local<ZodoRun> run_local) {
    const Transform* hero = heroes.try_single();
    if (!hero) return;
    ZodoRun& run = *run_local;
    auto messages = asked.read();
    // Idle runs stop here, before the object scan and the posing in find_zodo.
    if (messages.empty() && !run.rain && !run.ending) return;
    const ZodoBody body = find_zodo(fxs, objects);
    Ctx c{fxs, *roll, body, hero->translation};
    for (const daredor::ZodoFx& f : messages) {
        engine::log::info("effects: Zodo {}", name_of(f));
        switch (f) {
            case daredor::ZodoFx::Storm: storm(c); break;
            // A new request replaces a rain still under way and starts again at four waves.
            case daredor::ZodoFx::StoneRain: run.rain = std::pair{clock->total, std::uint8_t(4)}; break;
            case daredor::ZodoFx::Explode:
                run.ending = true;
                run.end_start = clock->total;
                break;
        }
    }
    for (std::uint32_t i = 1; i <= clock->ticks; ++i) {
        // Walks the elapsed ticks in order: a total of 100 with 3 ticks gives 98, 99 and 100.
        const std::uint32_t tick = clock->total - clock->ticks + i;
        rain_wave(c, run, tick);
        ending(c, run, tick);
    }
}

}  // namespace effects
