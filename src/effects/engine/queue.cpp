// effects::queue, one event at a time in arrival order.
#include "effects/engine/queue.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "monsters/rules.hpp"
#include "worlds/worlds.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;
using engine::render::Transform;
using Bytes = std::span<const std::uint8_t>;

namespace {

constexpr std::uint8_t SOUL_BARRIER = 4;
// An entry in the scene's memories survives at an age of 32 ticks and goes at 33. A second swing
// is refused 12 ticks after the last one and accepted at 13.
constexpr std::uint32_t MEMORY_TICKS = 32, SWING_GAP = 13;

// Everything one run works with.
struct Run {
    Fxs& fxs;
    const actors::Actors* ids;
    std::optional<Entity> hero;
    const Bodies& bodies;
    const Figures& figures;
    const Buffs& buffs;
    Waiting& waiting;
    MessageWriter<audio::Sfx>& sfx;
    Sounds& sounds;
    Roll& roll;
    QueueMemory& memory;
    // Echoes found in raw frames of this run, each waiting for its SkillUsed. The list starts
    // empty in every run, so an echo can only match an event read later in the same run.
    std::vector<SkillEcho> echoes;
    // Caster and skill of the casts already waiting, plus those spawned earlier in this run;
    // enqueue uses it to tell a first cast from a repeat.
    std::set<std::pair<Entity, std::uint16_t>> queued;
};

// The hero's id is answered from the in-view hero, so it resolves even when there is no actor
// table. Other ids give none without the table.
std::optional<Entity> resolve(const Run& r, std::uint16_t id) {
    if (id == HERO) return r.hero;
    return r.ids ? r.ids->try_get(id) : std::nullopt;
}
const Transform* body(const Run& r, std::optional<Entity> e) { return e ? r.bodies.try_get(*e) : nullptr; }
const actors::Actor* actor(const Run& r, std::optional<Entity> e) { return e ? r.figures.try_get(*e) : nullptr; }

// The ground facing of a body: its rotation applied to (0, -1, 0), flattened; (0, -1) when flat.
glm::vec3 facing(const Transform& t) {
    glm::vec3 f = t.rotation * glm::vec3(0, -1, 0);
    f.z = 0;
    return normalize_or(f, {0, -1, 0});
}
glm::vec3 flat_toward(glm::vec3 from, glm::vec3 to, glm::vec3 otherwise) {
    return normalize_or(glm::vec3(to.x - from.x, to.y - from.y, 0), otherwise);
}

Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = glm::vec3(scale);
    return t;
}

// Skill 150 is kept as 50, so the two share one queue key and one entry in the cast memory. Both
// enqueue and last_cast must go through this, or their numbers would disagree.
std::uint16_t stored(std::uint16_t skill) { return skill == 150 ? 50 : skill; }

// [SECTION] Hits

void blood(Run& r, std::uint16_t id, const Transform& at) {
    // Blood flies away from the remembered attacker. The direction stays (0, -1, 0) when no
    // attacker is known, when it has no body, or when both stand on the same ground point.
    glm::vec3 d{0, -1, 0};
    if (auto it = r.memory.attacker.find(id); it != r.memory.attacker.end())
        if (const Transform* from = body(r, resolve(r, it->second))) d = flat_toward(from->translation, at.translation, d);
    for (int i = 0; i < 10; ++i) {
        // All six draws are taken up front, 60 for the ten drops. Adding, dropping or reordering a
        // draw shifts every later random value taken from the shared roll.
        float u[6];
        for (float& v : u) v = r.roll.draw();
        Particle p;
        p.texture = "Effect/blood.OZT";
        p.sheet = std::pair{2u, 2u};
        p.sheet_start = 12;
        p.sheet_ticks = 3;
        p.life = 12;
        // Drops start within 32 units of the body on each ground axis and 90 to 154 above it, and
        // leave at a ground speed of 8 to 24.
        p.pos = at.translation + glm::vec3(64 * u[0] - 32, 64 * u[1] - 32, 64 * u[2] + 90);
        const float s = 16 * u[3] + 8;
        p.vel = {d.x * s, d.y * s, 6 * u[4] - 3};
        p.damping = 0.95f;
        p.size = 0.2f * u[5] + 0.4f;
        p.colour = {0.1f, 0.0f, 0.0f};
        p.blend = Blend::Cutout;
        (void)r.fxs.scene.push(p);
    }
}

