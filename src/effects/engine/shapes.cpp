// The shape routines and their turns.
#include "effects/engine/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "effects/engine/bombs.hpp"
#include "effects/engine/joints/joints.hpp"

namespace effects {

using engine::ecs::Entity;
using engine::render::Transform;

namespace {

constexpr float RAD = 0.017453292f;
constexpr std::string_view STONES[] = {"Skill/Stone01.bmd", "Skill/Stone02.bmd"};

std::string_view stone(Roll& roll) { return STONES[roll.draw() < 0.5f ? 0 : 1]; }

Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = glm::vec3(scale);
    return t;
}

// The heading `degrees` as a unit vector in the ground plane: (sin a, -cos a, 0).
glm::vec3 heading_of(float degrees) {
    // 0 degrees gives (0, -1, 0), the models' rest facing, and 90 gives (1, 0, 0), so the result
    // agrees with turned() and yaw() for the same angle.
    const float a = degrees * RAD;
    return {std::sin(a), -std::cos(a), 0.0f};
}

// A falling star's or comet's ribbon and motion on its effect.
void fall_with_ribbon(Fxs& fxs, Roll& roll, Entity fx, glm::vec3 at, std::string_view texture, std::uint64_t points) {
    // Life 2 is also what Scene::drive restores at every move, so the ribbon lasts only while
    // something keeps driving it.
    J j = make_joint(jk::Driven{}, texture, at, {0, 0, -1}, 2, 100, points);
    const auto id = fxs.scene.add_joint(j);
    const float s = 50 * roll.draw() + 50;
    auto e = fxs.commands.entity(fx);
    // (0, -0.342, -0.940) is a unit vector 20 degrees off straight down, so s, from 50 to 100, is
    // the whole speed.
    e.insert(Fall{{0.0f, -0.342f * s, -0.940f * s}, 0});
    // add_joint gives no id when MAX_JOINTS are held; the effect then falls without a ribbon.
    if (id) e.insert(Trail{*id});
}

}  // namespace

// Counter-clockwise about z, with z kept: (0, -220, 0) turned by 90 becomes (220, 0, 0).
glm::vec3 turned(glm::vec3 v, float degrees) {
    const float a = degrees * RAD, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

glm::quat yaw(float degrees) { return glm::angleAxis(degrees * RAD, glm::vec3(0, 0, 1)); }

// The shortest rotation that takes the rest facing (0, -1, 0) to the direction of v, which need
// not be of unit length.
glm::quat arc(glm::vec3 v) {
    const float len = glm::length(v);
    // The negated test also catches a NaN length, which a plain `len <= 1e-6f` would let through
    // to the division.
    if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 from{0, -1, 0}, to = v / len;
    const float c = glm::dot(from, to);
    // Opposite vectors have no cross product to serve as an axis and 1 + c falls to 0, so
    // normalising below would fail; a half turn about z does the same job.
    if (c < -0.999999f) return glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 0, 1));
    const glm::vec3 axis = glm::cross(from, to);
    // (1 + cos, cross product) points along the half-angle quaternion, so normalising is enough
    // and no angle is computed. For v = (1, 0, 0), c is 0 and the axis (0, 0, 1), which gives a
    // quarter turn about z.
    return glm::normalize(glm::quat(1 + c, axis.x, axis.y, axis.z));
}

