// The two kinds that swing a copy of a weapon: the twisting slash, whose copies circle their
// owner one tick after another shedding smoke and sparks, and the fury strike, which raises its
// weapon over a centre, brings it down, throws its tails, strikes the ground with cracks,
// sparks and a flash, and opens a ring of stones.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/ground.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float RAD = 0.017453292f;
constexpr float SIN_10 = 0.17364822f, COS_10 = 0.98480775f;

glm::quat about(glm::vec3 axis, float degrees) { return glm::angleAxis(degrees * RAD, axis); }

// The maps whose ground is raised: their cracks and stones sit higher.
bool raised_map(std::uint16_t map) { return (map >= 24 && map <= 29) || map == 36; }

// The map's attribute of the cell under (x, y); none outside the 256 x 256 cells. A short
// attribute table reads 0 beyond its end.
std::optional<std::uint8_t> cell_attribute(const world::Map& map, float x, float y) {
    const float cx = std::floor(x / 100), cy = std::floor(y / 100);
    if (!(cx >= 0 && cx <= 255 && cy >= 0 && cy <= 255)) return std::nullopt;
    const std::size_t i = std::size_t(cy) * 256 + std::size_t(cx);
    return i < map.terrain.attr.size() ? map.terrain.attr[i] : std::uint8_t(0);
}

// A sinking crack's record. Built field by field: its order belongs to the crack's kind.
FxKind sinking(float fade_div, std::int32_t rise_from, std::int32_t rise_until, std::int32_t sink_below,
               std::uint8_t debris = 0, std::uint8_t quake = 0) {
    kinds::SinkingCrack c;
    c.debris = debris;
    c.quake = quake;
    c.fade_div = fade_div;
    c.rise_from = rise_from;
    c.rise_until = rise_until;
    c.sink_below = sink_below;
    return c;
}

// A falling spark: life, speed along `d`, lift and size drawn in that order.
void spark_drop(Scene& scene, Roll& roll, glm::vec3 at, glm::vec3 d) {
    Particle p = sprite("Effect/Spark02.OZJ", at, 0, 0);
    p.life = std::int32_t(uniform(roll, 24, 39));
    p.vel = d * uniform(roll, 2, 3.9f);
    p.rise = uniform(roll, 6, 21);
    p.rise_accel = -2.0f;
    p.size = uniform(roll, 0.4f, 0.7f);
    p.fade_out = 16;
    p.bounce = true;
    (void)scene.push(p);
}

// One of the slash's four spark ribbons, with now and then a falling spark at its head.
void slash_spark(FxRun& run, const Fx& fx, float theta) {
    Roll& roll = run.roll;
    glm::vec3 d = turned({0, -1, 0}, theta + uniform(roll, 90, 119));
    const float tilt_x = uniform(roll, -30, 30), tilt_y = uniform(roll, -30, 30);
    d = glm::normalize(about({0, 1, 0}, tilt_y) * (about({1, 0, 0}, tilt_x) * d));
    const float hx = uniform(roll, -10, 10), hy = uniform(roll, -10, 10);
    const glm::vec3 head = fx.pos + glm::vec3(hx, hy, 0);
    J j = make_joint(jk::Straight{}, "Effect/Spark01.OZJ", head, d, std::int32_t(uniform(roll, 8, 15)), 2.0f, 2);
    j.speed = uniform(roll, 6, 25);
    (void)run.fxs.scene.add_joint(j);
    if (roll.draw() < 0.25f) spark_drop(run.fxs.scene, roll, head, d);
}

// The strike's four pairs of tails thrown from the weapon as it comes down.
void tails(FxRun& run, const Fx& fx, glm::vec3 m) {
    const glm::quat q = arc(fx.dir);
    for (int i = 0; i < 4; ++i) {
        const float s = uniform(run.roll, 20, 49), h = uniform(run.roll, -250, 250) + 30.0f * float(i);
        const glm::vec3 p1 = m + q * glm::vec3(-25, -40, 0) - glm::vec3(0, 0, 50.0f * float(i));
        const glm::vec3 p2 = p1 + glm::vec3(-fx.dir.y, fx.dir.x, 0) * s + glm::vec3(0, 0, h);
        for (const glm::vec3& p : {p1, p2}) {
            Transform t = Transform::from_translation(p);
            t.rotation = yaw(45);
            const auto model = run.fxs.still_with("Skill/tail.bmd", t);
            (void)spawn_fx(run.fxs, kinds::PlungingModel{80.0f}, 6, p, fx.dir, std::nullopt, model);
        }
    }
    run.sounds.write(audio::SfxAt{"Sound/eRageBlow_2.wav", fx.pos});
}