// Shows the barrier only when the attacker is known and faces the one hit to within ten degrees.
// Actors with class_ 0 are left out, but a target without an actor entry passes.
void capsule(Run& r, std::uint16_t id, Entity hit, const Transform& at) {
    if (const actors::Actor* a = actor(r, hit); a && a->class_ == 0) return;
    auto it = r.memory.attacker.find(id);
    if (it == r.memory.attacker.end()) return;
    const Transform* from = body(r, resolve(r, it->second));
    if (!from) return;
    const glm::vec3 f = facing(*from);
    const glm::vec3 u = flat_toward(from->translation, at.translation, glm::vec3(0));
    if (glm::length(u) == 0) return;
    // Rounding can push the dot product slightly past 1, where acos gives NaN, hence the clamp. A
    // dot of 0.99 is about 8.1 degrees and passes; 0.98 is about 11.5 and does not.
    const float angle = std::acos(std::clamp(glm::dot(f, u), -1.0f, 1.0f)) * 57.29578f;
    if (!(angle < 10)) return;
    const auto model = r.fxs.still_with("Skill/Protect02.bmd", placed(at.translation, arc(-u), 1.0f));
    (void)spawn_fx(r.fxs, kinds::BarrierCapsule{}, 20, at.translation, {0, -1, 0}, hit, model);
    log::debug("effects: soul barrier capsule on {}", id);
}

void hit(Run& r, const net::Event::Hit& h) {
    // A hit without a target is one on the hero.
    const std::uint16_t id = h.target.value_or(HERO);
    const auto e = resolve(r, id);
    const Transform* at = body(r, e);
    if (!at) return;
    const actors::Actor* a = actor(r, e);
    // A hit of amount 0 draws no blood, nor does one on kind 11, but either can still show the
    // barrier below.
    if (h.amount != 0 && !(a && a->kind == 11)) blood(r, id, *at);
    if (r.buffs.has(id, SOUL_BARRIER)) capsule(r, id, *e, *at);
}

// [SECTION] Skill specials

void combo(Run& r, std::uint16_t id, const Transform& at) {
    const glm::vec3 point = at.translation + glm::vec3(0, 0, 50);
    const auto model = r.fxs.still_with("Skill/combo.bmd", placed(point, glm::quat(1, 0, 0, 0), 1.0f));
    (void)spawn_fx(r.fxs, kinds::ComboFlash{}, 20, point, {0, -1, 0}, std::nullopt, model);
    for (int i = 0; i < 60; ++i) {
        // The angle runs from -10 to 30 degrees and is negated in z, so most flares point
        // downwards: at 30 degrees z is -0.5. Each flare takes four draws, in this order.
        const float e = (40 * r.roll.draw() - 10) * 0.017453292f;
        const float a = 360 * r.roll.draw() * 0.017453292f;
        const float speed = 9 * r.roll.draw() + 10;
        const float scale = 0.4f * r.roll.draw() + 0.7f;
        const glm::vec3 dir{std::cos(e) * std::sin(a), -std::cos(e) * std::cos(a), -std::sin(e)};
        J j = make_joint(jk::Straight{}, "Effect/flare01.OZJ", point, dir, 20, 10, 0);
        j.head_glow = Glow::Plain;
        j.head_colour = {0.1f, 0.5f, 1.0f};
        j.head_scale = scale;
        j.speed = speed;
        (void)r.fxs.scene.add_joint(j);
    }
    log::debug("effects: combo at {}", id);
}

