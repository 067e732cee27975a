// Arrows and bolts: the weapon's arrow and its flight numbers, spawning, volleys, the release
// at the shooter's frame, the flight and its endings, and the hero's ammunition. Index:
//   [SECTION] Tables
//   [SECTION] Spawning
//   [SECTION] Ammunition
//   [SECTION] Flight
//   [SECTION] Systems
#include "combat/arrows.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "net/net.hpp"
#include "tooltip/texts.hpp"
#include "vocab/chat/log.hpp"
#include "vorn/files.hpp"

namespace combat {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

// [SECTION] Tables

namespace {

constexpr std::uint8_t RANGED = 4;  // the item group of bows, crossbows and their ammunition
constexpr float RELEASE_FRAME = 5.0f;
constexpr float RELEASE_WAIT = 0.56f;  // seconds before a nock goes whatever the shooter plays
constexpr float MEET = 100.0f;         // units from the arrow's point that count as meeting a body
constexpr float EARLY = 0.1f;          // a hit this much before the shot still counts for it
constexpr float ANSWER_WAIT = 1.0f;    // our arrow waits at most this long after its shot
constexpr float QUIET = 0.15f;         // ... and only while the server's last hit is this fresh
// Scales the vertical speed when an arrow touches the ground. The minus sign turns a fall into a
// climb, and its negated value also slows the flight along the ground.
constexpr float BOUNCE = -0.4f;
// Flight speeds and ranges count in ticks, so a frame of 0.04 s advances an arrow by exactly one
// tick.
constexpr float TICKS_A_SECOND = 25.0f;

bool holds(const std::optional<net::Worn>& w, std::uint16_t index) { return w && w->group == RANGED && w->index == index; }

const ArrowLook* row_for(const std::optional<net::Worn>& w, bool crossbow) {
    if (!w || w->group != RANGED) return nullptr;
    for (const ArrowLook& r : ARROW_LOOKS)
        if (r.crossbow == crossbow && r.index == w->index) return &r;
    return nullptr;
}

}  // namespace

// Tries the crossbow rows for both hands before the bow rows, so when each hand matches a row the
// crossbow's wins. With no match the plain arrow is returned, so callers always get a usable look.
const ArrowLook& arrow_look(const net::WornSet& look) {
    const auto& r = look[player::RIGHT];
    const auto& l = look[player::LEFT];
    for (const auto* found : {row_for(r, true), row_for(l, true), row_for(r, false), row_for(l, false)})
        if (found) return *found;
    return PLAIN_ARROW;
}

// An unknown model gets the last row of the table, so that row doubles as the default and a new
// row must go before it.
const FlightRow& flight_of(std::string_view model) {
    for (const FlightRow& f : FLIGHTS)
        if (f.model == model) return f;
    return FLIGHTS.back();
}

// A zero, NaN or infinite length can't be normalized and gives south (0, -1) instead, which keeps
// NaN out of an arrow's position and rotation.
glm::vec2 unit_or_south(glm::vec2 d) {
    const float len = glm::length(d);
    return len > 0.0f && std::isfinite(len) ? d / len : glm::vec2(0.0f, -1.0f);
}

// The offsets turn with the unit direction d. Facing south (0, -1), an ahead of 10 and a side of 5
// move the start to (x - 5, y - 10), and up is added to z whatever the direction.
glm::vec3 start_point(const FlightRow& f, glm::vec3 at, glm::vec2 d) {
    return {at.x + f.ahead * d.x + f.side * d.y, at.y + f.ahead * d.y - f.side * d.x, at.z + f.up};
}

// Models point along -y at rest, so south gives an angle of 0 and east (1, 0) gives 90 degrees
// about z.
glm::quat arrow_turn(glm::vec2 d) { return glm::angleAxis(std::atan2(d.x, -d.y), glm::vec3(0.0f, 0.0f, 1.0f)); }

// [SECTION] Spawning

Entity fly(Commands& commands, const world::Map& map, const net::WornSet& look, glm::vec3 at, Entity shooter,
           std::optional<Entity> target, ArrowKind kind, glm::vec2 dir, float shot_at) {
    const ArrowLook& a = arrow_look(look);
    const glm::vec2 d = unit_or_south(dir);
    const auto& pet = look[player::PET];
    // Raises only this call's copy of the position, and must run before start_point, which adds
    // the flight row's own offsets on top.
    if (pet && pet->group == 13 && pet->index == 37) at.z += 30.0f;
    const FlightRow& f = flight_of(a.model);
    const glm::vec3 start = start_point(f, at, d);
    Arrow arrow;
    arrow.kind = kind;
    arrow.falls = f.falls;
    arrow.model = std::string(a.model);
    arrow.shooter = shooter;
    arrow.target = target;
    arrow.dir = d;
    arrow.speed = f.speed;
    arrow.range = f.range;
    arrow.shot_at = shot_at;
    arrow.look_option = a.option;
    arrow.look_flag = a.flag;
    Transform t = Transform::from_translation(start);
    t.rotation = arrow_turn(d);
    const float ground = map.terrain.height_at(start.x, start.y);
    const glm::vec3 light = map.light_at(start.x, start.y);
    log::debug("effects: arrow {} spawns at {:.0f}, {:.0f}, {:.0f} (ground {:.0f}, light {:.2f},{:.2f},{:.2f})", a.model,
              start.x, start.y, start.z, ground, light.x, light.y, light.z);
    // Its model, ribbons and sprites are the arrow looks' (effects).
    return commands.spawn(std::move(arrow), t, engine::render::Visibility::Inherited, ChildOf{map.root}).id();
}

// Degrees from the aim, counterclockwise when positive. The three listed weapons loose four arrows
// with none in the middle; the rest loose three, one of them straight ahead.
std::vector<float> volley_angles(const net::WornSet& look) {
    const auto& r = look[player::RIGHT];
    if (holds(r, 18) || holds(r, 19) || holds(look[player::LEFT], 22)) return {5, 15, -5, -15};
    return {-15, 0, 15};
}

// Spawns nocks, not arrows: release() looses each one at the shooter's frame like a single shot.
// Their aim is a fixed direction, so kind_of() gives them no target. Returns the last nock
// spawned.
Entity volley(Commands& commands, const net::WornSet& look, Entity shooter, glm::vec3 start, glm::vec3 aim) {
    const glm::vec2 diff(aim.x - start.x, aim.y - start.y);
    const float len = glm::length(diff);
    // With no usable distance between start and aim the volley goes toward +y, unlike
    // unit_or_south, which falls back to -y.
    const glm::vec2 d = len > 0.0f && std::isfinite(len) ? diff / len : glm::vec2(0.0f, 1.0f);
    Entity last = shooter;
    for (float deg : volley_angles(look)) {
        const float r = deg * std::numbers::pi_v<float> / 180.0f;
        // Rotates the aim about z. For an aim of (0, 1) and 15 degrees this gives about (-0.26,
        // 0.97).
        const glm::vec3 way(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r), 0.0f);
        last = commands.spawn(Nock{std::nullopt, way, shooter, look, TRIPLE_SHOT}).id();
    }
    return last;
}