void debris_as(Fxs& fxs, Roll& roll, std::string_view path, glm::vec3 point, std::uint8_t toss,
               std::optional<glm::vec3> tint, float scale, std::optional<std::string_view> skin) {
    const float size = scale * (0.3f * roll.draw() + 0.8f);
    const float turn = 2 * std::numbers::pi_v<float> * roll.draw();
    StillLook look;
    look.tint = tint;
    look.texture = skin;
    const auto model = fxs.still_with(path, placed(point, glm::angleAxis(turn, glm::vec3(0, 0, 1)), size), look);
    // Speeds grow with the square root of the scale: a piece of scale 4 is four times as large but
    // thrown twice as fast. The clamp keeps a negative scale from making the root NaN.
    const float root = std::sqrt(std::max(scale, 0.0f));
    Fx fx{kinds::Debris{toss}, std::nullopt, model, 0, 0, point, {0, -1, 0}};
    // A toss of 1 gets no sideways velocity and also takes two draws fewer, which shifts every
    // later value drawn from the same roll.
    if (toss != 1) {
        const float phi = 2 * std::numbers::pi_v<float> * roll.draw();
        const float w = 25.5f * roll.draw() + 6.4f;
        fx.vel = glm::vec3(-std::sin(phi), std::cos(phi), 0) * w * root;
    }
    fx.life = std::int32_t(std::floor(roll.draw() * 15 + 32));
    fx.speed = root * (15 * roll.draw() + 8);
    // The Fx is moved into the spawn, so velocity, life and speed must all be set before this
    // line; the life of 0 above is only a placeholder.
    fxs.commands.spawn(std::move(fx), Transform::from_translation(point), engine::render::Visibility::Inherited,
                       engine::ecs::ChildOf{fxs.map.root});
}

void burst(Fxs& fxs, Roll& roll, glm::vec3 point) {
    for (int i = 0; i < 6; ++i) debris_as(fxs, roll, stone(roll), point, 0, std::nullopt, 1.0f);
    // A burst is silent: its point stays out of the explosion points, which all sound.
    flash_at(fxs.scene, point + glm::vec3(0, 0, 80), glm::vec3(1.0f), false);
}

void create_inferno(Fxs& fxs, Roll& roll, glm::vec3 centre) {
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 45 degrees close a ring of radius 220 around the centre, starting on its
        // -y side.
        const glm::vec3 at = centre + turned({0, -220, 0}, float(i) * 45);
        bomb(fxs.scene, roll, at);
        debris_as(fxs, roll, stone(roll), at, 1, std::nullopt, 1.0f);  // the first of the pair is not thrown
        debris_as(fxs, roll, stone(roll), at, 0, std::nullopt, 1.0f);
    }
}

// The sprites live a single tick, so the ball must be drawn again every tick. Its look comes from
// scene.tick alone, apart from the random flare tint, so repeated calls animate it without stored
// state.
void canon_ball(Scene& scene, Roll& roll, glm::vec3 point) {
    // Effect time in milliseconds: at 25 ticks a second each tick is 40.
    const float t = float(scene.tick) * 40;
    // Swings between 0 and 0.2 about every 79 ticks, so the ball's size pulses from 0.7 to 0.9 and
    // its colour with it.
    const float k = 0.1f * (1 + std::sin(0.002f * t));
    Particle ball;
    ball.texture = "Effect/PoundingBall.OZJ";
    ball.pos = point;
    ball.life = 1;
    ball.size = 0.7f + k;
    ball.angle = t / 10;
    ball.colour = {2 + k, 1 + k, 1 + k};
    (void)scene.push(ball);
    const float r = 0.3f * roll.draw(), g = 0.3f * roll.draw(), b = 0.3f * roll.draw();
    // The two flares share one tint and turn opposite ways at slightly different rates, -4 and 4.8
    // a tick, so their pattern keeps shifting.
    for (float angle : {-0.1f * t, 0.12f * t}) {
        Particle flare;
        flare.texture = "Effect/flare01.OZJ";
        flare.pos = point;
        flare.life = 1;
        flare.size = 2.0f;
        flare.angle = angle;
        flare.colour = {2 + r, 0.4f + g, 0.4f + b};
        (void)scene.push(flare);
    }
}