// Five arms of stones reaching out from the strike in four steps, turning as they go.
void stone_ring(FxRun& run, const Fx& fx) {
    Roll& roll = run.roll;
    glm::vec2 arm[5];
    float angle[5] = {};
    std::fill(std::begin(arm), std::end(arm), glm::vec2(fx.pos.x, fx.pos.y));
    const float lift = raised_map(run.fxs.map.number) ? 100.0f : 3.0f;
    bool up = roll.draw() < 0.5f;
    for (int pass = 0; pass < 4; ++pass) {
        if (pass == 3) up = roll.draw() < 0.5f;
        const float step = uniform(roll, 85, 100);
        for (int i = 0; i < 5; ++i) {
            angle[i] += uniform(roll, 50, 80) * (up ? 1.0f : -1.0f);
            const float b = angle[i] + float(i) * uniform(roll, 62, 72);
            arm[i] += step * glm::vec2(std::cos((b + 90) * RAD), std::sin((b + 90) * RAD));
            const glm::vec3 at{arm[i].x, arm[i].y, ground_at(run.fxs.map, glm::vec3(arm[i], 0)) + lift};
            (void)crack(run.fxs, "Skill/EarthQuake07.bmd", at, false, sinking(3.0f, 0, 0, 10), 40, b + 270, 1);
            (void)crack(run.fxs, "Skill/EarthQuake08.bmd", at, false, sinking(1.0f, 40, 30, 15), 40, b + 270, 1);
        }
        up = !up;
    }
    run.sounds.write(audio::SfxAt{"Sound/eRageBlow_3.wav", fx.pos});
}

// The blow on the ground: an explosion, sparks and a flash for the full strike, three cracks
// under it and five side cracks where the ground allows them.
void blow(FxRun& run, const Fx& fx, std::uint8_t variant) {
    Roll& roll = run.roll;
    const world::Map& map = run.fxs.map;
    const float x = fx.pos.x, y = fx.pos.y, g = map.terrain.height_at(x, y);
    const bool raised = raised_map(map.number);
    const float top = g + (variant == 1 && raised ? 100.0f : 25.0f);
    explosion(run.fxs.scene, {x, y, top}, 0.5f);
    if (variant == 0) {
        for (int i = 0; i < 8; ++i) {
            const float yaw_deg = 360 * roll.draw(), tilt = uniform(roll, 1, 60) * RAD;
            const glm::vec3 d = glm::vec3(turned({0, -std::cos(tilt), 0}, yaw_deg)) + glm::vec3(0, 0, std::sin(tilt));
            joint_spark(run.fxs.scene, roll, {x, y, top}, d);
            if (roll.draw() < 0.125f) spark_drop(run.fxs.scene, roll, {x, y, top}, d);
        }
        Transform t = Transform::from_translation({x, y, top - 15});
        t.scale = glm::vec3(0.5f);
        const auto flash = run.fxs.still_with("Skill/flashing.bmd", t);
        (void)spawn_fx(run.fxs, kinds::DriftingCloud{}, 15, {x, y, top - 15}, {0, -1, 0}, std::nullopt, flash);
    }
    const glm::vec3 under{x, y, top - 27};
    (void)crack(run.fxs, "Skill/EarthQuake03.bmd", under, false, sinking(10.0f, 0, 0, 13), 35, 0, 1.5f);
    (void)crack(run.fxs, "Skill/EarthQuake01.bmd", under, true, sinking(3.0f, 0, 0, 10, 0, 1), 35, 0, 1.5f);
    (void)crack(run.fxs, "Skill/EarthQuake02.bmd", under, true, sinking(1.0f, 20, 10, 5, 1), 20, 0, 1.5f);
    const float start = uniform(roll, 0, 100);
    for (int i = 0; i < 5; ++i) {
        const float b = (start + 72.0f * float(i)) * RAD, d = uniform(roll, 100, 250);
        const float px = x + d * std::cos(b), py = y + d * std::sin(b);
        const auto attribute = cell_attribute(map, px, py);
        if (!attribute || *attribute >= 2) continue;
        const glm::vec3 at{px, py, map.terrain.height_at(px, py) + (raised ? 100.0f : 3.0f)};
        const float turn = uniform(roll, 30, 60), scale = uniform(roll, 0.4f, 0.9f);
        (void)crack(run.fxs, "Skill/EarthQuake04.bmd", at, true, sinking(3.0f, 0, 0, 10), 35, turn, scale);
        (void)crack(run.fxs, "Skill/EarthQuake05.bmd", at, true, sinking(1.0f, 40, 30, 15, 1), 40, turn, scale);
    }
}

}  // namespace

