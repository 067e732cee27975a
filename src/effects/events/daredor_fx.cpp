// The Daredor folders' ambient effects: the emitters are read once per folder from its object
// file, and each effect tick every emitter near the hero makes its effect. Every random value
// is one draw of the shared effect roll, in the order the effects name them.
#include "effects/events/daredor_fx.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "effects/engine/fx.hpp"
#include "effects/engine/records.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "vorn/terrain.hpp"
#include "world/objects.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float NEAR = 1500;
// The life serves twice: as the effect's life and as the age at which one_tick stops counting a
// butterfly. The two must agree, or the cap of 64 would count wrongly.
constexpr std::uint32_t BUTTERFLY_LIFE = 250, MAX_BUTTERFLIES = 64;
constexpr std::string_view BOLT = "Effect/JointThunder01.OZJ";

// Object types that become emitters, by map folder. A type needs an entry here and a branch in the
// folder's function. In folder 32 the default branch makes butterflies, so a new type without its
// own case would make them too.
constexpr std::array<std::uint16_t, 5> FOLDER32{1, 3, 44, 45, 53};
constexpr std::array<std::uint16_t, 11> FOLDER39{8, 10, 48, 50, 51, 52, 53, 54, 55, 56, 65};
constexpr std::array<std::uint16_t, 12> FOLDER40{1, 11, 32, 46, 47, 48, 49, 50, 52, 53, 54, 74};

template <std::size_t N>
bool in(const std::array<std::uint16_t, N>& list, std::uint16_t t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

Transform placed(glm::vec3 at, glm::quat rotation, glm::vec3 scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = scale;
    return t;
}

Particle sprite_at(std::string_view texture, std::int32_t life, glm::vec3 pos) {
    Particle p;
    p.texture = texture;
    p.life = life;
    p.pos = pos;
    return p;
}

// What one effect tick hands to the effects. It is built afresh for each tick, so spawned starts
// at 0, while the Daredor state behind d lasts between ticks.
struct Tick {
    Fxs& fxs;
    Roll& roll;
    Daredor& d;
    std::uint32_t tick;
    float p;  // the thunder's pulse
    bool tower_open;
    // How many butterflies may still be born this tick; one_tick sets it before any emitter runs.
    std::uint32_t room, spawned = 0;
    float r() { return roll.draw(); }
    // Whole numbers stored as a float: for draws below 1, fl(10) gives 0 to 9. Divisions of the
    // result therefore keep their fraction.
    float fl(float k) { return std::floor(k * r()); }
    bool chance(float c) { return r() < c; }
    void push(const Particle& particle) { (void)fxs.scene.push(particle); }
};

// [SECTION] Shared effects

void butterfly(Tick& t, const Emitter& e) {
    // Types 1, 44 and 45 map to variants 0, 1 and 2.
    const std::uint8_t variant = e.type == 1 ? 0 : e.type == 44 ? 1 : 2;
    const auto model = t.fxs.model_playing("Object1/Butterfly01.bmd", placed(e.position, e.rotation, glm::vec3(0.25f)), std::nullopt,
                                           glm::vec3(1.0f), true, 0.0f, 0.3f, 1);
    const std::uint8_t leftward = t.r() < 0.5f ? 1 : 0;
    (void)spawn_fx(t.fxs, kinds::GlowButterfly{variant, leftward, 0.0f, 0.0f, 5.0f, e.rotation}, std::int32_t(BUTTERFLY_LIFE),
                   e.position, {0, -1, 0}, std::nullopt, model);
    // folder32 compares this count with the room before each call, so it must grow with every
    // butterfly made.
    ++t.spawned;
}

// The nine values are three vectors for the strike. In the calls below the first lies along dir
// and the third has no part along it, so a new direction needs matching values.
void strike(Tick& t, const Emitter& e, std::array<float, 9> v, glm::vec3 head, glm::vec3 dir) {
    const float width = t.fl(10) + 30;
    J j = make_joint(jk::Strike{e.position, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}}, BOLT, head, dir, 20, width, 50);
    j.fade = Fade{4, 1.2f};
    j.scroll = true;
    (void)t.fxs.scene.add_joint(j);
}