// The entity returned is the summon circle's; the flares are joints of the scene and run out on
// their own life of 50.
Entity rising_flares(Fxs& fxs, Roll& roll, glm::vec3 point, bool second_ring) {
    for (int i = 0; i < 15; ++i) {
        jk::Spiral s{.centre = point, .radius = 40, .phase = 2500 * roll.draw() - 1250, .phase_rate = 5.0f, .spin = 1.0f};
        s.rise = 2.5f * roll.draw() + 2;
        (void)fxs.scene.add_joint(make_joint(s, "Effect/Flare.OZJ", point, {0, 0, 1}, 50, 40, 20));
        if (!second_ring) continue;
        const glm::vec3 high = point + glm::vec3(0, 0, 200);
        // The spiral is reused, so each high flare keeps the phase of its low partner; it starts
        // 200 above and its rise is negative, so the two rings pass through each other.
        s.centre = high;
        s.rise = -(2.5f * roll.draw() + 2);
        (void)fxs.scene.add_joint(make_joint(s, "Effect/Flare.OZJ", high, {0, 0, 1}, 50, 40, 20));
    }
    return spawn_fx(fxs, kinds::SummonCircle{{0.4f, 0.6f, 1.0f}}, 20, point, {0, -1, 0});
}

Entity decay_star(Fxs& fxs, Roll& roll, glm::vec3 colour, float x, float y) {
    // The ground is read at (x, y), not below the shifted start, so the height of 500 to 800 is
    // counted from the ground at the spot asked for.
    const float g = fxs.map.terrain.height_at(x, y);
    glm::vec3 p;
    p.x = x + 200 + 100 * roll.draw();
    p.y = y - 50 + 100 * roll.draw();
    p.z = g + 500 + 300 * roll.draw();
    const Entity e = spawn_fx(fxs, kinds::DecayStar{colour, 0}, 40, p, {0, -1, 0});
    fall_with_ribbon(fxs, roll, e, p, "Effect/Flare.OZJ", 20);
    return e;
}

Entity comet(Fxs& fxs, Roll& roll, float x, float y) {
    const float g = fxs.map.terrain.height_at(x, y);
    glm::vec3 p;
    p.x = x + 200 + 100 * roll.draw();
    p.y = y - 50 + 100 * roll.draw();
    p.z = g + 300 + 500 * roll.draw();
    StillLook look;
    look.blend_mesh = 0;
    // The quaternion is (cos 10, 0, sin 10, 0) in degrees, a tilt of 20 degrees about y. The scale
    // runs from 1 to 1.7.
    const auto model =
        fxs.still_with("Skill/Blast01.bmd", placed(p, glm::quat(0.984808f, 0, 0.173648f, 0), 1 + 0.7f * roll.draw()), look);
    const Entity e = spawn_fx(fxs, kinds::Comet{}, 30, p, {0, -1, 0}, std::nullopt, model);
    fall_with_ribbon(fxs, roll, e, p, "Effect/JointLaser01.OZJ", 10);
    return e;
}

// `s` scales the lift and the size directly but the speeds by its root: at 4 the shard starts 200
// up, four times as large and twice as fast. `direction` is only stored on the effect and does not
// steer the throw.
Entity ice_shard_as(Fxs& fxs, Roll& roll, glm::vec3 point, glm::vec3 direction, float s) {
    const glm::vec3 at = point + glm::vec3(0, 0, 50 * s);
    const float turn = 360 * roll.draw();
    const float size = (0.3f * roll.draw() + 0.8f) * s;
    StillLook look;
    look.blend_mesh = 0;
    look.alpha = 0.3f;
    const auto model = fxs.still_with("Skill/Ice02.bmd", placed(at, yaw(turn), size), look);
    const std::int32_t life = std::int32_t(15 * roll.draw() + 32);
    Fx fx{kinds::IceShard{}, std::nullopt, model, life, 0, at, direction};
    const float root = std::sqrt(std::max(s, 0.0f));
    // The same turn sets the model's yaw and the heading, so the shard faces the way it is thrown.
    fx.vel = heading_of(turn) * (25.5f * roll.draw() + 6.4f) * root;
    fx.speed = (15 * roll.draw() + 8) * root;
    return fxs.commands.spawn(std::move(fx), Transform::from_translation(at), engine::render::Visibility::Inherited,
                              engine::ecs::ChildOf{fxs.map.root})
        .id();
}