void vanish(Run& r, Entity e, float rate) {
    r.fxs.commands.entity(e).insert(Vanish{});
    r.fxs.commands.entity(e).insert(assets::Fade{1.0f, 0.0f, rate});
}

// Skills 59, 15 and 6: true when the event ends here.
bool special(Run& r, const net::Event::SkillUsed& s, Entity caster) {
    const Transform* at = body(r, caster);
    // Skills 59 and 6 need the caster's body; without it they return false and go on as ordinary
    // casts. Skill 15 ends the event in any case, drawing a pillar at whichever of the two has a
    // body.
    if (s.skill == 59) {
        if (!at) return false;
        combo(r, s.caster, *at);
        return true;
    }
    if (s.skill == 15) {
        const auto target = resolve(r, s.target);
        if (at) (void)spawn_fx(r.fxs, kinds::SparkPillar{}, 10, at->translation, {0, -1, 0});
        if (const Transform* t = body(r, target)) (void)spawn_fx(r.fxs, kinds::SparkPillar{}, 10, t->translation, {0, -1, 0});
        if (target) vanish(r, *target, 1.25f);
        return true;
    }
    if (s.skill == 6) {
        if (!at) return false;
        (void)spawn_fx(r.fxs, kinds::SparkPillar{}, 10, at->translation, {0, -1, 0});
        // The hero fades at three times the rate of other casters.
        vanish(r, caster, caster == r.hero ? 3.75f : 1.25f);
        return true;
    }
    return false;
}

// [SECTION] Raw frames

// C1 F3 40 and C2 1F: true when the frame is one of them (the event ends).
bool raw_effect(Run& r, Bytes f) {
    // The size checks cover the highest byte read, f[6] here and f[10] in the C2 branch. The
    // frame's code sits at byte 2 in a C1 frame and at byte 3 in a C2 frame.
    if (f.size() >= 7 && f[0] == 0xC1 && f[2] == 0xF3 && f[3] == 0x40) {
        if (f[4] == 0 || f[4] == 0x3B) {
            const glm::vec3 at = tile_point(r.fxs.map, f[5], f[6]);
            (void)spawn_fx(r.fxs, kinds::FireworkLauncher{}, 31, at, {0, -1, 0});
            log::debug("effects: fireworks at {}", f[5] | f[6] << 8);
        } else if (f[4] == 2) {
            r.sfx.write(audio::Sfx{"Sound/eMedal.wav"});
            log::debug("effects: medal fanfare");
        }
        return true;
    }
    if (f.size() >= 11 && f[0] == 0xC2 && f[3] == 0x1F) {
        // Nothing appears for a zero count byte or when the top bit of f[5] is clear (0x83 passes,
        // 0x03 does not), yet the frame still counts as handled.
        if (f[4] == 0 || !(f[5] & 0x80)) return true;
        const glm::vec3 at = tile_point(r.fxs.map, f[9], f[10]);
        const auto model = r.fxs.still_with("Skill/MagicCircle01.bmd", placed(at, glm::quat(1, 0, 0, 0), 0.7f));
        (void)spawn_fx(r.fxs, kinds::CastCircle{}, 30, at, {0, -1, 0}, std::nullopt, model);
        Particle p;
        p.texture = "Effect/lightning2.OZJ";
        p.pos = at + glm::vec3(0, 0, 80);
        p.life = 20;
        p.size = 1.0f;
        (void)r.fxs.scene.push(p);
        log::debug("effects: summon appears at {}", f[9] | f[10] << 8);
        return true;
    }
    return false;
}

// [SECTION] Memories, swings and traps

void upkeep(Scene& scene) {
    // The ages are unsigned differences, so they stay right when the tick counter wraps, and a
    // stamp later than now turns into a huge age and is dropped.
    const std::uint32_t now = scene.tick;
    std::erase_if(scene.acted, [&](const auto& kv) { return now - kv.second > MEMORY_TICKS; });
    std::erase_if(scene.casts, [&](const auto& kv) { return now - kv.second.tick > MEMORY_TICKS; });
}