// [SECTION] Ammunition

namespace {

// Numbers 7 and 15 are missing from both lists because they are the ammunition, which shares the
// weapons' group. If 7 counted as a bow, the bolts in a crossbow user's left hand would be taken
// for the weapon.
bool bow_index(std::uint16_t i) { return i <= 6 || i == 17 || (i >= 20 && i <= 24); }
bool crossbow_index(std::uint16_t i) { return (i >= 8 && i <= 14) || i == 16 || i == 18 || i == 19; }

const items::Item* at_slot(const inventory::Inventory& inv, std::uint8_t slot) {
    auto it = inv.items.find(slot);
    return it == inv.items.end() ? nullptr : &it->second;
}

constexpr std::uint8_t RIGHT_HAND = 0, LEFT_HAND = 1;

}  // namespace

// Ammunition goes in the hand opposite the weapon: a bow in the left hand needs number 15 in the
// right, a crossbow in the right hand needs number 7 in the left. None means the hands hold no
// weapon that uses any.
std::optional<Ammo> ammo(const inventory::Inventory& inv) {
    if (const items::Item* l = at_slot(inv, LEFT_HAND); l && l->group == RANGED && bow_index(l->number))
        return Ammo{RIGHT_HAND, RANGED, 15};
    if (const items::Item* r = at_slot(inv, RIGHT_HAND); r && r->group == RANGED && crossbow_index(r->number))
        return Ammo{LEFT_HAND, RANGED, 7};
    return std::nullopt;
}

