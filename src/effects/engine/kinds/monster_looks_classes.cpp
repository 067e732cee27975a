// The attack looks by monster class, on every map: class 49's spark lines, the first-tick looks,
// the staff fan of class 59, the later-tick looks and the tick cascade. The class table picks
// the look; the functions below draw it.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "combat/arrows.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/kinds/monster_looks.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/routines.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"
#include "vocab/player/player.hpp"

namespace effects::internal {

using engine::ecs::Entity;
using engine::render::Transform;

namespace {

// [SECTION] The table

constexpr std::uint16_t C35[] = {35}, C38[] = {38, 67}, C45[] = {45}, C53[] = {53, 58, 59}, C54[] = {54},
                        C151[] = {151}, C57[] = {57}, C61[] = {61}, C63[] = {63}, C66[] = {66}, C69[] = {69},
                        C77[] = {77}, C89[] = {89, 95, 112, 118, 124, 130, 143}, C103[] = {103}, C70[] = {70},
                        C72[] = {72}, C71[] = {71, 74}, C163[] = {163, 165, 167, 169, 171, 173},
                        C1163[] = {1163, 1165, 1167, 1169, 1171, 1173}, C73[] = {73, 75},
                        C87[] = {87, 93, 99, 116, 122, 128, 141};

// Fills the age column of rows that take any tick of their stage.
constexpr auto N = std::nullopt;
// Row order matters. In First and Later just the first row of a class is considered, so a second
// row for that class there would have no effect. Cascade goes on to the next row when one fails,
// which is how classes 73 and 75 can have rows for both tick 11 and tick 13.
const ClassRow ROWS[] = {
    {Stage::First, C35, N, Needs::Special, Look::FireRing},
    {Stage::First, C38, N, Needs::Special, Look::HellCircles},
    {Stage::First, C45, N, Needs::Nothing, Look::Drips},
    {Stage::First, C53, N, Needs::Nothing, Look::CreateInferno},
    {Stage::First, C54, N, Needs::Nothing, Look::OneBombArrow},
    {Stage::First, C151, N, Needs::SkillNot24, Look::OneBombArrow},
    {Stage::First, C57, N, Needs::Nothing, Look::ThreeBombArrows},
    {Stage::First, C61, N, Needs::Nothing, Look::Inferno},
    {Stage::First, C63, N, Needs::Nothing, Look::InfernoBurstComet},
    {Stage::First, C66, N, Needs::Special, Look::StrongInferno},
    {Stage::First, C69, N, Needs::Skill17Victim, Look::ZudodaziFlares},
    {Stage::First, C77, N, Needs::Nothing, Look::DarkPhoenix},
    {Stage::First, C89, N, Needs::Special, Look::MeteorOrStrongInferno},
    {Stage::First, C103, N, Needs::Special, Look::Meteor},
    {Stage::Later, C38, N, Needs::Special, Look::Meteor},
    {Stage::Later, C63, N, Needs::Special, Look::CometStaffs},
    {Stage::Later, C70, 5, Needs::Nothing, Look::Blizzard},
    {Stage::Later, C72, 14, Needs::Special, Look::PhantomSpirits},
    {Stage::Later, C89, N, Needs::Special, Look::MeteorHalf},
    {Stage::Later, C103, N, Needs::Special, Look::Meteor},
    {Stage::Cascade, C45, N, Needs::Nothing, Look::Drips},
    {Stage::Cascade, C77, N, Needs::Nothing, Look::DarkPhoenix},
    {Stage::Cascade, C71, 5, Needs::Nothing, Look::InfernoBurst},
    {Stage::Cascade, C163, 8, Needs::Skill17, Look::ZeruzArcher},
    {Stage::Cascade, C1163, 8, Needs::Skill17Action4Victim, Look::ZeruzWizard},
    {Stage::Cascade, C73, 11, Needs::ActionNot4, Look::InfernoSpears},
    {Stage::Cascade, C87, 13, Needs::Skill17, Look::FireThrow},
    {Stage::Cascade, C73, 13, Needs::Action4, Look::SpearDive},
};

// The three name lists are indexed by enum value, so their order must follow the enumerators.
constexpr std::string_view STAGE_NAMES[] = {"first", "later", "cascade"};
constexpr std::string_view NEEDS_NAMES[] = {"-", "special", "skill not 24", "skill 17, victim", "skill 17",
                                            "skill 17, action 4, victim", "action not 4", "action 4"};
constexpr std::string_view LOOK_NAMES[] = {
    "fire ring", "hell circles", "drips", "create inferno", "bomb arrow", "three bomb arrows", "inferno",
    "inferno burst, comet", "strong inferno", "Zudodazi flares", "dark phoenix", "meteor or strong inferno",
    "meteor", "comet, staffs", "blizzard", "phantom spirits", "meteor half", "inferno burst", "Zeruz archer",
    "Zeruz wizard", "inferno spears", "fire throw", "spear dive",
};
// Compares the count with the last enumerator, not the order. An enumerator added after SpearDive
// must also be named here, or the check keeps measuring against the old end.
static_assert(std::size(LOOK_NAMES) == std::size_t(Look::SpearDive) + 1);
static_assert(std::size(NEEDS_NAMES) == std::size_t(Needs::Action4) + 1);

bool has(std::span<const std::uint16_t> classes, std::uint16_t monster) {
    return std::ranges::find(classes, monster) != classes.end();
}

bool met(Needs n, const kinds::MonsterAttackLook& look, const MonsterTick& m) {
    switch (n) {
        case Needs::Nothing: return true;
        case Needs::Special: return m.special;
        // An empty skill is unequal to 24, so a monster without a recent cast passes too.
        case Needs::SkillNot24: return m.skill != 24;
        // look.victim is tested because zudodazi_flares dereferences it; loosening this rule would
        // break that look.
        case Needs::Skill17Victim: return m.skill == 17 && look.victim && m.victim;
        case Needs::Skill17: return m.skill == 17;
        // zeruz_wizard dereferences m.victim on the strength of this test.
        case Needs::Skill17Action4Victim: return m.skill == 17 && look.action == 4 && m.victim;
        case Needs::ActionNot4: return look.action != 4;
        case Needs::Action4: return look.action == 4;
    }
    // Reached just for a value outside the enumerators, which then matches no row.
    return false;
}

// [SECTION] Pieces

constexpr glm::vec3 SOUTH{0, -1, 0};

// Everything a look reads.
struct Ctx {
    // The members are references to what class_looks was given, so a Ctx must not outlive that
    // call.
    FxRun& run;
    Fx& fx;
    const kinds::MonsterAttackLook& look;
    const MonsterTick& m;
    const glm::vec3& at;  // A
};

Transform placed_at(glm::vec3 at, glm::quat q, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = q;
    t.scale = glm::vec3(scale);
    return t;
}

void sound(Ctx& c, std::string_view path, glm::vec3 at) { c.run.sounds.write(audio::SfxAt{path, at}); }

// The owner's bone `n` moved by `offset`; `above` over A without a pose.
glm::vec3 bone_point(const Ctx& c, std::size_t n, glm::vec3 offset, float above = 100) {
    if (c.m.pose && c.m.pose->model && c.m.body) return bone(*c.m.pose, *c.m.body, n, offset);
    // The fallback leaves `offset` out, since without a bone there is no frame to turn it in.
    return c.at + glm::vec3(0, 0, above);
}

// Bone `n` of the first part with a model that hangs on the owner, posed at the owner's current
// action; `above` over A when the owner carries no such part.
glm::vec3 part_bone_point(const Ctx& c, std::size_t n, float above) {
    if (c.m.pose && c.m.body)
        for (const assets::PartMeshes& pm : c.m.pose->parts) {
            if (!pm.part.model) continue;
            const std::vector<glm::mat4> bones = pm.part.posed(c.m.pose->pose(), c.m.pose->action, c.m.pose->frame);
            // The first part with a model decides, even if its skeleton is too short: bone 16 of a
            // 10-bone part gives the body's own position instead of reading past the end.
            return n < bones.size() ? through(*c.m.body, bones[n], glm::vec3(0.0f)) : c.m.body->translation;
        }
    return c.at + glm::vec3(0, 0, above);
}

void inferno(Ctx& c, bool strong) {
    // The strong form differs in tint, in its playing values and in life: its flare lasts 35 ticks
    // instead of 15.
    const glm::vec3 tint = strong ? glm::vec3(1.0f, 0.5f, 0.2f) : glm::vec3(0.8f);
    const auto model = c.run.fxs.model_playing("Skill/Inferno01.bmd", placed_at(c.at, c.m.facing, 0.9f), 254, tint,
                                               true, strong ? 1.0f : 0.75f, 0.5f);
    (void)spawn_fx(c.run.fxs, kinds::Flare{}, strong ? 35 : 15, c.at, SOUTH, std::nullopt, model);
}

void inferno_burst(Ctx& c) {
    create_inferno(c.run.fxs, c.run.roll, c.at);
    inferno(c, false);
}

void meteor(Ctx& c) {
    // Each axis is spread around A: a draw of 0.25 gives -256 and one of 0.5 gives 0. The sound
    // below plays at A, not at the shifted point.
    const float x = c.run.roll.draw() * 1024 - 512;
    const float y = c.run.roll.draw() * 1024 - 512;
    (void)meteor_at(c.run.fxs, c.run.roll, c.at + glm::vec3(x, y, 0));
    sound(c, "Sound/eMeteorite.wav", c.at);
}

void comet_near(Ctx& c) {
    // comet takes ground coordinates rather than a point, so the offset of up to 400 is added to A
    // here and the height is left out.
    const float x = c.at.x + c.run.roll.draw() * 800 - 400;
    const float y = c.at.y + c.run.roll.draw() * 800 - 400;
    comet(c.run.fxs, c.run.roll, x, y);
}

// A crossbow of item `index` in the right hand: the arrow it shoots.
net::WornSet crossbow(std::uint16_t index) {
    // Every other slot stays empty, so the right-hand item is all that combat::fly can read from
    // this set.
    net::WornSet look{};
    look[player::RIGHT] = net::Worn{index, 4};
    return look;
}

void shoot(Ctx& c, std::uint16_t index, glm::vec3 d) {
    // Without a target entity the map root stands in as the shooter. The flight gets just the x
    // and y of `d`, so any height in the aim is dropped.
    const Entity shooter = c.fx.target.value_or(c.run.fxs.map.root);
    (void)combat::fly(c.run.fxs.commands, c.run.fxs.map, crossbow(index), c.at, shooter, std::nullopt,
                      combat::Through{}, {d.x, d.y}, 0);
}

void bomb_arrows(Ctx& c, std::span<const float> angles) {
    // The angles are relative to the attack heading: 0, 20 and -20 give one arrow straight ahead
    // and one to either side. The log line below is written once per volley, not per arrow.
    for (float a : angles) shoot(c, 14, turned(c.fx.dir, a));
    engine::log::info("effects: monster {} looses its bomb arrow", c.look.monster);
}

void spear_dive(Ctx& c, glm::vec3 start) {
    // Equal parts of heading and straight down make a 45 degree dive: a heading of (0, -1, 0)
    // becomes about (0, -0.71, -0.71).
    spear(c.run.fxs, start, glm::normalize(c.fx.dir * 0.70710677f + glm::vec3(0, 0, -0.70710677f)), c.run.sounds);
}

// A line of 20 sparks from `from` along `d`, with its light lane.
void spark_line(Ctx& c, glm::vec3 from, glm::vec3 d, glm::vec3 colour) {
    for (int i = 0; i < 20; ++i) {
        // The sparks stand 50 apart starting at `from` itself, so with a unit direction the last
        // one lies 950 away.
        Particle p = sprite("Effect/Spark03.OZJ", from + d * 50.0f * float(i), 20, 16);
        p.colour = colour;
        (void)c.run.fxs.scene.push(p);
    }
    (void)spawn_fx(c.run.fxs, kinds::LightLane{colour}, 20, from, d);
}

void class49(Ctx& c) {
    // The remainder is 1 on ticks 1, 6, 11 and so on, so the forward line is renewed every fifth
    // tick.
    if (c.fx.age % 5 == 1) spark_line(c, bone_point(c, 63, glm::vec3(0.0f)), c.fx.dir, {1.0f, 0.4f, 0.2f});
    // The nine lines run from 60 to 380 degrees in steps of 40, closing the circle. None falls on
    // the heading itself, as the nearest are 20 degrees to either side; the forward line of the
    // same tick fills that gap.
    if (c.fx.age == 1 && c.m.special)
        for (int i = 0; i < 9; ++i)
            spark_line(c, c.at + glm::vec3(0, 0, 50), turned(c.fx.dir, 60.0f + 40.0f * float(i)), {0.5f, 0.7f, 1.0f});
}

void fire_ring(Ctx& c, std::uint32_t roll) {
    // One flicker value colours both the flames and the ground light, so the two match within a
    // tick.
    const float k = flicker(roll);
    const glm::vec3 colour{k, 0.1f * k, 0};
    for (int i = 0; i < 18; ++i) {
        const float speed = uniform(c.run.roll, 3.2f, 4.7f);
        Particle p = rising_flame(c.run.roll, c.at, colour);
        // Replaces the velocity rising_flame gave: 18 flames 20 degrees apart spread outward from
        // A, each at its own speed, so the ring is slightly ragged.
        p.vel = turned(SOUTH, 20.0f * float(i)) * speed;
        (void)c.run.fxs.scene.push(p);
    }
    ground_light(c.run.fxs.scene, c.at, colour, 2);
    sound(c, "Sound/eMeteorite.wav", c.at);
}

void hell_circles(Ctx& c) {
    // A's height is replaced by the terrain's, so the circles lie on the ground even when the
    // attack point is above it.
    const glm::vec3 q{c.at.x, c.at.y, c.run.fxs.map.terrain.height_at(c.at.x, c.at.y)};
    StillLook flame;
    flame.blend_mesh = 0;
    flame.alpha = 4.5f;
    auto model = c.run.fxs.still_with("Skill/Circle01.bmd", placed_at(q, c.m.facing, 0.9f), flame);
    (void)spawn_fx(c.run.fxs, kinds::FlameCircle{}, 45, q, c.fx.dir, std::nullopt, model);
    // Starts from fresh settings; this circle begins at alpha 0 where the first begins at 4.5.
    StillLook fire;
    fire.blend_mesh = 0;
    fire.alpha = 0;
    model = c.run.fxs.still_with("Skill/Circle02.bmd", placed_at(q, c.m.facing, 0.9f), fire);
    (void)spawn_fx(c.run.fxs, kinds::FireCircle{}, 40, q, c.fx.dir, std::nullopt, model);
    sound(c, "Sound/sHellFire.wav", q);
    meteor(c);
}

void drips(Ctx& c) {
    Roll& r = c.run.roll;
    for (int i = 0; i < 4; ++i) {
        // Braced initialisers are evaluated left to right, so the three draws go to x, y and z in
        // that order.
        const glm::vec3 off{r.draw() * 32 - 16, r.draw() * 32 - 16, r.draw() * 32 - 16};
        // The drop and the blood share this point, so each pair appears together at bone 2, or 100
        // above A without a pose.
        const glm::vec3 p = bone_point(c, 2, off);
        Particle drop = sprite("Object8/drop01.OZJ", p, std::int32_t(30 + r.draw() * 10), 0);
        drop.vel = {r.draw() * 4 - 2, r.draw() * 4 - 2, 0.5f + r.draw() * 0.5f};
        // Sets the real size; the 0 passed to sprite above is just a placeholder until this line.
        drop.size = uniform(r, 0.12f, 0.27f);
        drop.size_step = 0.002f;
        (void)c.run.fxs.scene.push(drop);
        Particle blood = sprite("Effect/blood.OZT", p, 12, uniform(r, 0.4f, 0.6f));
        blood.sheet = std::pair<std::uint32_t, std::uint32_t>{2, 2};
        blood.sheet_start = 12;
        blood.sheet_ticks = 3;
        blood.colour = {0.1f, 0, 0};
        blood.blend = Blend::Cutout;
        (void)c.run.fxs.scene.push(blood);
    }
}

void zudodazi_flares(Ctx& c) {
    for (int i = 0; i < 4; ++i) {
        // Dereferences the victim, which the Skill17Victim rule of its row guarantees. The index
        // `i` is what tells the four flares apart, as all start at the same point.
        J j = make_joint(jk::Soul{c.at, i, 0, *c.look.victim}, "Effect/Flare.OZJ", c.at, {0, 0, 1}, 60, 30, 15);
        (void)c.run.fxs.scene.add_joint(j);
    }
    engine::log::info("effects: Zudodazi sends its flares");
}

// Straight spirits leaving 100 above A in random directions.
void spirits(Ctx& c, int n, std::uint64_t points, float width, float speed, Blend blend) {
    for (int i = 0; i < n; ++i) {
        // SOUTH is just the base for the jitter, so the spirits take no account of where the
        // monster faces.
        const glm::vec3 d = jitter(c.run.roll, SOUTH, 180);
        J j = make_joint(jk::Straight{}, "Effect/JointSpirit01.OZJ", c.at + glm::vec3(0, 0, 100), d, 20, width, points);
        j.speed = speed;
        j.blend = blend;
        (void)c.run.fxs.scene.add_joint(j);
    }
}

void lightning(Ctx& c, glm::vec3 start, float width) {
    // dark_phoenix calls this without checking for a victim, so the test belongs here.
    if (!c.m.victim) return;
    // The heading is turned by a random amount and lifted; for a level unit heading this gives a
    // start direction climbing at 45 degrees.
    const glm::vec3 d = glm::normalize(turned(c.fx.dir, c.run.roll.draw() * 360) + glm::vec3(0, 0, 1));
    // Laid as every other lightning path is: without a step and a turn toward its end it would
    // lie all in its start point and show nothing.
    (void)c.run.fxs.scene.add_joint(lightning_path("Effect/JointThunder01.OZJ", start, *c.m.victim + glm::vec3(0, 0, 80), d, width));
}

// Both stages of class 77 lead here with no age set, so this method picks the ticks itself. On
// tick 1 none of its branches match and nothing is shown.
void dark_phoenix(Ctx& c) {
    const std::int32_t age = c.fx.age;
    if ((age == 2 || age == 6) && c.m.special) spirits(c, 40, 10, 50, 140, Blend::Add);
    if (c.m.skill) {
        // With skill 17 a victim is needed just for the lightning: without one the spear still
        // flies along the heading.
        if (age == 14 && c.m.skill == 17) {
            const glm::vec3 start = bone_point(c, 24, glm::vec3(0.0f));
            lightning(c, start, 50);
            spear(c.run.fxs, start, c.fx.dir, c.run.sounds);
        } else if (age >= 8 && c.m.skill == 3) {
            const glm::vec3 start = part_bone_point(c, 16, 150);
            for (int i = 0; i < 4; ++i) lightning(c, start, 80);
        }
    }
    // Logs on these two ticks even when nothing was drawn, which is why the missing skill has its
    // own wording.
    if (age == 8 || age == 14) {
        if (c.m.skill) engine::log::info("effects: dark phoenix attack effect, skill {} tick {}", *c.m.skill, age);
        else engine::log::info("effects: dark phoenix attack effect, skill none tick {}", age);
    }
}

void blizzard(Ctx& c) {
    Roll& r = c.run.roll;
    // Without a victim the ice comes down 200 ahead of the effect's own position, which need not
    // be the attack point A.
    const glm::vec3 centre = c.m.victim.value_or(c.fx.pos + c.fx.dir * 200.0f);
    for (int i = 0; i < 20; ++i) {
        glm::vec3 p = centre;
        p.x += r.draw() * 200;
        p.y += r.draw() * 200 - 100;
        // The factor i % 5 staggers the heights: pieces 0, 5, 10 and 15 start exactly 500 up,
        // while piece 4 with a draw of 0.5 starts at 600.
        p.z += 500 + float(i % 5) * r.draw() * 50;
        const auto model = c.run.fxs.still_with("Skill/blizzard.bmd", placed_at(p, glm::quat(1, 0, 0, 0), 0.5f));
        const auto life = std::int32_t(15 + r.draw() * 14);
        // Negative so that the piece moves down. A draw of 0.5 gives -45.
        const float fall = -(30 + r.draw() * 30);
        const Entity e = spawn_fx(c.run.fxs, kinds::FallingIce{}, life, p, SOUTH, std::nullopt, model);
        c.run.fxs.commands.entity(e).insert(Fall{{0, 0, fall}, 0});
    }
    sound(c, "Sound/eMeteorite.wav", c.at);
}

void zeruz_archer(Ctx& c) {
    glm::vec3 aim = c.fx.dir;
    if (c.m.victim) {
        const glm::vec2 to{c.m.victim->x - c.at.x, c.m.victim->y - c.at.y};
        // Normalising a zero vector would give no usable direction, so a victim standing within 1
        // of A leaves the aim on the monster's heading.
        if (glm::length(to) > 1) aim = glm::vec3(glm::normalize(to), 0);
    }
    shoot(c, 19, aim);
    engine::log::info("effects: Zeruz Ozedar archer {} shoots (action {})", c.look.monster, c.look.action);
    // The sparks follow the heading, not `aim`, so they can point elsewhere than the arrow.
    reign_sparks(c.run.fxs.scene, c.run.roll, bone_point(c, 33, {0, 10, -130}), c.fx.dir);
}

void zeruz_wizard(Ctx& c) {
    // Read without a test, since the Skill17Action4Victim rule of its row has already made sure of
    // a victim.
    const glm::vec3 v = *c.m.victim;
    // One draw settles the kind for the whole cast: the victim gets two comets or two stars, not
    // one of each.
    if (c.run.roll.draw() < 0.5f)
        for (int i = 0; i < 2; ++i) comet(c.run.fxs, c.run.roll, v.x, v.y);
    else
        for (int i = 0; i < 2; ++i) decay_star(c.run.fxs, c.run.roll, {0.8f, 0.5f, 0.1f}, v.x, v.y);
    // The wizard classes in the table are numbered from 1163, so class 1163 is logged as 163.
    engine::log::info("effects: Zeruz Ozedar wizard {} casts", c.look.monster - 1000);
}

void fire_throw(Ctx& c) {
    const glm::vec3 from = bone_point(c, 6, {60, 30, 0});
    const glm::vec3 d = c.fx.dir;
    const auto model = c.run.fxs.model_playing("Skill/Fire01.bmd", placed_at(from, arc(d), 0.9f), std::nullopt,
                                               glm::vec3(0.0f), true, 1.0f, 0.5f);
    const Entity e = spawn_fx(c.run.fxs, kinds::BouncingFireball{}, 40, from, d, std::nullopt, model);
    // The ball moves 30 along the heading with 5 added upward: a heading of (0, -1, 0) gives (0,
    // -30, 5).
    c.run.fxs.commands.entity(e).insert(Fall{{30 * d.x, 30 * d.y, 30 * d.z + 5}, 0});
}

void show(Ctx& c, Look look, std::uint32_t roll) {
    // The arrow fans in degrees off the heading, for the one-arrow and three-arrow looks.
    constexpr float ONE[] = {0}, THREE[] = {0, 20, -20};
    switch (look) {
        case Look::FireRing: return fire_ring(c, roll);
        case Look::HellCircles: return hell_circles(c);
        case Look::Drips: return drips(c);
        case Look::CreateInferno: return create_inferno(c.run.fxs, c.run.roll, c.at);
        case Look::OneBombArrow: return bomb_arrows(c, ONE);
        case Look::ThreeBombArrows: return bomb_arrows(c, THREE);
        case Look::Inferno: return inferno(c, false);
        case Look::InfernoBurstComet:
            inferno_burst(c);
            if (c.m.special) comet_near(c);
            return;
        case Look::StrongInferno: return inferno(c, true);
        case Look::ZudodaziFlares: return zudodazi_flares(c);
        case Look::DarkPhoenix: return dark_phoenix(c);
        case Look::MeteorOrStrongInferno:
            // Makes its own draw before the chosen look makes any, so about one in two attacks
            // shows the meteor if draws are even.
            if (c.run.roll.draw() >= 0.5f) meteor(c);
            else inferno(c, true);
            return;
        case Look::Meteor: return meteor(c);
        case Look::CometStaffs:
            comet_near(c);
            // The row sets no age, so the comet comes on every later special tick, while the
            // staffs are added on tick 14 alone.
            if (c.fx.age == 14) (void)staffs(c.run.fxs, c.at, c.fx.dir);
            return;
        case Look::Blizzard: return blizzard(c);
        case Look::PhantomSpirits:
            spirits(c, 36, 6, 60, 70, Blend::Dark);
            engine::log::info("effects: Phantom Knight throws 36 spirits straight out");
            sound(c, "Sound/eSwingLightSword.wav", c.at);
            return;
        case Look::MeteorHalf:
            if (c.run.roll.draw() >= 0.5f) meteor(c);
            return;
        case Look::InfernoBurst: return inferno_burst(c);
        case Look::ZeruzArcher: return zeruz_archer(c);
        case Look::ZeruzWizard: return zeruz_wizard(c);
        case Look::InfernoSpears:
            inferno_burst(c);
            for (int i = 0; i < 5; ++i) {
                const float x = c.run.roll.draw() * 1000 - 500, y = c.run.roll.draw() * 1000 - 500;
                // Each spear starts 500 above a random spot around A and dives at 45 degrees along
                // the heading, so it comes down well ahead of where it started.
                spear_dive(c, c.at + glm::vec3(x, y, 500));
            }
            return;
        case Look::FireThrow: return fire_throw(c);
        case Look::SpearDive:
            spear_dive(c, bone_point(c, 11, {-50, 100, 0}));
            sound(c, "Sound/eMeteorite.wav", c.at);
            return;
    }
}

// The row of `stage` for the monster at this tick: with `exact`, the first whose class, tick
// and needs all hold; else the first of its class, whatever else it asks.
const ClassRow* row_of(Stage stage, const Ctx& c, bool exact) {
    for (const ClassRow& r : ROWS) {
        if (r.stage != stage || !has(r.classes, c.look.monster)) continue;
        // Hands back the class's first row untested, so the caller must still put it through
        // `passes`.
        if (!exact) return &r;
        if ((!r.age || *r.age == c.fx.age) && met(r.needs, c.look, c.m)) return &r;
    }
    return nullptr;
}

// The same age and needs test that row_of makes with `exact`, for rows fetched without it.
bool passes(const ClassRow& r, const Ctx& c) { return (!r.age || *r.age == c.fx.age) && met(r.needs, c.look, c.m); }

}  // namespace

// A view of the static table, so it stays valid for the whole run and copies nothing.
std::span<const ClassRow> class_rows() { return ROWS; }
// The value is used as an index without a range check, so it must be a real enumerator; the same
// goes for the two below.
std::string_view stage_name(Stage s) { return STAGE_NAMES[std::size_t(s)]; }
std::string_view needs_name(Needs n) { return NEEDS_NAMES[std::size_t(n)]; }
std::string_view look_name(Look l) { return LOOK_NAMES[std::size_t(l)]; }

void class_looks(FxRun& run, Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m, std::uint32_t roll) {
    Ctx c{run, fx, look, m, m.at};
    // Class 49 skips the table entirely, so a row for it would have no effect.
    if (look.monster == 49) return class49(c);
    if (fx.age == 1) {
        if (const ClassRow* r = row_of(Stage::First, c, false); r && passes(*r, c)) show(c, r->look, roll);
        // Tick 1 ends here whether or not a row passed, so Later and Cascade rows start at tick 2
        // even when their age is left open.
        return;
    }
    // Comes before the tables and ends the tick. Class 59 also has a First row, but that one
    // belongs to tick 1, so the two do not meet.
    if (fx.age == 14 && look.monster == 59 && m.special) {
        (void)staffs(run.fxs, m.at, fx.dir);
        return;
    }
    // A Later row that fails its age or needs does not end the tick; the search goes on to
    // Cascade, where the first row meeting every condition is shown.
    if (const ClassRow* r = row_of(Stage::Later, c, false); r && passes(*r, c)) return show(c, r->look, roll);
    if (const ClassRow* r = row_of(Stage::Cascade, c, true)) show(c, r->look, roll);
}

}  // namespace effects::internal