// Every actor with a kind counts as a monster, so the extra kinds of the rule (traps, the
// siege's crown) are among them already.
bool swing_kind(const actors::Actor& a) { return a.kind && a.class_ == 0 && swings(*a.kind); }

void swing(Run& r, std::uint16_t id, std::optional<std::uint16_t> target_id) {
    const auto e = resolve(r, id);
    const actors::Actor* a = actor(r, e);
    if (!a || !swing_kind(*a)) return;
    const Transform* at = body(r, e);
    if (!at) return;
    Scene& scene = r.fxs.scene;
    // The stamp is renewed only when a swing goes ahead, so refused repeats do not stretch the
    // gap: after a swing at tick 100, events at 105 and 112 are refused and one at 113 swings.
    if (auto it = scene.acted.find(*e); it != scene.acted.end() && scene.tick - it->second < SWING_GAP) return;
    scene.acted[*e] = scene.tick;
    const std::uint16_t key = look_key(*a->kind, a->id);
    const auto victim = target_id ? resolve(r, *target_id) : std::nullopt;
    (void)spawn_fx(r.fxs, kinds::MonsterAttackLook{key, victim, 0}, 14, at->translation, facing(*at), *e);
    log::debug("effects: monster {} swings", key);
}

void trap(Run& r, const net::Event::Action& act) {
    const auto e = resolve(r, act.actor);
    const actors::Actor* a = actor(r, e);
    const Transform* at = body(r, e);
    if (!a || !a->kind || !at) return;
    const std::uint16_t k = *a->kind;
    // This list is what makes the last branch below mean kind 105 alone. A kind added here without
    // a branch of its own would fire the cannon ball.
    if (k != 100 && k != 101 && k != 102 && k != 105 && k != 106) return;
    const glm::vec3 f = facing(*at), p = at->translation;
    if (k == 100) {
        const auto model = r.fxs.still_with("Skill/Saw01.bmd", placed(p + glm::vec3(0, 0, 130), arc(f), 1.0f));
        const Entity fx = spawn_fx(r.fxs, kinds::FlyingSaw{}, 10, p + glm::vec3(0, 0, 130), f, std::nullopt, model);
        r.fxs.commands.entity(fx).insert(Fall{{60 * f.x, 60 * f.y, 0}, 0});
        r.sounds.write(audio::SfxAt{"Sound/aGrate.wav", p});
    } else if (k == 101) {
        r.sounds.write(audio::SfxAt{"Sound/aGrate.wav", p});
    } else if (k == 102 || k == 106) {
        (void)spawn_fx(r.fxs, kinds::FlameJet{}, 10, p + 60.0f * f + glm::vec3(0, 0, 130), f);
        r.sfx.write(audio::Sfx{"Sound/sFlame.wav"});
    } else {
        const glm::vec3 head = p + glm::vec3(0, 0, 85);
        const auto victim = act.target ? resolve(r, *act.target) : std::nullopt;
        const Entity fx = spawn_fx(r.fxs, kinds::CannonBall{}, 100, head, f, victim);
        J j = make_joint(jk::Driven{}, "Effect/JointEnergy01.OZJ", head, {f.x, f.y, 0}, 2, 30, 6);
        j.colour = {2.5f, 0.0f, 0.0f};
        // The scene may refuse the joint; the ball then flies without a trail.
        if (const auto id = r.fxs.scene.add_joint(j)) r.fxs.commands.entity(fx).insert(Trail{*id});
        // Written to the same memory that swing checks, so this shot also holds back a swing of
        // the same entity for the gap.
        r.fxs.scene.acted[*e] = r.fxs.scene.tick;
    }
    log::debug("effects: trap {} strikes", k);
}