// Crackles from one side of the bone point to the other. With draws of 0.5 it runs from (-100,
// -25, 10) to (40, 25, 10), measured from that point.
void bone_bolt(Tick& t, const Emitter& e) {
    const glm::vec3 b = e.bone_point;
    const float ax = t.fl(100), ay = t.fl(50);
    const glm::vec3 a{b.x - 50 - ax, b.y - ay, b.z + 10};
    const float cx = t.fl(80), cy = t.fl(50);
    const glm::vec3 c{b.x + cx, b.y + cy, b.z + 10};
    // The ends are at least 50 apart in x, so the direction always has a length to normalise.
    J j = make_joint(jk::Crackle{c, 110, 32}, BOLT, a, normalize_or(c - a, {0, 1, 0}), 10, 40, 5);
    j.speed = 80;
    j.scroll = true;
    (void)t.fxs.scene.add_joint(j);
}

void lightning(Tick& t, const Emitter& e) {
    // Braces evaluate from left to right, which fixes the draws as x, y, z; a call in parentheses
    // would leave the order open.
    const glm::vec3 off{t.fl(40) - 20, t.fl(40) - 20, t.fl(40) - 20};
    const glm::vec3 at = e.position + off;
    constexpr float TAU = 2 * std::numbers::pi_v<float>;
    const float ax = TAU * t.r(), ay = TAU * t.r(), az = TAU * t.r();
    // Applied from right to left: the turn about x comes first, then y, then z.
    const glm::quat turn = glm::angleAxis(az, glm::vec3(0, 0, 1)) * glm::angleAxis(ay, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(ax, glm::vec3(1, 0, 0));
    const float size = t.fl(100) * 0.002f + 0.3f;
    StillLook look;
    look.blend_mesh = 254;
    look.light_add = {0.8f, 0.8f, 1.0f};
    look.alpha = 0;
    const auto model = t.fxs.still_with("Effect/lightning_type01.bmd", placed(at, turn, glm::vec3(size)), look);
    (void)spawn_fx(t.fxs, kinds::FadingModel{}, 12, at, {0, -1, 0}, std::nullopt, model);
    Particle flare = sprite_at("Effect/flare01.OZJ", 1, at);
    flare.size = 2;
    flare.colour = {0.5f, 0.5f, 0.7f};
    t.push(flare);
}

void cloud(Tick& t, const Emitter& e, glm::vec3 colour, bool dark) {
    // v runs from 0.6 to 1.68. The cloud drifts by v along both local x and y, so w, v times the
    // square root of 2, is its true speed.
    const float v = (t.fl(10) + 5) * 0.12f, w = v * 1.4142135f;
    // The time needed to drift 500 units, at most 500. For v = 1.2, w is about 1.7 and the cloud
    // lasts 294; for v = 0.6 the quotient is 589 and the cap applies.
    const float lasting = std::min(500 / w, 500.0f);
    const glm::vec3 off{t.fl(400) - 200, t.fl(400) - 200, t.fl(400) - 200};
    Particle p = sprite_at("Effect/clouds.OZJ", std::int32_t(lasting), e.position + off);
    p.vel = e.rotation * glm::vec3(v, v, 0);
    p.colour = colour;
    if (dark) {
        p.size = e.scale + (t.fl(15) + 10) / 15;
        // For v = 1.2 this leaves about 118 of the 294 for fading.
        p.fade_out = std::max(lasting - 300 / w, 1.0f);
        p.fade_in = 15;
        p.blend = Blend::Dark;
    } else {
        // Adds about 0.5 to 0.97 to the emitter's scale, less than the 0.67 to 1.6 of a dark
        // cloud.
        p.size = e.scale + (t.fl(15) + 15) / 30;
        p.spin = t.r() + 0.5f;
    }
    t.push(p);
}

void water(Tick& t, const Emitter& e) {
    const std::int32_t life = std::int32_t(t.fl(10)) + 20;
    const glm::vec3 off{t.fl(80) - 40, t.fl(80) - 40, t.fl(80)};
    Particle p = sprite_at("Effect/water.OZJ", life, e.position + off);
    p.rise = (t.fl(10) + 20) * 0.1f;
    p.size = (t.fl(32) + 50) * 0.01f;
    // The smallest drop starts at 0.5 and the longest life is 29, so shrinking takes off at most
    // 0.377 and the size stays above zero.
    p.size_step = -0.013f;
    p.colour = {0.4f, 0.6f, 0.7f};
    p.colour_decay = 0.98039216f;
    t.push(p);
}

// [SECTION] Folders

void folder32(Tick& t, const Emitter& e) {
    switch (e.type) {
        case 3:
            if (t.chance(1.0f / 3)) {
                const glm::vec3 off{t.fl(40) - 20, 0, t.fl(25) - 10};
                Particle p = sprite_at("Effect/waterFall3.OZJ", 60, e.position + off);
                // Down in the object's own frame, so a tilted emitter pours along its tilt. The
                // acceleration follows the same line.
                const glm::vec3 fall = e.rotation * glm::vec3(0, 0, -1);
                p.vel = fall;
                p.accel = 0.05f * fall;
                p.size = e.scale * (t.fl(10) + 15) * 0.02f;
                p.size_step = 0.005f;
                p.angle = t.fl(360);
                p.colour_decay = 0.97f;
                t.push(p);
            }
            return;
        case 53:
            if (t.chance(1.0f / 3)) {
                Particle p = sprite_at("Effect/smoke01.OZJ", 60, e.position);
                p.rise = (t.fl(32) + 60) * 0.1f;
                p.rise_accel = -0.1f;
                p.size = e.scale * (t.fl(64) + 64) * 0.005f;
                p.size_step = 0.04f;
                p.angle = t.fl(360);
                p.colour = {1.08f, 0.6f, 0.6f};
                p.fade_out = 60;
                t.push(p);
            }
            return;
        default:
            // All butterfly emitters near the hero come due on the same tick and share the room in
            // list order. With a life of 250 and a birth every 102 ticks, one emitter has at most
            // three alive.
            if (t.tick % 102 == 0 && t.spawned < t.room) butterfly(t, e);
    }
}

void folder39(Tick& t, const Emitter& e) {
    switch (e.type) {
        case 8: {
            // A new sprite every tick, its brightness following the pulse; only the bolt below is
            // left to chance.
            Particle p = sprite_at("Effect/Thunder01.OZJ", 2, e.bone_point);
            p.size = (t.fl(8) + 6) * 0.15f;
            p.angle = t.fl(360);
            p.spin = 20;
            p.colour = glm::vec3(t.p);
            t.push(p);
            if (t.chance(0.05f)) bone_bolt(t, e);
            return;
        }
        case 10:
        case 52:
            if (t.chance(1.0f / 6)) {
                // Type 10 makes its spray at a fixed height of 410, whatever the object's own
                // height; type 52 uses its position.
                const float h = e.type == 10 ? 410.0f : e.position.z;
                const float dx = t.fl(18) - 9, dz = t.fl(18) - 9;
                Particle p = sprite_at("Effect/waterFall3.OZJ", 60, {e.position.x + dx, e.position.y, h + dz});
                p.rise = t.fl(4) * 0.1f + 0.8f;
                p.rise_accel = 0.01f;
                p.size = e.scale * (t.fl(10) + 15) * 0.02f;
                p.angle = t.fl(360);
                p.colour_decay = 0.97f;
                t.push(p);
            }
            return;
        case 48:
            if (t.chance(1.0f / 3)) cloud(t, e, glm::vec3(0.15f), true);
            return;
        case 50:
            if (t.chance(1.0f / 3)) {
                // Blue takes one of three steps, 0.02, 0.03 or 0.04. The draw is made before cloud
                // makes its own.
                const glm::vec3 c{0, 0.01f, t.fl(3) * 0.01f + 0.02f};
                cloud(t, e, c, false);
            }
            return;
        case 51:
            if (t.chance(1.0f / 3)) {
                const glm::vec3 c{t.fl(3) * 0.01f + 0.01f, 0, 0};
                cloud(t, e, c, false);
            }
            return;
        case 53:
            if (t.chance(1.0f / 3)) water(t, e);
            return;
        case 54:
            if (t.chance(0.05f)) {
                const float dx = t.fl(10) - 5, dy = t.fl(10) - 5;
                // Comes down from 1100 above the emitter, up to 5 aside; types 56 and 65 below
                // strike sideways along x and y instead.
                strike(t, e, {0, 0, -20, 5, 5, 0, 5, 5, 0}, e.position + glm::vec3(dx, dy, 1100), {0, 0, -1});
            }
            return;
        case 55:
            if (t.chance(0.2f)) lightning(t, e);
            return;
        case 56:
            if (t.chance(0.1f)) strike(t, e, {21, 0, 0, 0, 0, 0, 0, 10, 10}, e.position - glm::vec3(50, 0, 0), {1, 0, 0});
            return;
        case 65:
            if (t.chance(0.1f)) strike(t, e, {0, 20, 0, 0, 0, 0, 10, 0, 10}, e.position - glm::vec3(0, 350, 0), {0, 1, 0});
            return;
        default: return;
    }
}

// Made once per approach, not every tick. Each cloud carries the emitter's index as its owner, and
// one_tick uses it to keep the cloud alive while the hero is near. The index must therefore be the
// emitter's place in d.emitters.
void lasting_clouds(Tick& t, Emitter& e, std::uint32_t index) {
    e.clouds = true;
    const bool dark = e.type == 46;
    const int n = dark ? 20 : 10;
    glm::vec3 colour{0.1f};
    // Types 11 and 50 keep the grey of 0.1.
    if (e.type == 1) colour = {0, 0.03f, 0.04f};
    if (e.type == 49) colour = {0, 0.06f, 0.1f};
    if (dark) colour = glm::vec3(0.25f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 off{t.fl(500) - 250, t.fl(500) - 250, t.fl(20) + 20};
        // The life of 50 matches the 50 ticks after which one_tick clears the clouds flag. When a
        // returning hero gets a new set, the old one has run out.
        Particle p = sprite_at("Effect/clouds.OZJ", 50, e.position + off);
        p.owner = index;
        p.size = (t.fl(20) + 180) * 0.01f;
        p.angle = t.fl(100) / 100;
        p.colour = colour;
        if (dark) {
            p.blend = Blend::Dark;
        } else {
            const float k = (e.scale + t.fl(30) / 100) * 0.8f;
            // For type 11 every second cloud turns the other way.
            p.spin = e.type == 11 && i % 2 == 1 ? -k : k;
        }
        t.push(p);
    }
}

// A short bolt along the object's own y axis, ending 29 units out.
void rod_bolt(Tick& t, const Emitter& e) {
    const glm::vec3 d = normalize_or(e.rotation * glm::vec3(0, 1, 0), {0, 1, 0});
    // The width grows with the object, and n is one step per 8 of width but at least 1: scale 2
    // gives 30 and 3, scale 0.5 gives 7.5 and 1.
    const float m = 15 * e.scale, n = std::max(std::floor(m / 8), 1.0f);
    J j = make_joint(jk::Strike{e.position + 29.0f * d, d, glm::vec3(n), glm::vec3(0)}, BOLT, e.position, d, 5, m, 30);
    j.colour = {1, 1, 1.2f};
    j.scroll = true;
    (void)t.fxs.scene.add_joint(j);
}

void spark_run(Tick& t, const Emitter& e) {
    // At least 1, because 512 is divided by it below. Scale 2 gives m = 20, so 45 and 25.6 go to
    // the crackle and the speed is 60.
    const float m = std::max(10 * e.scale, 1.0f);
    J j = make_joint(jk::Crackle{e.position, m + 25, 512 / m}, BOLT, e.position, e.rotation * glm::vec3(0, -1, 0), 2, m, 30);
    j.speed = 3 * m;
    j.scroll = true;
    (void)t.fxs.scene.add_joint(j);
}

void folder40(Tick& t, Emitter& e, std::uint32_t index) {
    switch (e.type) {
        case 1:
        case 11:
        case 46:
        case 49:
        case 50:
            // The flag is set by lasting_clouds and cleared by one_tick once the hero has been
            // away long enough.
            if (!e.clouds) lasting_clouds(t, e, index);
            return;
        case 32:
            if (t.chance(1.0f / 3)) water(t, e);
            return;
        case 47:
            if (t.chance(0.2f)) rod_bolt(t, e);
            return;
        case 74:
            // Once the tower is open these rods fall silent, and the test stops before taking a
            // draw.
            if (!t.tower_open && t.chance(0.2f)) rod_bolt(t, e);
            return;
        case 48:
            if (t.chance(1.0f / 3)) cloud(t, e, glm::vec3(0.15f), true);
            return;
        case 52:
            if (t.chance(1.0f / 3)) {
                Particle p = sprite_at("Effect/fantaB.OZJ", 24, e.position);
                // From -2 to 1.6 along the object's own x axis.
                const float u = (t.fl(10) - 5) * 0.4f;
                p.vel = e.rotation * glm::vec3(u, 0, 0);
                p.damping = 0.95f;
                p.rise = (t.fl(10) + 5) * 0.2f + 1;
                p.size = e.scale;
                p.size_step = -0.02f;
                p.fade_out = 25;
                t.push(p);
            }
            return;
        case 53:
            if (t.chance(1.0f / 3)) {
                Particle p = sprite_at("Effect/smoke01.OZJ", std::int32_t(std::floor(10 * e.scale)) + 60, e.position);
                // Drawn once and used for both rise and size, so larger puffs also climb faster.
                const float f = e.scale + t.fl(50) * 0.01f;
                p.rise = (f + (t.fl(30) + 50) * 0.05f) * 1.5f;
                p.rise_accel = -0.075f;
                p.size = f;
                p.angle = t.fl(360);
                p.colour = glm::vec3(0.3f);
                p.colour_decay = 0.98039216f;
                p.size_decay = 1.01f;
                t.push(p);
            }
            return;
        case 54:
            if (t.chance(1.0f / 3)) spark_run(t, e);
            return;
        default: return;
    }
}

// [SECTION] Emitters

void rebuild(Fxs& fxs, Daredor& d, std::uint32_t folder) {
    // Stored before the folder is tested, so a map without emitters is handled once and not again
    // every frame.
    d.folder = folder;
    d.emitters.clear();
    if (folder != 32 && folder != 39 && folder != 40) return;
    glm::mat4 bone{1.0f};
    if (const auto bmd = fxs.loader.bmd(fmt::format("Object{}/Object{:02}.bmd", 39, 9))) {
        const auto pose = (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
        // A shorter pose leaves the identity, whose zero translation puts bone_point on the
        // object's own position.
        if (pose.size() > 4) bone = pose[4];
    }
    const auto objects = vorn::load_objects(vorn::data_dir() / fmt::format("World{0}/EncTerrain{0}.obj", folder));
    std::size_t butterflies = 0;
    // A file that fails to load counts as one without objects: the list stays empty and daredor_fx
    // does nothing on this map.
    for (const vorn::MapObj& o : objects.value_or(std::vector<vorn::MapObj>{})) {
        const auto type = std::uint16_t(o.kind);
        // The sign is tested on the original kind, since the cast to 16 bits would turn a negative
        // one into a large type number.
        if (o.kind < 0 || !emits(folder, type)) continue;
        Emitter e;
        e.rotation = world::object_rotation(o.angles);
        e.position = o.position;
        e.scale = o.scale;
        e.bone_point = e.position + e.rotation * (e.scale * glm::vec3(bone[3]));
        e.type = type;
        d.emitters.push_back(e);
        butterflies += butterfly_emitter(folder, type);
    }
    // Births on the former map must not use up the room on this one.
    d.births.clear();
    engine::log::info("effects: daredor emitters {} on map folder {}, {} butterfly emitters", d.emitters.size() - butterflies, folder,
                      butterflies);
}

// Works out the butterfly room, runs each emitter near the hero, then records births and renews
// the lasting clouds. The last two rely on spawned and last_seen, so they must follow the loop.
void one_tick(Tick& t, glm::vec3 hero) {
    Daredor& d = t.d;
    // Unsigned subtraction stays right even if the tick counter wraps. A birth at tick 100 counts
    // through 349 and is dropped at 350.
    std::erase_if(d.births, [&](std::uint32_t b) { return t.tick - b >= BUTTERFLY_LIFE; });
    const auto alive = std::uint32_t(d.births.size());
    // The comparison comes first because the unsigned difference would wrap to a huge number.
    t.room = alive > MAX_BUTTERFLIES ? 0 : MAX_BUTTERFLIES - alive;
    std::uint32_t near = 0;
    for (std::uint32_t i = 0; i < d.emitters.size(); ++i) {
        Emitter& e = d.emitters[i];
        if (glm::length(glm::vec2(hero) - glm::vec2(e.position)) >= NEAR) {
            // Not cleared at once: the old clouds may still be there, and stepping over the border
            // and back would double them.
            if (e.clouds && t.tick - e.last_seen > 50) e.clouds = false;
            continue;
        }
        ++near;
        e.last_seen = t.tick;
        if (d.folder == 32) folder32(t, e);
        else if (d.folder == 39) folder39(t, e);
        else folder40(t, e, i);
    }
    if (t.spawned > 0) {
        engine::log::info("effects: {} butterflies out of the Vido ve Zuzeze' flowers, {} alive", t.spawned, alive + t.spawned);
        // One entry per butterfly, all with this tick, so they leave the count together.
        d.births.insert(d.births.end(), t.spawned, t.tick);
    }
    // Clouds of emitters seen this tick are held at a life of 50 or more; those of the others run
    // down. The range test comes before the index is used, as an owner may lie beyond the present
    // list.
    for (Particle& p : t.fxs.scene.particles)
        if (p.owner && *p.owner < d.emitters.size() && d.emitters[*p.owner].last_seen == t.tick) p.life = std::max(p.life, 50);
    if (t.tick - d.logged_at > 249) {
        d.logged_at = t.tick;
        engine::log::info("effects: daredor fx from {} near objects, {} particles, {} joints", near, t.fxs.scene.particles.size(),
                          t.fxs.scene.joints.size());
    }
}

}  // namespace

bool emits(std::uint32_t folder, std::uint16_t type) {
    if (folder == 32) return in(FOLDER32, type);
    if (folder == 39) return in(FOLDER39, type);
    if (folder == 40) return in(FOLDER40, type);
    return false;
}

// Must name the same types that reach the default branch of folder32. Here it only feeds the
// counts in the log line.
bool butterfly_emitter(std::uint32_t folder, std::uint16_t type) { return folder == 32 && (type == 1 || type == 44 || type == 45); }

void daredor_fx(Fxs fxs, Res<Clock> clock, ResMut<Roll> roll, Query<const Transform, With<player::Player>> heroes,
                std::optional<Res<daredor::DaredorState>> tower, Local<Daredor> state) {
    const Transform* hero = heroes.try_single();
    if (!hero) return;
    Daredor& d = *state;
    // Comes before the test for an empty list, or a list left empty by one map would never be
    // filled on the next.
    if (fxs.map.info.world != d.folder) rebuild(fxs, d, fxs.map.info.world);
    if (d.emitters.empty()) return;
    for (std::uint32_t i = 1; i <= clock->ticks; ++i) {
        // Recovers the number of each tick this frame covers: with a total of 100 and 3 ticks, the
        // loop runs 98, 99 and 100.
        const std::uint32_t tick = clock->total - clock->ticks + i;
        // The sine is shifted to run from 0 to 1 and repeats about every 157 ticks. Without a
        // tower state the tower counts as closed. The last 0 is the room, filled in by one_tick.
        Tick t{fxs, *roll, d, tick, (std::sin(0.04f * float(tick)) + 1) / 2, tower && (*tower)->tower_open, 0};
        one_tick(t, hero->translation);
    }
}

}  // namespace effects