// True lets the shot go. A call that requests a reload still returns false, so the shot has to be
// tried again once the ammunition is in the hand.
bool check_arrow(inventory::Inventory& inv, net::Net* line, chat::ChatLog* chat, Quiver& quiver, float now) {
    const auto need = ammo(inv);
    // An empty inventory passes as well, so the check never blocks a shot when there are no items
    // to judge by.
    if (inv.items.empty() || !need) return true;
    const items::Item* held = at_slot(inv, need->slot);
    if (held && held->group == need->group && held->number == need->index && held->durability > 0) return true;
    // While a reload request is less than a second old, the answer is a silent no, without a
    // second request or a chat line.
    if (now - quiver.last_reload < 1.0f) return false;
    const inventory::Kind kinds[] = {{need->group, need->index}};
    const inventory::Found found = inv.pick(kinds, std::nullopt);
    // Reloads only into an empty hand slot. If anything is still held there, even a used-up stack,
    // or there is no connection, the call falls through to the refusal.
    if (found.found && !held && line) {
        line->move_item(0, found.slot, 0, need->slot);
        inv.pending.push_back(found.slot);
        quiver.last_reload = now;
        log::info("skills: no arrows, reloading bag slot {} into {}", found.slot, need->slot);
        if (chat) chat->push(tooltip::gt(250), engine::render::Color::linear8(100, 150, 255));
    } else if (now - quiver.last_refusal > 5.0f) {
        quiver.last_refusal = now;
        log::info("skills: no arrows, refused");
        if (chat) chat->push(tooltip::gt(251), engine::render::Color::linear8(255, 30, 0));
    }
    return false;
}

// [SECTION] Flight

glm::vec3 moved(Arrow& a, glm::vec3 from, float t, const world::Map* map) {
    glm::vec3 p = from;
    p.x += a.dir.x * a.speed * t;
    p.y += a.dir.y * a.speed * t;
    p.z += a.climb * a.speed * t;
    if (!a.falls) return p;
    p.z += t * a.rise;
    a.rise -= t;
    const float ground = map ? map->terrain.height_at(p.x, p.y) : 0.0f;
    if (p.z < ground) {
        p.z = ground;
        // A landing at a rise of -11 leaves it climbing at 4.4, and a speed of 70 drops to 28, so
        // each bounce is lower and shorter.
        a.rise *= BOUNCE;
        a.speed *= -BOUNCE;
    }
    return p;
}