void last_cast(Run& r, const net::Event::SkillUsed& s, Entity caster) {
    Scene& scene = r.fxs.scene;
    // Each caster keeps only its latest cast, whatever its kind. The list of Rirevo casts below
    // takes just skills 201 and 202 from the six kinds, with true standing for 201.
    scene.casts[caster] = LastCast{stored(s.skill), scene.tick};
    const actors::Actor* a = actor(r, caster);
    if (!a || !a->kind || (s.skill != 201 && s.skill != 202)) return;
    constexpr std::uint16_t RIREVO[] = {161, 181, 189, 197, 267, 275};
    if (std::ranges::find(RIREVO, *a->kind) != std::end(RIREVO)) scene.rirevo_casts.emplace_back(caster, s.skill == 201);
}

// [SECTION] Queueing

void enqueue(Run& r, std::uint16_t skill_in, std::uint16_t caster_id, std::optional<Entity> target,
             std::optional<std::array<std::uint32_t, 2>> tile) {
    const auto caster = resolve(r, caster_id);
    if (!caster) return;
    // Played ahead of the duplicate check, so a repeat that is folded away below is still heard.
    if (skill_in == 77) r.sfx.write(audio::Sfx{"Sound/infinityArrow.wav"});
    const std::uint16_t skill = stored(skill_in);
    Pending fresh;
    fresh.caster = *caster;
    fresh.target = target;
    fresh.tile = tile;
    fresh.skill = skill;
    // The first cast of a caster and skill simply waits as a new Pending; only a repeat goes on to
    // the loop below.
    if (r.queued.emplace(*caster, skill).second) {
        r.fxs.commands.spawn(std::move(fresh));
        return;
    }
    for (auto [e, p] : r.waiting) {
        // A waiting cast of age 3 or more is released at once and the repeat takes its place in
        // the queue. A younger one, say of age 2, absorbs the repeat, whose target and tile are
        // then lost.
        if (p->caster != *caster || p->skill != skill || p->age < 3) continue;
        p->release = true;
        r.fxs.commands.spawn(std::move(fresh));
        log::debug("effects: echo of {} is the next cast, the last one born now", skill);
        return;
    }
    log::debug("effects: echo of {} folded into the cast already waiting (tile {})", skill,
               tile ? fmt::format("{} {}", (*tile)[0], (*tile)[1]) : std::string("none"));
}

void skill_used(Run& r, const net::Event::SkillUsed& s) {
    if (auto it = std::ranges::find(r.echoes, SkillEcho{s.skill, s.caster, s.target}); it != r.echoes.end()) {
        *it = r.echoes.back();
        // The last echo has filled the gap, so the order changes, which does not matter because
        // echoes are found by their whole value. Each echo is used up by one event, refused or
        // not.
        r.echoes.pop_back();
        const actors::Actor* t = actor(r, resolve(r, s.target));
        if (t && t->kind) {
            const auto d = monsters::dizizi(*t->kind);
            if (d == 7 || d == 8) {
                log::debug("effects: {}'s {} refused by Rirevo {}'s magic immunity: not drawn again", s.caster, s.skill,
                           s.target);
                return;
            }
        }
    }
    // Recorded after the refusal above, which leaves no trace, and before the specials, so a later
    // hit finds its attacker even for skills that end there.
    r.memory.attacker[s.target] = s.caster;
    const auto caster = resolve(r, s.caster);
    // A special skips the swing, the cast memory and the queue.
    if (caster && special(r, s, *caster)) return;
    upkeep(r.fxs.scene);
    swing(r, s.caster, s.target);
    if (caster) last_cast(r, s, *caster);
    enqueue(r, s.skill, s.caster, resolve(r, s.target), std::nullopt);
}

