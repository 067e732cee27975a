// The kinds made of ribbons: converging lances and the lightning they call down, the spirit
// burst's two rings, and the firework launcher with the rockets that drive its sparkle trails.
#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"

namespace effects::internal {

using namespace engine::ecs;

namespace {

constexpr float PI = 3.1415927f;
constexpr std::string_view FLARE = "Effect/flare01.OZJ";

// A lance sliding from `from` to `to` over ten ticks.
J lance(glm::vec3 from, glm::vec3 to, glm::vec3 dir) {
    J j = make_joint(jk::Glide{from, to}, "Effect/NSkill.OZJ", from, dir, 20, 60.0f, 5);
    j.colour = {1.0f, 0.3f, 0.3f};
    return j;
}

// A blue flare winding around `dir` from `at`, starting at angle `phase`.
J flare(glm::vec3 at, glm::vec3 dir, float phase) {
    const jk::Helix h{.hold = false, .origin = at, .axis = dir, .radius = 26.0f, .growth = 1.0f, .angle = phase,
                      .advance = 4.0f, .steps = 12, .spin = 0.1f};
    J j = make_joint(h, "Effect/Flare.OZJ", at, dir, 6, 100.0f, 50);
    j.colour = {0.1f, 0.1f, 1.0f};
    return j;
}

// A spirit of the burst, leaving 100 above the caster along `dir`.
J spirit(glm::vec3 head, glm::vec3 dir, std::uint64_t points, float speed) {
    J j = make_joint(jk::Straight{}, "Effect/JointSpirit01.OZJ", head, dir, 20, 60.0f, points);
    j.colour = {0.3f, 0.3f, 1.0f};
    j.fade = Fade{10, 1.2f};
    j.head_glow = Glow::Growing;
    j.head_colour = {0.3f, 0.3f, 1.0f};
    j.head_scale = 4.0f;
    j.speed = speed;
    j.accel = 5.0f;
    return j;
}

// 10 degrees below the horizontal, facing -y; the spirits leave along it turned about z.
constexpr glm::vec3 SPIRIT_WAY{0.0f, -0.9848077f, -0.17364816f};

}  // namespace

bool converging_lances(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    Scene& scene = run.fxs.scene;
    // With the target gone the lances gather on the record's own position instead.
    const glm::vec3 m = t.has_target ? t.tpos : fx.pos, d = fx.dir;
    if (fx.age < 7)
        for (int i = 0; i < 3; ++i) {
            // The draws are named one by one so that each coordinate always takes the same place
            // in the sequence.
            const float u1 = run.roll.draw(), u2 = run.roll.draw(), u3 = run.roll.draw();
            // Starts are scattered by up to 300 on each axis, 1400 behind the centre, while the
            // end point 300 beyond it has no scatter. That is what makes the lances converge.
            const glm::vec3 start{m.x - d.x * 1400 + 600 * u1 - 300, m.y - d.y * 1400 + 600 * u2 - 300,
                                  m.z + 120 - d.z * 1400 + 600 * u3 - 300};
            const glm::vec3 end{m.x + d.x * 300, m.y + d.y * 300, m.z + 110 + d.z * 300};
            (void)scene.add_joint(lance(start, end, d));
        }
    // The age tests come first, so no roll is spent outside ages 2 to 8.
    if (fx.age >= 2 && fx.age <= 8 && run.roll.draw() < 0.5f) {
        // The flares move forward as the effect ages, from 80 past the centre at age 2 to 140 at
        // age 8. The two of a pair start half a turn apart and so wind around each other.
        glm::vec3 q = m + d * (float(fx.age - 4) * 10 + 100);
        q.z += 110;
        (void)scene.add_joint(flare(q, d, 0.0f));
        (void)scene.add_joint(flare(q, d, PI));
    }
    const auto& k = std::get<kinds::ConvergingLances>(fx.kind);
    // Testing for one exact age calls the lightning down once, and only if there is something to
    // strike.
    if (fx.age == 8 && k.strike) (void)spawn_fx(run.fxs, kinds::TargetLightning{}, 35, fx.pos, d, k.strike);
    return fx.life < 1;
}

bool target_lightning(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // Bolts are placed around the target, so there is nothing to draw without one.
    if (!t.has_target) return true;
    for (int i = 0; i < 4; ++i) {
        float u[6];
        // All six values are rolled before use: three place the bolt's head within 40 of the
        // target sideways and 30 to 170 above it, and three give its far end, up to 60 away on
        // each axis.
        for (float& v : u) v = run.roll.draw();
        const glm::vec3 h{t.tpos.x + 80 * u[0] - 40, t.tpos.y + 80 * u[1] - 40, t.tpos.z + 30 + 140 * u[2]};
        const glm::vec3 o{120 * u[3] - 60, 120 * u[4] - 60, 120 * u[5] - 60};
        J j = make_joint(jk::Bolt{h + o, 30.0f, 50.0f, std::nullopt}, "Effect/JointThunder01.OZJ", h,
                         normalize_or(o, {0, 0, 1}), 2, 20.0f, 4);
        j.speed = 25.0f;
        j.scroll = true;
        (void)run.fxs.scene.add_joint(j);
    }
    return fx.life < 1;
}

bool spirit_burst(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // Widened before one is added, so the sum cannot overflow in a narrower type.
    const std::int64_t n = std::int64_t(std::get<kinds::SpiritBurst>(fx.kind).burst_ticks) + 1;
    const glm::vec3 h{fx.pos.x, fx.pos.y, fx.pos.z + 100};
    if (fx.age <= n)
        for (int i = 0; i < 36; ++i) {
            const float u1 = run.roll.draw(), u2 = run.roll.draw();
            // The random step is multiplied by the index, so spirit 0 always leaves along the base
            // direction while spirit 35 lands anywhere from 350 to 700 degrees round. One in five,
            // roughly, gets 5 points and the rest 0.
            const glm::vec3 way = turned(SPIRIT_WAY, (10 + 10 * u1) * float(i));
            (void)run.fxs.scene.add_joint(spirit(h, way, u2 < 0.2f ? 5 : 0, 50.0f));
        }
    // The closing ring comes on top of the last random one: 36 even steps of 10 degrees close the
    // circle, at a starting speed of 10 instead of 50.
    if (fx.age == n)
        for (int i = 0; i < 36; ++i) (void)run.fxs.scene.add_joint(spirit(h, turned(SPIRIT_WAY, 10.0f * float(i)), 0, 10.0f));
    return fx.life < 1 || fx.age > n;
}

bool firework_launcher(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const std::int32_t l = fx.life;
    // Fires on exact life values, so a launcher that starts with 20 ticks sends up only the
    // rockets of 16, 8 and 0. The one at 0 still goes, because the end is tested after it.
    if (l == 30 || l == 23 || l == 16 || l == 8 || l == 0) {
        const float u1 = run.roll.draw(), u2 = run.roll.draw();
        const glm::vec3 s{fx.pos.x + 200 * u1 - 100, fx.pos.y + 200 * u2 - 100, fx.pos.z};
        J j = make_joint(jk::Driven{}, "Effect/Shiny01.OZJ", s, {0, 0, 1}, 2, 1.0f, 30);
        // A default rocket is made just to read its width and colour, so that trail and rocket
        // start out alike.
        const kinds::FireworkRocket rocket;
        j.colour = rocket.color;
        // A joint the scene has no room for leaves the rocket to rise without its trail.
        const std::uint32_t id = run.fxs.scene.add_joint(j).value_or(0);
        (void)spawn_fx(run.fxs, kinds::FireworkRocket{id, rocket.width, rocket.color}, 26, s, {0, 0, 1});
    }
    return fx.life < 1;
}

bool firework_rocket(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::FireworkRocket>(fx.kind);
    Scene& scene = run.fxs.scene;
    // The rocket climbs 9 a tick with a sideways wobble of up to 8 while its trail widens. Under
    // ten ticks it hangs still and its colour fades.
    if (fx.life >= 10) {
        const float u1 = run.roll.draw(), u2 = run.roll.draw();
        fx.pos += glm::vec3(16 * u1 - 8, 16 * u2 - 8, 9);
        k.width += 3;
    } else {
        k.color /= 1.45f;
    }
    // Usually the colour decides the end: a red of 1 falls below 0.2 after five divisions by 1.45.
    const bool ended = fx.life < 1 || k.color.r < 0.2f;
    // The trail belongs to the scene, so it is looked up by id each tick. If no joint has that id,
    // the loop changes nothing and the rocket carries on.
    for (Joint& j : scene.joints)
        if (j.id == k.joint) {
            j.width = k.width;
            j.colour = k.color;
            break;
        }
    scene.drive(k.joint, fx.pos);
    Particle glow = sprite(FLARE, fx.pos, 1, 0.5f);
    glow.colour = k.color;
    (void)scene.push(glow);
    Particle ring = sprite("Effect/Shockwave.OZJ", fx.pos, 1, 0.15f);
    ring.colour = k.color;
    (void)scene.push(ring);
    // Life 10 is the last climbing tick, so the burst opens once, at the top of the flight.
    if (fx.life == 10) (void)spawn_fx(run.fxs, kinds::FireworkBurst{}, 30, fx.pos, {0, -1, 0});
    return ended;
}

}  // namespace effects::internal