Entity fury_strike(Fxs& fxs, glm::vec3 point, glm::vec3 direction, std::optional<net::Worn> item) {
    const glm::quat q = arc(direction);
    std::optional<Entity> model;
    if (item) model = fxs.weapon(*item, placed(point, q, 1.0f), 1.0f);
    // The offset is given in the rest pose, where -y is ahead, then turned with the strike: for
    // direction (1, 0, 0) it becomes (80, -25, 0). The weapon model itself is placed at the
    // unshifted point.
    const glm::vec3 p = point + q * glm::vec3(-25, -80, 0);
    const Entity e = spawn_fx(fxs, kinds::FuryStrike{0}, 20, p, direction, std::nullopt, model);
    // Fall's first field takes the strike's point here, not a velocity as in fall_with_ribbon, so
    // code that reads it must go by the effect's kind.
    fxs.commands.entity(e).insert(Fall{point, 0});
    return e;
}

Entity staffs(Fxs& fxs, glm::vec3 point, glm::vec3 direction) {
    const glm::vec3 at = point + glm::vec3(0, 0, 280);
    const glm::quat forward = glm::angleAxis(20 * RAD, glm::vec3(1, 0, 0));
    Entity last{};
    for (int i = 0; i < 18; ++i) {
        // 18 steps of 20 degrees make a full circle about z, starting at `direction`.
        const glm::vec3 d = turned(direction, 20.0f * float(i));
        StillLook look;
        look.blend_mesh = 254;
        // The 20 degree tip is applied first, in the rest pose, and arc() then turns the tipped
        // staff outward. In the other order every staff would tip about the same world axis.
        const auto model = fxs.still_with("Item/Staff09.bmd", placed(at, arc(d) * forward, 1.0f), look);
        last = spawn_fx(fxs, kinds::StaffBolt{}, 30, at, d, std::nullopt, model);
        // Each bolt gets 80 along its own heading and an extra 10 downward.
        fxs.commands.entity(last).insert(Fall{{80 * d.x, 80 * d.y, 80 * d.z - 10}, 0});
    }
    // Only the last of the 18 bolts is returned; the caller gets no handle on the others.
    return last;
}

void spear(Fxs& fxs, glm::vec3 point, glm::vec3 direction, Sounds& sounds) {
    constexpr float ANGLES[] = {0.0f, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>, 4.188790f};
    for (float angle : ANGLES) {
        // The strands share origin, axis and radius and differ only in their starting angle, so
        // they wind around one line. The spin is 30 degrees in radians, and 3 advances come to 70.
        jk::Helix h{.hold = false, .origin = point, .axis = direction, .radius = 18, .growth = 1.0f, .angle = angle,
                    .advance = 23.333334f, .steps = 3, .spin = 0.5235988f};
        // The strands get the same life of 30 as the spear spawned below.
        J j = make_joint(h, "Effect/Flare02.OZJ", point, direction, 30, 40, 50);
        j.fade = Fade{15, 1.5f};
        j.colour = {1.0f, 0.5f, 0.0f};
        (void)fxs.scene.add_joint(j);
    }
    StillLook look;
    look.hide_first = true;
    const auto model = fxs.still_with("Skill/Piercing.bmd", placed(point, arc(direction), 1.0f), look);
    (void)spawn_fx(fxs, kinds::FlyingSpear{}, 30, point, direction, std::nullopt, model);
    sounds.write(audio::SfxAt{"Sound/sAquaFlash.wav", point});
}