void one(Run& r, const net::Event& event) {
    using E = net::Event;
    if (const auto* raw = std::get_if<E::Raw>(&event)) {
        // The echo is noted before raw_effect can end the event. One whose caster is its own
        // target is never noted, so its SkillUsed is always treated as a fresh cast.
        if (auto echo = skill_echo(raw->frame); echo && echo->caster != echo->target) r.echoes.push_back(*echo);
        if (raw_effect(r, raw->frame)) return;
        upkeep(r.fxs.scene);
    } else if (const auto* s = std::get_if<E::SkillUsed>(&event)) {
        skill_used(r, *s);
    } else if (const auto* act = std::get_if<E::Action>(&event)) {
        // Plain attacks feed the same attacker memory as skills, which blood and capsule look up
        // when the hit arrives.
        if (act->target) r.memory.attacker[*act->target] = act->actor;
        upkeep(r.fxs.scene);
        swing(r, act->actor, act->target);
        trap(r, *act);
    } else if (const auto* h = std::get_if<E::Hit>(&event)) {
        hit(r, *h);
        upkeep(r.fxs.scene);
    } else if (const auto* d = std::get_if<E::Death>(&event)) {
        upkeep(r.fxs.scene);
        const std::uint16_t map = r.fxs.map.number;
        // A death without a victim is the hero's own, and it gets its blasts on event maps only.
        if (!d->victim && worlds::is_event_map(map))
            if (const Transform* at = body(r, r.hero))
                (void)spawn_fx(r.fxs, kinds::DeathBlasts{}, 26, at->translation, {0, -1, 0}, r.hero);
    } else if (const auto* a = std::get_if<E::AreaSkill>(&event)) {
        upkeep(r.fxs.scene);
        // An area skill has no target entity, so the tile travels with the cast instead. It
        // neither triggers a swing nor enters the cast memory.
        enqueue(r, a->skill, a->caster, std::nullopt, std::array<std::uint32_t, 2>{a->x, a->y});
    }
}

}  // namespace

// The binary search relies on SWINGERS being in ascending order; an entry out of place could be
// missed.
bool swings(std::uint16_t kind) { return std::ranges::binary_search(SWINGERS, kind); }

std::uint16_t look_key(std::uint16_t kind, std::uint16_t id) {
    if (kind == 721) return 19;
    if (kind == 722) return 23;
    if (kind == 723) return 20;
    if (kind >= 163 && kind <= 173 && kind % 2 == 1) {
        // Picks one of two looks from the id alone, so an actor keeps its look. The factor is
        // 40503 as an unsigned value: id 1 gives 40503, whose top bit is set, so kind 163 becomes
        // 1163; id 2 wraps to 15470 and stays 163. The 32-bit unsigned product avoids signed
        // overflow for large ids.
        const auto product = std::uint16_t(std::uint32_t(id) * std::uint32_t(std::uint16_t(-25033)));
        if (product & 0x8000) return std::uint16_t(kind + 1000);
    }
    return kind;
}

glm::vec3 tile_point(const world::Map& map, std::uint32_t x, std::uint32_t y) {
    // Tiles are 100 units wide and the half aims at the centre: tile (3, 2) gives (350, 250), with
    // the height taken from the terrain there.
    const float px = (float(x) + 0.5f) * 100, py = (float(y) + 0.5f) * 100;
    return {px, py, map.terrain.height_at(px, py)};
}

void queue(Fxs fxs, MessageReader<online::NetEvent> events, InView in_view, Res<Buffs> buffs, Waiting waiting,
           MessageWriter<audio::Sfx> sfx, MessageWriter<audio::SfxAt> sounds, ResMut<Roll> roll,
           Local<QueueMemory> memory) {
    if (events.empty()) return;
    std::optional<Entity> hero;
    for (Entity e : in_view.heroes) {
        hero = e;
        break;
    }
    const actors::Actors* ids = in_view.ids ? &in_view.ids->get() : nullptr;
    // The echoes and the queued set live for this run only, while the attacker memory is a Local
    // and carries over to later runs.
    Run r{fxs, ids, hero, in_view.bodies, in_view.figures, *buffs, waiting, sfx, sounds, *roll, *memory, {}, {}};
    // Casts left waiting by earlier runs must be entered before the first event is handled, or
    // their repeats would be queued as new casts.
    for (auto [e, p] : waiting) r.queued.emplace(p->caster, p->skill);
    for (const online::NetEvent& ev : events.read()) one(r, ev.event);
}

}  // namespace effects