namespace {

// Measures on the ground plane only; a difference in height never prevents a meeting.
bool near(const Body& b, glm::vec3 p) { return glm::length(b.at - glm::vec2(p.x, p.y)) <= MEET; }

// A shot at a target: its target first, else the first living body that is not its shooter.
Step meet_at_target(const Arrow& a, glm::vec3 p, std::span<const Body> bodies) {
    // Two passes, so the target wins even when another body in reach comes earlier in the list.
    for (const Body& b : bodies)
        if (!b.dead && near(b, p) && a.target == b.entity) return {b.entity, true, false};
    for (const Body& b : bodies)
        if (!b.dead && near(b, p) && b.entity != a.shooter) return {b.entity, true, false};
    return {};
}

// A shot with a target ignores everyone else; a volley arrow can meet any living monster or player
// look except its shooter. Bodies already passed stay excluded, or the arrow would stop at them
// again.
bool ours_meets(const Arrow& a, const OurShot& ours, const Body& b, glm::vec3 p) {
    if (b.dead || !near(b, p) || !(b.monster || b.player_look) || b.entity == a.shooter) return false;
    if (std::ranges::find(a.passed, b.entity) != a.passed.end()) return false;
    return !ours.target || *ours.target == b.entity;
}

// Our shot ends only where the server reported a hit; until then it may wait at the body.
Step meet_ours(Arrow& a, const OurShot& ours, glm::vec3 p, std::span<const Body> bodies, Landed& landed, float now) {
    std::vector<const Body*> met;
    for (const Body& b : bodies)
        if (ours_meets(a, ours, b, p)) met.push_back(&b);
    if (met.empty()) return {};
    const float from = a.shot_at - EARLY;
    std::optional<float> first;
    // Finds the earliest hit reported for this shot's time, on whatever body: it shows that the
    // server has begun to answer.
    for (float t : landed.times)
        if (t >= from && (!first || t < *first)) first = t;
    for (const Body* b : met) {
        auto hit = std::ranges::find_if(landed.hits, [&](const auto& h) { return h.first == b->id && h.second >= from; });
        if (hit == landed.hits.end()) continue;
        // Each reported hit ends one arrow, so two arrows of a volley need two reports to end on
        // the same body. The entry in times stays, so the other arrows still see that the server
        // has answered.
        landed.hits.erase(hit);
        return {b->entity, true, false};
    }
    // For a shot at 10.0 s, hits count from 9.9 s and the wait lasts until 11.0 s at the latest.
    // If the first hit comes at 10.3 s, on another body, it ends at 10.45 s.
    if (now - a.shot_at < ANSWER_WAIT && (!first || now - *first < QUIET)) {
        // The wait is evaluated again on each pass; comparing first keeps the log to one line per
        // body.
        if (a.waiting != met.front()->entity) {
            a.waiting = met.front()->entity;
            log::info("effects: arrow {} waits at {} for the server's answer, {:.2f} s after its shot", a.model,
                      met.front()->entity.bits(), now - a.shot_at);
        }
        return {std::nullopt, false, true};
    }
    if (auto was = std::exchange(a.waiting, std::nullopt)) {
        log::info("effects: arrow {} flies on past {}: the server didn't hit it", a.model, was->bits());
        a.passed.push_back(*was);
    }
    return {};
}

const Body* body_of(std::span<const Body> bodies, Entity e) {
    for (const Body& b : bodies)
        if (b.entity == e) return &b;
    return nullptr;
}

}  // namespace

// Takes the arrow by reference because our shots record whom they wait at or have passed. A
// Through arrow meets nobody and ends only at its range.
Step meet(Arrow& a, glm::vec3 p, std::span<const Body> bodies, Landed& landed, float now) {
    if (std::holds_alternative<AtTarget>(a.kind)) return meet_at_target(a, p, bodies);
    if (const auto* ours = std::get_if<OurShot>(&a.kind)) return meet_ours(a, *ours, p, bodies, landed, now);
    return {};
}

// Used only for the log line. The checks run in order and the first that fits decides the text, so
// the target test must precede the general ones.
std::string end_reason(const Arrow& a, std::optional<Entity> on, std::span<const Body> bodies) {
    if (!on) return "at its range";
    const Body* b = body_of(bodies, *on);
    if (!b || !b->in_view) return "on an NPC in its way";
    const bool ours = std::holds_alternative<OurShot>(a.kind);
    if (a.target == *on) return fmt::format("on its target {}{}", b->id, ours ? " (the server's hit)" : "");
    if (ours) return fmt::format("on {}, the server's hit", b->id);
    if (!b->monster && !b->player_look) return "on an NPC in its way";
    if (b->player_look) return fmt::format("on a player in its way ({})", b->id);
    return fmt::format("on another monster in its way ({})", b->id);
}