Swing swing(std::int32_t l) {
    const auto reach = [](std::int32_t l) { return 260 * std::sin(15.0f * float(20 - l) * RAD); };
    if (l >= 21) return {0, 50};
    if (l >= 16) return {reach(l), 58.0f + 8.0f * float(20 - l)};
    if (l >= 10) return {reach(11), -98.0f - 8.0f * float(15 - l)};
    return {reach(l), -138.0f + 8.0f * float(10 - l)};
}

bool twisting_slash(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    auto& k = std::get<kinds::TwistingSlash>(fx.kind);
    if (fx.age == 1 && !t.has_target) engine::log::info("effects: twisting slash lost its owner");
    const float theta = k.angle, r = k.radius;
    const glm::vec2 round{r * std::cos(theta * RAD), r * std::sin(theta * RAD)};
    if (t.has_target) fx.pos = t.tpos + glm::vec3(round, 0);
    else fx.pos += glm::vec3(round, 0);
    k.angle = theta - 18;
    if (auto m = model_of(run, fx)) {
        const float n = float(fx.age - k.delay);
        Transform placed = Transform::from_translation(fx.pos + glm::vec3(0, 0, 100));
        placed.rotation = about({0, 0, 1}, theta - 15 * n * (n + 1)) * about({0, 1, 0}, 90);
        std::get<0>(*m).set_if_neq(placed);
    }
    blown_smoke(run.fxs.scene, run.roll, fx.pos, glm::vec3(1.0f));
    for (int i = 0; i < 4; ++i) slash_spark(run, fx, theta);
    Particle glow = sprite("Effect/flare01.OZJ", fx.pos + glm::vec3(0, 0, 20), 1, 2.0f);
    glow.colour = {1.0f, 0.8f, 0.6f};
    (void)run.fxs.scene.push(glow);
    const float kk = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, glm::vec3(0.3f * kk), 3.0f);
    return fx.life < 1;
}

bool fury_swing(FxRun& run, Entity, Fx& fx, Fall* fall, const Trail*, const FxTick&) {
    const std::uint8_t variant = std::get<kinds::FuryStrike>(fx.kind).variant;
    const std::int32_t l = fx.life + 1;
    const glm::vec3 c = fall ? fall->v : fx.pos;
    const auto [r, h] = swing(l);
    const float a = r * SIN_10;
    const glm::vec3 m = c + a * fx.dir + glm::vec3(0, 0, h + r * COS_10 + 200);
    if (auto model = model_of(run, fx)) {
        Transform placed = Transform::from_translation(m);
        placed.rotation = arc(fx.dir) * about({0, 0, 1}, -30) * about({1, 0, 0}, float(21 - l) * 80);
        placed.scale = glm::vec3(fx.life > 10 ? 1.0f : 0.0f);
        std::get<0>(*model).set_if_neq(placed);
    }
    if (l == 13 && variant == 0) tails(run, fx, m);
    if (l == 10) stone_ring(run, fx);
    if (l == 11) blow(run, fx, variant);
    return fx.life < 1;
}

}  // namespace effects::internal
