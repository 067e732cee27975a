// Kind 34, a monster's attack look: each tick takes the attacker's heading and action, its last
// skill and the two points, then shows the looks of the Dizizi maps (the Rirevo skills and the
// Dizizi levels) and the looks by class (monster_looks_classes.cpp). Kind 85 hands its tick to the
// Rirevo code (rirevo.hpp).
#include "effects/engine/kinds/monster_looks.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/kinds/rirevo.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"
#include "monsters/rules.hpp"

namespace effects::internal {

using engine::ecs::Entity;
using engine::render::Transform;

namespace {

// The heading of an unturned body: applying a rotation to it gives the direction that body faces,
// and monster_tick falls back on it when no flat heading is left.
constexpr glm::vec3 SOUTH{0, -1, 0};

Transform placed_at(glm::vec3 at, glm::quat q, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = q;
    t.scale = glm::vec3(scale);
    return t;
}

void sound(FxRun& run, std::string_view path, glm::vec3 at) { run.sounds.write(audio::SfxAt{path, at}); }

// The playing inferno model of the Dizizi burns.
std::optional<Entity> inferno_model(FxRun& run, const MonsterTick& m) {
    return run.fxs.model_playing("Skill/Inferno01.bmd", placed_at(m.at, m.facing, 0.9f), 254, glm::vec3(0.8f), true,
                                 0.75f, 0.5f);
}

// [SECTION] Rirevo

void poison_stars(FxRun& run, const MonsterTick& m) {
    // One shared random base keeps the five stars evenly 72 degrees apart while the ring as a
    // whole turns. A base of 10 puts them at 82, 154, 226, 298 and 370, which is 10 again.
    const float base = run.roll.draw() * 360;
    for (int i = 1; i <= 5; ++i) {
        const float angle = base + 72.0f * float(i);
        glm::vec3 p = m.at + turned({0, 300, 0}, angle);
        p.z += 500 + run.roll.draw() * 300;
        const Entity e = spawn_fx(run.fxs, kinds::DecayStar{{0.1f, 1.0f, 0.0f}, 1}, 40, p, SOUTH);
        const J j = make_joint(jk::Driven{}, "Effect/Flare.OZJ", p, SOUTH, 2, 60, 20);
        const auto id = run.fxs.scene.add_joint(j);
        // The tilt from the vertical, drawn apart from the strength `s`. Draws of 0.5 give 7
        // degrees and 75, so the Fall vector is about (-9.1, 0, -74.4): mostly down, leaning
        // toward negative x wherever the star stands in the ring.
        const float a = glm::radians(5 + run.roll.draw() * 4);
        const float s = 50 + run.roll.draw() * 50;
        auto ec = run.fxs.commands.entity(e);
        ec.insert(Fall{{-s * std::sin(a), 0, -s * std::cos(a)}, 0});
        // A joint may fail to be added. The star then falls without a trail, so a missing id must
        // not be dereferenced.
        if (id) ec.insert(Trail{*id});
    }
    sound(run, "Sound/eGreatPoison.wav", m.at);
}

void skulls(FxRun& run, const MonsterTick& m) {
    const glm::vec3 p = m.at + glm::vec3(0, 0, 200);
    for (int i = 0; i < 3; ++i) {
        const float angle = 120.0f * float(i);
        StillLook look;
        look.tint = glm::vec3(1.0f, 0.6f, 0.3f);
        const auto model = run.fxs.still_with("Skill/skull.bmd", placed_at(p, yaw(angle), 2.0f), look);
        kinds::rirevo::Skull skull;
        skull.yaw = angle;
        // The skull's target is the attacker itself, not the victim.
        skull.target = m.owner;
        // Each pass writes its joint id through the pointer into `skull`, so both ribbons must be
        // made before RirevoEffect is built from it. An id of 0 marks a ribbon that could not be
        // added.
        for (auto [points, id] : {std::pair{5u, &skull.ribbon_a}, std::pair{8u, &skull.ribbon_b}}) {
            J j = make_joint(jk::Driven{}, "Effect/JointEnergy01.OZJ", p, SOUTH, 2, 30, points);
            j.colour = {1.0f, 0.3f, 0.1f};
            *id = run.fxs.scene.add_joint(j).value_or(0);
        }
        (void)spawn_fx(run.fxs, kinds::RirevoEffect{skull}, 49, p, SOUTH, std::nullopt, model);
    }
    sound(run, "Sound/eSkull.wav", m.at);
}

void summon_circle(FxRun& run, const MonsterTick& m) {
    // Since `facing` turns SOUTH onto the attack heading, this gets that heading back without
    // needing the Fx.
    const glm::vec3 heading = m.facing * SOUTH;
    StillLook look;
    look.texture = "Skill/magic_b.OZJ";
    look.tint = glm::vec3(0.5f, 0.5f, 1.0f);
    auto model = run.fxs.still_with("Skill/Circle01.bmd", placed_at(m.at, m.facing, 1.0f), look);
    (void)spawn_fx(run.fxs, kinds::LastingGlow{1}, 30, m.at, heading, std::nullopt, model);
    // A second StillLook, so that the outer texture and tint set for the first circle do not carry
    // over to this one.
    StillLook blue;
    blue.tint = glm::vec3(0.1f, 0.1f, 1.0f);
    model = run.fxs.still_with("Skill/Circle02.bmd", placed_at(m.at, m.facing, 1.0f), blue);
    (void)spawn_fx(run.fxs, kinds::BlueRain{1}, 20, m.at, heading, std::nullopt, model);
}

// Needs both m.skill and m.owner to be set, as they are read here without a test; dizizi_looks
// checks them before the call.
void rirevo_skill(FxRun& run, const Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m) {
    const std::uint16_t skill = *m.skill;
    // Two ticks qualify, so stars, skulls and circle are each started on tick 13 and again on tick
    // 14 while the skill still counts.
    const bool late = fx.age == 13 || fx.age == 14;
    if (skill == 1 && late) {
        poison_stars(run, m);
        engine::log::info("effects: Rirevo {} drops five poison stars (AttackTime {})", look.monster, fx.age);
    } else if (skill == 55 && late) {
        skulls(run, m);
        engine::log::info("effects: Rirevo {} sends three skulls (defense down, AttackTime {})", look.monster, fx.age);
    } else if (skill == 200 && late) {
        summon_circle(run, m);
        engine::log::info("effects: Rirevo {} calls (summon circle, AttackTime {})", look.monster, fx.age);
    } else if ((skill == 201 || skill == 202) && fx.age == 13) {
        // Tied to tick 13 alone, unlike the looks above, so one attack look appends one shield
        // entry. The flag is true for skill 201 (magic) and false for 202 (physical).
        run.fxs.scene.shields.emplace_back(*m.owner, skill == 201);
        sound(run, "Sound/eGreatShield.wav", m.at);
        engine::log::info("effects: Rirevo {} raises his {} shield", look.monster, skill == 201 ? "magic" : "physical");
    }
}

// [SECTION] Dizizi levels

glm::vec3 ring_point(FxRun& run, const MonsterTick& m) {
    // The order is the victim's place, then the hero's, then the attack point, so the ring has
    // somewhere to appear even when neither body is found.
    if (m.victim) return *m.victim;
    if (const Transform* hero = run.bodies.try_get(run.hero)) return hero->translation;
    return m.at;
}

void ring(FxRun& run, const MonsterTick& m) {
    Particle p = sprite("Effect/ring.OZJ", ring_point(run, m) + glm::vec3(0, 0, 150), 15, 1.0f);
    p.angle = run.roll.draw() * 360;
    p.pattern = 2;
    (void)run.fxs.scene.push(p);
}

void earth_break(FxRun& run, const Fx& fx, const MonsterTick& m, bool bolt) {
    // The offset is in the monster's own frame and is turned before it is added. Facing south
    // leaves it at (-25, -80, 0), which is 80 ahead and 25 to the side.
    const glm::vec3 p = m.at + m.facing * glm::vec3(-25, -80, 0);
    const Entity e = spawn_fx(run.fxs, kinds::FuryStrike{1}, 20, p, fx.dir);
    run.fxs.commands.entity(e).insert(Fall{m.at, 0});
    if (bolt) (void)spawn_fx(run.fxs, kinds::SkyBolt{}, 10, p, fx.dir);
}

void homing_flares(FxRun& run, const Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m) {
    // Needs look.victim, which the loop below dereferences. The flares leave from bone 60 if pose,
    // model and body are all there, else from 100 above the attack point.
    const glm::vec3 start = m.pose && m.pose->model && m.body ? bone(*m.pose, *m.body, 60, glm::vec3(0.0f)) : m.at + glm::vec3(0, 0, 100);
    for (float turn : {0.0f, -30.0f, -15.0f}) {
        J j = make_joint(jk::Swoop{false, {0, 0, 150}, *look.victim}, "Effect/Flare02.OZJ", start, turned(fx.dir, turn), 35,
                         30, 8);
        (void)run.fxs.scene.add_joint(j);
    }
}

// The looks of one tick by level, each with its log line.
void level_looks(FxRun& run, const Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m,
                 std::uint8_t level) {
    const bool swinging = look.action != 4;
    const std::uint16_t who = look.monster;
    // A swinging level 7 monster passes here on tick 7 and in the next branch on tick 13, so one
    // attack can show both looks.
    if (fx.age == 7 && level == 7 && swinging) {
        (void)fury_strike(run.fxs, m.at, fx.dir, std::nullopt);
        engine::log::info("effects: Dizizi {} strikes", who);
    } else if (fx.age == 13 && (level == 6 || level == 7) && swinging) {
        const auto model = inferno_model(run, m);
        if (level == 6) (void)spawn_fx(run.fxs, kinds::RisingSpinner{}, 15, m.at, fx.dir, std::nullopt, model);
        else (void)spawn_fx(run.fxs, kinds::Flare{}, 15, m.at, SOUTH, std::nullopt, model);
        (void)spawn_fx(run.fxs, kinds::FireRing{std::uint8_t(level == 6 ? 1 : 0)}, 10, m.at, fx.dir);
        engine::log::info("effects: Dizizi {} burns", who);
    } else if (fx.age != 14) {
        // Everything below this exit runs on tick 14 alone, which is why those branches test just
        // level, action and skill.
        return;
    } else if (level == 0 || level == 2) {
        ring(run, m);
        engine::log::info("effects: Dizizi {} rings its victim", who);
    } else if ((level == 1 && look.action == 4) || (level == 4 && m.skill == 17)) {
        // Level 1 gets here through action 4 and adds the sky bolt; level 4 gets here through
        // skill 17 and has none. An empty skill compares unequal to 17.
        earth_break(run, fx, m, level == 1);
        engine::log::info("effects: Dizizi {} breaks the ground", who);
    } else if (level == 3 && look.action == 4) {
        const glm::vec3 p = m.at + glm::vec3(0, 0, 120);
        const auto model = run.fxs.still_with("Skill/seamanfx.bmd", placed_at(p, m.facing, 0.4f));
        (void)spawn_fx(run.fxs, kinds::WaterSurge{}, 20, p, fx.dir, std::nullopt, model);
        engine::log::info("effects: Dizizi {} throws a wave", who);
    } else if (level == 5 && m.skill == 17 && look.victim && m.victim) {
        homing_flares(run, fx, look, m);
        engine::log::info("effects: Dizizi {} sends its flares", who);
    }
}

}  // namespace

bool recent_cast(std::uint32_t stamp, std::uint32_t now, std::int32_t age) {
    // now - age is the tick the attack began, and casts from two ticks before it onward count. At
    // now 100 and age 10 the start is 90, so a stamp of 88 counts and 87 does not. The arithmetic
    // is unsigned, so `age` must not exceed `now`.
    return stamp + 2u >= now - std::uint32_t(age);
}

bool dizizi_map(std::uint16_t map) { return (map >= 24 && map <= 29) || map == 36; }

// Besides filling the result, this writes fx.dir and look.action, which outlast the tick: if the
// attacker's body or pose is gone later, the last known values stay in use.
MonsterTick monster_tick(FxRun& run, Fx& fx, kinds::MonsterAttackLook& look, const FxTick& t) {
    MonsterTick m;
    if (fx.target) {
        m.body = run.bodies.try_get(*fx.target);
        m.pose = run.poses.try_get(*fx.target);
    }
    if (m.body && m.pose) {
        m.owner = fx.target;
        glm::vec3 d = m.body->rotation * SOUTH;
        // Dropping the height keeps the heading level; a body facing straight up or down leaves no
        // length, hence the SOUTH fallback.
        d.z = 0;
        fx.dir = normalize_or(d, SOUTH);
        // Other actions leave the stored one alone, so the look keeps its attack action once the
        // animation has moved on.
        if (m.pose->action == 3 || m.pose->action == 4) look.action = m.pose->action;
    }
    // Must follow the update of fx.dir above, or the facing would lag one tick behind the heading.
    m.facing = arc(fx.dir);
    if (fx.target)
        if (auto it = run.fxs.scene.casts.find(*fx.target);
            it != run.fxs.scene.casts.end() && recent_cast(it->second.tick, run.fxs.scene.tick, fx.age))
            m.skill = it->second.skill;
    m.special = m.skill == 50;
    if (look.victim)
        if (const Transform* v = run.bodies.try_get(*look.victim)) m.victim = v->translation;
    m.at = t.has_target ? t.tpos : fx.pos;
    return m;
}

void dizizi_looks(FxRun& run, Fx& fx, const kinds::MonsterAttackLook& look, const MonsterTick& m) {
    const auto level = monsters::dizizi(look.monster);
    if (!level) return;
    // The owner and skill tests are what rirevo_skill relies on. Level 7 can show its skill and
    // its level look in the same tick, while level 8 has no branch in level_looks.
    if ((*level == 7 || *level == 8) && m.owner && m.skill) rirevo_skill(run, fx, look, m);
    level_looks(run, fx, look, m, *level);
}

bool monster_attack_look(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    // Taken by reference because monster_tick stores the action in it for later ticks.
    auto& look = std::get<kinds::MonsterAttackLook>(fx.kind);
    const MonsterTick m = monster_tick(run, fx, look, t);
    if (dizizi_map(run.fxs.map.number)) dizizi_looks(run, fx, look, m);
    class_looks(run, fx, look, m, t.roll);
    // Life is tested after the looks have run, so the last tick still shows its look.
    return fx.life < 1;
}

bool rirevo_effect(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // A copy, so the values handed to the tick stay fixed even if it changes `fx`. The tick runs
    // before the life test, and without a hero body it gets the effect's own position.
    const kinds::RirevoEffect fields = std::get<kinds::RirevoEffect>(fx.kind);
    const Transform* hero = run.bodies.try_get(run.hero);
    const bool done = rirevo::tick(run, fx, fields, hero ? hero->translation : fx.pos);
    return fx.life < 1 || done;
}

}  // namespace effects::internal