namespace {

std::string_view label(const Arrow& a) {
    if (const auto* ours = std::get_if<OurShot>(&a.kind)) return ours->target ? "our shot" : "our Triple Shot";
    return std::holds_alternative<AtTarget>(a.kind) ? "shot" : "through everyone";
}

// [SECTION] Systems

// The nock's flight direction: its own, or toward its target (the shooter's facing when the
// target has no place or stands on the shooter).
glm::vec2 nock_direction(const Nock& n, const Transform& shooter, const ReleaseIn& in) {
    if (const auto* fixed = std::get_if<glm::vec3>(&n.aim)) return unit_or_south({fixed->x, fixed->y});
    const glm::vec3 facing = shooter.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
    glm::vec2 d = unit_or_south({facing.x, facing.y});
    // The target's place is read at release, so the arrow goes where the target stands then, not
    // where it stood when the shot was nocked.
    if (auto target = in.shooters.try_get(std::get<Entity>(n.aim))) {
        const auto& [t, anim] = *target;
        (void)anim;
        const glm::vec2 to(t.translation.x - shooter.translation.x, t.translation.y - shooter.translation.y);
        if (glm::length(to) > 1.0f && std::isfinite(glm::length(to))) d = glm::normalize(to);
    }
    return d;
}

// The hero's shots are OurShot whatever their aim, since they alone wait for the server's hits.
// For other shooters the aim decides: an entity gives AtTarget, a fixed direction gives Through.
ArrowKind kind_of(const Nock& n, const ReleaseIn& in) {
    const std::optional<Entity> target =
        std::holds_alternative<Entity>(n.aim) ? std::optional(std::get<Entity>(n.aim)) : std::nullopt;
    if (in.hero.contains(n.shooter)) return OurShot{target};
    if (target) return AtTarget{};
    return Through{};
}

// Whether the nock goes now; the log line's suffix when it does. None: wait, or cut off.
enum class Verdict { Wait, Loose, Late, Cut };
// Needs started to be set. The release frame counts only in the action the wait began with. After
// 0.56 s, a shooter who went from a bow action to a non-bow one has the shot cut; otherwise it
// goes late.
Verdict verdict(const Nock& n, const assets::Animated& anim, float now) {
    const bool timed_out = now - n.started->first >= RELEASE_WAIT;
    if (anim.action == n.started->second && anim.frame >= RELEASE_FRAME) return Verdict::Loose;
    if (!timed_out) return Verdict::Wait;
    const auto bow = [](std::uint64_t a) { return std::ranges::find(BOW_ACTIONS, a) != BOW_ACTIONS.end(); };
    return bow(n.started->second) && !bow(anim.action) ? Verdict::Cut : Verdict::Late;
}

}  // namespace

void release(Commands commands, ReleaseIn in, Query<Entity, Mut<Nock>> nocks, MessageWriter<audio::SfxAt> sfx) {
    const float now = engine::time::now_of(in.time);
    for (auto [e, nock] : nocks) {
        auto shooter = in.shooters.try_get(nock.read().shooter);
        // A nock whose shooter is gone or has no animation, or that has no map to fly over, is
        // dropped because it could never be loosed.
        if (!shooter || !std::get<1>(*shooter) || !in.map) {
            commands.entity(e).despawn();
            continue;
        }
        const auto& [t, anim] = *shooter;
        // The wait starts on the first pass that sees the nock, not when it was spawned, and the
        // shooter's action at that moment is the one verdict() compares with.
        if (!nock.read().started) nock->started = std::pair{now, std::uint64_t(anim->action)};
        const Nock& n = nock.read();
        const Verdict v = verdict(n, *anim, now);
        if (v == Verdict::Wait) continue;
        // n is still read below, which relies on the despawn being queued rather than carried out
        // at once.
        commands.entity(e).despawn();
        if (v == Verdict::Cut) {
            log::info("combat: arrow cut off, the shooter plays {}", anim->action);
            continue;
        }
        log::debug("combat: arrow loosed at frame {:.1f} of action {}{}", anim->frame, anim->action,
                  v == Verdict::Late ? " (AttackTime 15)" : "");
        const std::optional<Entity> target =
            std::holds_alternative<Entity>(n.aim) ? std::optional(std::get<Entity>(n.aim)) : std::nullopt;
        // The shot time handed on is the start of the wait, not the release, so hits the server
        // reports during the draw still count. The draw also uses up part of the arrow's one
        // second of waiting.
        fly(commands, **in.map, n.look, t.translation, n.shooter, target, kind_of(n, in), nock_direction(n, t, in),
            n.started->first);
        if (n.skill == ICE_ARROW) sfx.write({"Sound/eIceArrow.wav", t.translation});
    }
}