Entity crack(Fxs& fxs, std::string_view path, glm::vec3 point, bool with_byte, FxKind kind, std::int32_t life,
             float yaw_degrees, float scale) {
    StillLook look;
    if (with_byte) look.blend_mesh = 0;
    // The model is spawned with alpha 0, so the crack does not show until its alpha is raised.
    look.alpha = 0;
    const auto model = fxs.still_with(path, placed(point, yaw(yaw_degrees), scale), look);
    return spawn_fx(fxs, std::move(kind), life, point, {0, -1, 0}, std::nullopt, model);
}

// The joint is returned without being added, so the caller can still set its colour, as plasma()
// does.
J lightning_path(std::string_view texture, glm::vec3 start, glm::vec3 end, glm::vec3 dir, float width) {
    // The width test avoids a division by zero; a width of 32 gives 16.
    J j = make_joint(jk::Bolt{end, width > 0 ? 512 / width : 0, 50, std::nullopt}, texture, start, dir, 20, width, 50);
    j.speed = 50;
    j.scroll = true;
    return j;
}

void plasma(Scene& scene, Roll& roll, glm::vec3 target, glm::vec3 start, std::uint8_t colour, glm::vec3 dir,
            float width) {
    // Wrapping keeps the index inside the eight colours: 11 becomes 3 and takes the thunder
    // texture, while 5 takes the flashing one.
    colour %= 8;
    const glm::vec3 end = target + glm::vec3(0, 0, 80);
    J j = lightning_path(colour < 4 ? "Effect/JointThunder01.OZJ" : "Effect/Flashing.OZJ", start, end, dir, width);
    j.colour = PLASMA_COLOURS[colour];
    (void)scene.add_joint(j);
    const float distance = glm::length(end - start);
    // One light for every 50 units: a distance of 420 gives 8. The cap of 1000 is applied before
    // the conversion, so a huge distance cannot overflow it or fill the tick's light list alone.
    // Below 50 the count is 0 and the loop, with its division by count, never runs.
    const auto count = std::uint32_t(std::min(distance / 50, 1000.0f));
    for (std::uint32_t i = 0; i < count; ++i) {
        // The first light sits at the start and the last one step short of the end: with 8 lights
        // the fractions run from 0 to 7/8.
        const glm::vec3 at = start + (end - start) * (float(i) / float(count));
        const float grey = (0.12f * roll.draw() + 0.16f) * 0.4f;
        scene.light(TerrainLight{at.x, at.y, scene.tick, glm::vec3(grey), 2.0f});
    }
}

// [SECTION] Sprites

Particle sprite(std::string_view texture, glm::vec3 at, float scale, glm::vec3 colour) {
    // With a life of 1 the sprite is meant for a single tick; a caller that wants it longer adds
    // it again or sets its own life, as reign_sparks does.
    Particle p;
    p.texture = texture;
    p.life = 1;
    p.pos = at;
    p.size = scale;
    p.colour = colour;
    return p;
}

void reign_sparks(Scene& scene, Roll& roll, glm::vec3 point, glm::vec3 dir) {
    for (int round = 0; round < 15; ++round) {
        // About half the rounds add a joint spark with a scatter of its own; the particle below
        // draws another, so the two fly apart.
        if (roll.draw() < 0.5f) joint_spark(scene, roll, point, jitter(roll, dir, 180));
        const glm::vec3 d = jitter(roll, dir, 180);
        Particle p = sprite("Effect/Spark02.OZJ", point, 0);
        p.vel = d * (1.9f * roll.draw() + 2);
        p.life = std::int32_t(15 * roll.draw() + 24);
        // A starting rise of 6 to 21 against an acceleration of -2 sends the spark up and then
        // down again.
        p.rise = 15 * roll.draw() + 6;
        p.rise_accel = -2;
        p.size = 0.3f * roll.draw() + 0.4f;
        // Shorter than the shortest life of 24, so the fade never has to cover a spark's whole
        // life.
        p.fade_out = 16;
        p.bounce = true;
        (void)scene.push(p);
    }
}

}  // namespace effects