namespace {

// The hero comes last, so where the first body in reach is taken, another actor is chosen before
// him.
std::vector<Body> bodies_of(const BodyActors& actors, const BodyHero& hero) {
    std::vector<Body> out;
    for (auto [e, a, t] : actors)
        out.push_back({{t.translation.x, t.translation.y}, e, a.id, a.fighter, a.look.has_value(), a.dead, true});
    for (auto [e, p, t] : hero)
        out.push_back({{t.translation.x, t.translation.y}, e, actors::HERO_ID, false, true, p.dead, false});
    return out;
}

void end_arrow(Commands& commands, Entity e, const Arrow& a, std::optional<Entity> on, glm::vec3 point,
               std::span<const Body> bodies, MessageWriter<effects::Bomb>& bombs) {
    log::debug("effects: arrow {} ({}) ends {} after {} ticks", a.model, label(a), end_reason(a, on, bodies),
              std::min(a.age, a.range));
    // The first model bursts however it ends, the second only on a body, and the third only when
    // it ends without one.
    const bool bomb = a.model == "Skill/ArrowBomb01.bmd" || (a.model == "Skill/ArrowHoly" && on) ||
                      (a.model == "Skill/Carow.bmd" && !on);
    if (bomb) bombs.write({point});
    commands.entity(e).despawn();
}

}  // namespace

void arrows(Commands commands, std::optional<Res<engine::time::Time<>>> time, std::optional<Res<world::Map>> map,
            Flying flying, BodyActors actors, BodyHero hero, ResMut<Landed> landed, MessageWriter<effects::Bomb> bombs) {
    if (flying.empty()) return;
    const float now = engine::time::now_of(time);
    const float ticks = time ? (*time)->delta_secs() * TICKS_A_SECOND : 0.0f;
    const world::Map* m = map ? &**map : nullptr;
    const std::vector<Body> bodies = bodies_of(actors, hero);
    for (auto [e, arrow, t, lead] : flying) {
        // Works on a copy so that a waiting arrow can drop the whole step, including the rise and
        // speed that moved() changed.
        Arrow a = arrow.read();
        const glm::vec3 p = moved(a, t.read().translation, ticks, m);
        const bool holy = a.model == "Skill/ArrowHoly";
        Step s;
        // This model meets bodies at its lead point, not at its own position. Until it has a Lead
        // it meets nobody, though it still moves and ages.
        if (!holy || lead) s = meet(a, holy ? lead->point : p, bodies, *landed, now);
        if (s.waits) {
            Arrow& kept = *arrow;
            kept.waiting = a.waiting;  // waits where it stood: no move, no ageing
            continue;
        }
        a.age += ticks;
        t->translation = p;
        // Written as a negated less-than so that a NaN age or range also ends the arrow instead of
        // leaving it in flight forever.
        const bool ends = s.ends || !(a.age < a.range);
        *arrow = a;
        if (ends) end_arrow(commands, e, a, s.ended_on, holy && lead ? lead->point : p, bodies, bombs);
    }
}

}  // namespace combat
