// skills::cast: the hero's aim turned into a skill request, step by step: the skill and aim,
// the Nova charge, the refusals, the target and its redirections, Teleport's landing, the
// range and the walk into it, the wait for the hero, then the request, its bookkeeping, the
// hero's action and the cast sound. Index:
//   [SECTION] Pieces
//   [SECTION] Refusal
//   [SECTION] Sending
//   [SECTION] The system
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "combat/arrows.hpp"
#include "combat/combat.hpp"
#include "combat/rules.hpp"
#include "engine/log/log.hpp"
#include "items/names.hpp"
#include "net/ids.hpp"
#include "net/net.hpp"
#include "skills/cast.hpp"
#include "skills/systems.hpp"
#include "vocab/player/stance.hpp"
#include "wings_zones/wings_zones.hpp"
#include "worlds/worlds.hpp"

namespace skills {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

// [SECTION] Pieces

namespace {

constexpr std::uint16_t HERO = net::HERO_ID;
constexpr std::uint16_t NOVA = 40, NOVA_START = 58, INFINITY_ARROW = 77, TELEPORT = 6, TRIPLE_SHOT = 24,
                        ICE_ARROW = 51, PIERCING = 52, RAPID = 62;
constexpr float CAST_BLEND = 3.2f;

bool in(std::uint16_t s, std::initializer_list<std::uint16_t> set) { return std::ranges::find(set, s) != set.end(); }

// The support skills that go through on safe tiles of event maps; the same set draws no token.
constexpr std::initializer_list<std::uint16_t> SAFE_ZONE_SET = {16, 18, 26, 27, 28, 48, 64, 77};
bool safe_zone_set(std::uint16_t s) { return in(s, SAFE_ZONE_SET); }
bool untokened(std::uint16_t s) { return in(s, SAFE_ZONE_SET); }
// out_of_range stretches the reach of these by a fifth.
bool far_reach(std::uint16_t s) {
    return (s >= 19 && s <= 23) || in(s, {41, 42, 43, 47, 49, 55, 56, 57, 60, 61, 66, 74, 78});
}
bool bow_skill(std::uint16_t s) { return in(s, {TRIPLE_SHOT, ICE_ARROW, PIERCING}); }
// After one of these is sent at another object, go makes the hero's steps wait for the move it
// causes.
bool step_moving(std::uint16_t s) { return (s >= 19 && s <= 23) || s == 44; }
// Skills for which go skips sound(); the three bow skills among them play the weapon's swing sound
// instead.
bool silent(std::uint16_t s) { return in(s, {24, 40, 51, 52, 55, 77}); }

std::string tile_text(player::Tile t) { return fmt::format("[{}, {}]", t.x, t.y); }

std::uint8_t attr_at(const world::Map& map, std::int64_t x, std::int64_t y) {
    // Row by row, 256 tiles wide: tile (3, 2) is entry 515. Both callers test on_map first, since
    // a negative coordinate would wrap to a huge index.
    const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
    // A map whose attributes are missing or too short reads as 0, open ground.
    return i < map.terrain.attr.size() ? map.terrain.attr[i] : 0;
}
bool on_map(std::int64_t x, std::int64_t y) { return x >= 0 && y >= 0 && x < 256 && y < 256; }

// Whether the hero's tile stops the skill (the safe-zone rule of the event maps).
bool safe_for(const world::Map& map, player::Tile hero, std::uint16_t skill) {
    // True means the cast is refused. Off safe tiles nothing is stopped; on them a skill outside
    // the set is stopped everywhere. A skill in the set passes on Zuzid maps, tested first, and on
    // event maps, but is stopped on the safe tiles of other maps.
    if (!combat::safe_tile(map, hero)) return false;
    if (!safe_zone_set(skill)) return true;
    const std::uint16_t m = map.number;
    if (worlds::is_zuzid_map(m)) return false;
    return !worlds::is_event_map(m);
}

bool rides_raraz(const player::Player& p) {
    const auto& pet = p.look[player::PET];
    // On a safe tile the mount does not count as ridden, as with mount_off in the action lookup.
    return !p.safe && pet && pet->group == 13 && pet->index == 4;
}

// One frame's cast attempt.
struct Attempt {
    // Mostly references to the system's own parameters, so an Attempt must not outlive the call of
    // cast that builds it.
    Commands& commands;
    CastIn& in;
    CastOut& out;
    const world::Map& map;
    const SkillBook& book;
    Entity hero;
    player::Player& p;
    const Transform& at;
    assets::Animated& anim;
    const ActorQuery& actors;
    MessageWriter<audio::SfxAt>& sfx;
    float now = 0;

    Skills& sk() { return *out.skills; }
    const hud::Stats& stats() const {
        // Static because a reference is returned: without the stats resource the callers read a
        // default-built one that stays alive.
        static const hud::Stats none{};
        return in.stats ? **in.stats : none;
    }
    // Null when there is no server or no line. The senders below test for that and skip just the
    // packet, so cooldown, action and sound still run offline.
    net::Net* line() const { return in.server && (*in.server)->line ? &(*in.server)->get() : nullptr; }
    float answer_wait() const { return in.rtt ? player::answer_wait(**in.rtt) : player::answer_wait(player::Rtt{}); }
    void drop_walk() {
        // Path and goal go together: walk_into_range takes a matching goal with a path left as a
        // walk already under way.
        p.path.clear();
        p.goal.reset();
    }
    // The attempt ends: no aim, no walk.
    void clear() {
        sk().aim.reset();
        drop_walk();
    }
    struct Found {
        Entity entity;
        const actors::Actor* actor;
        const Transform* at;
    };
    // The living actor of an object id.
    std::optional<Found> actor(std::uint16_t id) const {
        // Four things end in none: no id table, an unknown id, an entity the query does not match,
        // and a dead actor. The pointers in Found refer to the components themselves, so use them
        // within this frame.
        if (!in.ids) return std::nullopt;
        const auto e = (*in.ids)->try_get(id);
        if (!e) return std::nullopt;
        const auto got = actors.try_get(*e);
        if (!got) return std::nullopt;
        const auto& [entity, a, tr] = *got;
        if (a.dead) return std::nullopt;
        return Found{entity, &a, &tr};
    }
    void start(std::uint64_t action, float speed, bool loop) {
        // The old pose must be saved before action and frame are overwritten, or the blend would
        // start from the new action.
        anim.previous = assets::ActionFrame{anim.action, anim.frame};
        anim.action = std::size_t(action);
        anim.frame = 0;
        anim.speed = speed;
        anim.looping = loop;
    }
    // A cast's one-shot action: blended in from the old pose, the blade's trail only for Piercing.
    void start_cast(std::uint16_t skill, std::uint64_t action, float speed) {
        // Not looping is what lets hero_busy see the cast as an action under way and hold the next
        // one until it finishes.
        start(action, speed, false);
        anim.blend_time = CAST_BLEND;
        anim.trail = skill == PIERCING;
    }
};

// Where a cast goes.
struct Target {
    player::Tile tile;
    std::optional<glm::vec2> point;
    // 0 stands for no object (a ground aim) and HERO for ourselves; any other value is an object.
    // The range test, the step wait and Ice Arrow all rely on this split.
    std::uint16_t id = 0;
    Aim aim;
    const actors::Actor* actor = nullptr;
    std::optional<Entity> entity;
};

// Teleport's landing test.
bool lands(Attempt& a, player::Tile t) {
    // The bounds test comes first, as attr_at needs valid coordinates. Any attribute at all closes
    // a tile, and so does the hero's own tile, which teleport_lands uses as its answer for no
    // landing found.
    if (!on_map(t.x, t.y) || attr_at(a.map, t.x, t.y) != 0 || t == a.p.tile) return false;
    const bool crown_open = a.in.siege && (*a.in.siege)->crown_open;
    for (auto [e, actor, tr] : a.actors) {
        (void)e, (void)tr;
        if (actor.dead || actor.tile != t) continue;
        const std::uint16_t k = actor.kind.value_or(0xFFFF);
        // Living actors on the tile block it, except kinds 100 to 110 and 204, and 216 while the
        // crown is not open. An actor without a kind blocks.
        const bool passable = actor.kind && ((k >= 100 && k <= 110) || k == 204 || (k == 216 && !crown_open));
        if (!passable) return false;
    }
    // The zone rule is asked just for a hero who cannot fly.
    const bool flies = wings_zones::flies(a.p.look);
    return flies || wings_zones::allowed(a.map.number, t.x, t.y, false);
}

// [SECTION] Refusal

void refuse(Attempt& a, std::uint16_t skill, const SkillData& rec, bool cooling, bool safe, bool short_) {
    // Needs sk.aim to be set: it is read below for the waiting cast, which is why clear comes at
    // the end.
    Skills& sk = a.sk();
    const hud::Stats& st = a.stats();
    log::info("skills: refused {}: dead {} safe {} mana {}/{} ag {}/{} cooling {} short {}", skill, a.p.dead, safe, st.mana,
              rec.mana, st.ag, rec.ability, cooling, short_);
    // At most one notice in three seconds, since a held or repeated cast can be refused again and
    // again. A dead hero gets none.
    if (safe && !a.p.dead && a.now - sk.safe_said > 3.0f) {
        sk.safe_said = a.now;
        constexpr std::string_view SAID = "Skills can't be used in a safe zone.";
        if (a.out.chat) (*a.out.chat)->push(std::string(SAID), chat::NOTICE_BLUE);
        log::info("skills: said \"{}\"", SAID);
    }
    // Time or a potion cannot cure these, so the repeat stops. A pool smaller than the cost
    // belongs here: with 80 maximum mana a cost of 100 can never be met.
    if (a.p.dead || safe || short_ || st.max_mana < rec.mana) {
        sk.repeat.reset();
    } else if (a.in.menu && (*a.in.menu)->drink_mana && st.mana < rec.mana && a.out.inventory) {
        inventory::Inventory& inv = **a.out.inventory;
        if (auto slot = inv.mana_for(rec.mana, st)) {
            // Drinks::allow decides whether a potion goes out now. A no does not stop the cast
            // from being kept below, since a potion for it is there.
            if (a.out.drinks && inventory::Drinks::allow(**a.out.drinks, inv, *slot, st, 1.5f)) {
                const auto it = inv.items.find(*slot);
                log::info("skills: drank mana potion, slot {} ({}), for {}: mana {}/{}", *slot,
                          it != inv.items.end() ? items::name(it->second) : std::string(), skill, st.mana, rec.mana);
                if (net::Net* line = a.line()) line->consume(*slot);
            }
            // Mana must be the one thing still lacking; a cast that also cools down or lacks AG is
            // not kept.
            if (!cooling && (rec.ability == 0 || st.ag >= rec.ability)) {
                const Aim aim = *sk.aim;
                float until = a.now + 2.5f;
                // The same skill and aim keep their first deadline. Refused at 10.0 s and again at
                // 11.0 s, the cast still expires at 12.5 s, so repeated refusals cannot extend it
                // forever.
                if (sk.waiting && sk.waiting->skill == skill && sk.waiting->aim == aim) until = sk.waiting->until;
                sk.waiting = Waiting{sk.current, aim, until, skill};
            }
        }
    }
    a.clear();
    // Taking the larger value keeps a longer lock that is already running.
    a.p.cast_lock = std::max(a.p.cast_lock, 0.25f);
}

// [SECTION] Sending

// The tile next to the hero that an Ally cast names; none without a free one.
std::optional<player::Tile> ally_tile(Attempt& a) {
    std::vector<player::Tile> free;
    for (const auto& o : AROUND) {
        const player::Tile t{a.p.tile.x + o[0], a.p.tile.y + o[1]};
        // Attributes 0 and 1 will do here, while a Teleport landing needs 0.
        if (on_map(t.x, t.y) && attr_at(a.map, t.x, t.y) < 2) free.push_back(t);
    }
    if (free.empty()) return std::nullopt;
    // The draw is scaled to an index: 0.5 with 5 free tiles picks entry 2. The cap at the last
    // entry keeps a draw of 1 from reading past the end.
    const std::size_t i = std::min(std::size_t(std::floor(a.out.roll->draw() * float(free.size()))), free.size() - 1);
    return free[i];
}

// Sends the request of `how`; false when an Ally cast finds no tile (nothing sent).
bool send(Attempt& a, std::uint16_t skill, How how, const Target& t, std::uint8_t dir) {
    net::Net* line = a.line();
    const bool on_object = t.aim.kind == Aim::Kind::Monster || t.aim.kind == Aim::Kind::Player;
    // Area requests name an object just for a monster or player aim, with 0xFFFF for none. It
    // reads the target's aim, not the player's first one, because target_of may have redirected
    // it.
    const std::uint16_t area_target = on_object ? t.id : 0xFFFF;
    switch (how) {
    case How::Target: case How::Buff: case How::Nova:
        if (line) line->skill(skill, t.id);
        return true;
    case How::Own:
        if (line) line->skill(skill, HERO);
        return true;
    case How::AroundUs:
        // The hero's tile is sent here, whatever was aimed at; AtSpot below differs by sending the
        // target's tile.
        if (line) line->area_skill(skill, std::uint8_t(a.p.tile.x), std::uint8_t(a.p.tile.y), dir, area_target);
        return true;
    case How::AtSpot:
        if (line) line->area_skill(skill, std::uint8_t(t.tile.x), std::uint8_t(t.tile.y), dir, area_target);
        return true;
    case How::Teleport: {
        // The coordinates fit a byte, as teleport_lands has already required a tile on the 256 by
        // 256 map.
        if (line) line->enter_gate(0, std::uint8_t(t.tile.x), std::uint8_t(t.tile.y));
        // This time starts the two seconds in which teleport_lands refuses another Teleport and
        // nova refuses a charge.
        a.sk().teleport_at = a.now;
        // The hero's own id is queued as the move to wait for, and the wait is the answer time
        // plus 1.8 s unless a longer one is running.
        a.p.sword_moves.push_back(HERO);
        a.p.sword_wait = std::max(a.p.sword_wait, a.answer_wait() + 1.8f);
        log::info("skills: Teleport to {}; steps wait for the landing, {:.1f} s at most", tile_text(t.tile), a.p.sword_wait);
        return true;
    }
    case How::Ally: {
        const auto spot = ally_tile(a);
        if (!spot) return false;
        // The id goes low byte first: 0x1234 is sent as 0x34, 0x12.
        if (line)
            line->send({0xC3, 0x07, 0xB0, std::uint8_t(t.id), std::uint8_t(t.id >> 8), std::uint8_t(spot->x),
                        std::uint8_t(spot->y)});
        return true;
    }
    }
    return true;
}

std::size_t monsters_near(const ActorQuery& actors, player::Tile t, float range, std::vector<std::string>* names) {
    std::size_t n = 0;
    for (auto [e, actor, tr] : actors) {
        (void)e, (void)tr;
        if (!actor.fighter || actor.dead) continue;  // NPCs carry a monster number too
        // Straight-line distance with the edge included: a monster 3 tiles across and 4 down is
        // exactly 5 away and counts for range 5.
        if (std::hypot(float(actor.tile.x - t.x), float(actor.tile.y - t.y)) > range) continue;
        ++n;
        if (names) names->push_back(actor.name);
    }
    return n;
}

// The cast goes: direction, log lines, the request and everything that follows it.
void go(Attempt& a, std::uint16_t skill, How how, const SkillData& rec, const Target& t) {
    // Reached when each check in attempt has passed. The request goes out before cooldown, action
    // and sound, so a cast that send turns down leaves none of those behind.
    Skills& sk = a.sk();
    const hud::Stats& st = a.stats();
    const glm::vec2 hero_at(a.at.translation.x, a.at.translation.y);
    a.drop_walk();
    float angle = 0;
    glm::vec2 facing(0);
    if (sk.aim_dir) {
        // Taken out and cleared in one step, so a given direction serves one cast and the next
        // goes back to its target.
        const auto [dx, dy] = *std::exchange(sk.aim_dir, std::nullopt);
        // Angle 0 points along negative y and grows toward positive x: (1, 0) gives 90 degrees and
        // byte 64, while (-1, 0) gives -90, raised below to 270 and byte 191.
        angle = std::atan2(dx, -dy) * 180.0f / std::numbers::pi_v<float>;
        // Scaled up because the hero turns below just for a facing longer than 1, which a
        // direction of length 1 would not pass.
        facing = glm::vec2(dx, dy) * 100.0f;
    } else {
        const glm::vec2 point = t.point.value_or(glm::vec2(player::tile_centre(t.tile.x, t.tile.y, 0)));
        // Facing follows the exact point, while the sent angle follows whole tiles, so the two can
        // differ a little.
        facing = point - hero_at;
        float dx = float(t.tile.x - a.p.tile.x), dy = float(t.tile.y - a.p.tile.y);
        // A target on the hero's own tile gives no direction, so the way the model faces is used:
        // its local negative y, turned by its rotation.
        if (dx == 0 && dy == 0) {
            const glm::vec3 f = a.at.rotation * glm::vec3(0, -1, 0);
            dx = f.x, dy = f.y;
        }
        angle = std::atan2(dx, -dy) * 180.0f / std::numbers::pi_v<float>;
    }
    if (angle < 0) angle += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0; the negated
    // test turns a NaN into 0 too.
    if (!(angle < 360.0f)) angle = 0;
    const std::uint8_t dir = direction_byte(angle);
    const glm::vec2 point = t.point.value_or(glm::vec2(player::tile_centre(t.tile.x, t.tile.y, 0)));
    // For the log line; the requests carry t.id or their own values.
    const std::uint16_t shown = how == How::Own ? HERO : (t.id == 0 || t.id == HERO) ? 0xFFFF : t.id;
    std::vector<std::string> names;
    // The count feeds the log and has no say in the cast. Names are gathered just for AroundUs,
    // which logs them.
    const std::size_t near = monsters_near(a.actors, t.tile, float(rec.range), how == How::AroundUs ? &names : nullptr);
    log::info("skills: cast {} ({}) at {} as {} from {} toward [{}, {}], rotation {} target {}, {} monsters within {} of it, "
              "mana {} ag {}",
              a.book.log_name(skill), skill, tile_text(t.tile), name_of(how), tile_text(a.p.tile), point.x, point.y, dir,
              shown, near, rec.range, st.mana, st.ag);
    if (how == How::AroundUs) log::info("skills: round us at {}: {}", tile_text(a.p.tile), fmt::join(names, " "));
    sk.last_cast = a.now;
    // A cast that goes replaces whatever was waiting for mana.
    sk.waiting.reset();
    if (t.aim.kind == Aim::Kind::Player && t.actor && a.in.party && (*a.in.party)->find(t.actor->name))
        log::info("skills: cast {} ({}) on member {} ({})", a.book.log_name(skill), skill, t.actor->name, t.id);
    // An Ally cast without a free tile stops here, with the aim dropped.
    if (!send(a, skill, how, t, dir)) {
        a.clear();
        return;
    }
    // Our own id and 0 are left out, as there is then no object to be moved onto. The larger wait
    // is kept when several moves are queued.
    if (step_moving(skill) && t.id != 0 && t.id != HERO) {
        a.p.sword_moves.push_back(t.id);
        a.p.sword_wait = std::max(a.p.sword_wait, a.answer_wait());
        log::info("skills: {} moves us onto {}; steps wait for {} move(s), {:.1f} s at most", skill, t.id,
                  a.p.sword_moves.size(), a.p.sword_wait);
    }
    // Marks an attack as under way for 0.4 s; Own, Buff, Ally and Teleport casts leave the mark
    // alone.
    if ((how == How::Target || how == How::AroundUs || how == How::AtSpot || how == How::Nova) && a.out.casting)
        (*a.out.casting)->until = a.now + 0.4f;
    if (skill == TRIPLE_SHOT) {
        // The angle is rebuilt from the rounded byte, so the arrows fly the way the request says:
        // byte 64 is about 90.4 degrees, not 90. The sine and negated cosine below undo the atan2
        // above.
        const float rad = float(dir) / 255.0f * 2.0f * std::numbers::pi_v<float>;
        const glm::vec3 from = a.at.translation;
        combat::volley(a.commands, a.p.look, a.hero, from,
                       from + glm::vec3(std::sin(rad) * 600.0f, -std::cos(rad) * 600.0f, 0.0f));
    } else if (skill == ICE_ARROW && t.id != 0 && t.id != HERO && t.entity) {
        // Unlike the volley, this arrow is given the target's entity, so a cast without one shows
        // no arrow here.
        a.commands.spawn(combat::Nock{std::nullopt, *t.entity, a.hero, a.p.look, combat::ICE_ARROW});
    }
    sk.aim.reset();
    // Milliseconds to seconds: a delay of 1500 cools until now + 1.5. A delay of 0 adds no entry.
    if (rec.delay > 0) sk.cool_until[skill] = a.now + float(rec.delay) / 1000.0f;
    // A target point practically under the hero gives no usable direction, so the old facing
    // stays.
    if (glm::length(facing) > 1.0f) a.p.face = facing;
    // The safe flag is passed as mount_off, so on a safe tile the hero casts as if on foot.
    const auto [action, speed] = action_on(skill, st.class_, a.p.look, a.p.safe, st.attack_speed, st.magic_speed,
                                           a.map.number, *a.out.roll);
    a.start_cast(skill, action, speed);
    log::info("skills: cast {} action {} at {:.1f} frames/s{}", skill, action, speed,
              sk.slide_until > a.now ? " (sliding)" : "");
    // Area casts set no lock of their own; the one-shot action just started still holds back the
    // next cast through hero_busy.
    a.p.cast_lock = (how == How::AroundUs || how == How::AtSpot) ? 0.0f : 0.3f;
    if (!silent(skill)) {
        a.sfx.write({sound(skill), a.at.translation});
    } else if (bow_skill(skill)) {
        if (auto s = combat::swing_sound(a.p.look, a.out.roll->draw())) a.sfx.write({*s, a.at.translation});
    }
}

// [SECTION] The system

void nova(Attempt& a, const Aim& aim) {
    // Starts the charge or drops the cast; no path leaves an aim waiting. attempt returns straight
    // after it, so the mana, range and token checks there do not apply to Nova.
    Skills& sk = a.sk();
    // The charge needs an explicit request for this same aim; Nova as the current skill alone does
    // not start it.
    const bool wanted = sk.request && sk.request->first == NOVA && sk.request->second == aim;
    const bool held = (sk.teleport_at && a.now < *sk.teleport_at + 2.0f) || a.stats().mana < 50;
    // A looping action may be cut off at any time, a one-shot one has to finish first.
    const bool ready = a.anim.looping || a.anim.finished();
    if (wanted && !sk.nova && !a.p.dead && !combat::safe_tile(a.map, a.p.tile) && !held && ready) {
        sk.nova = sk.nova_sent = true;
        // The charge is opened with its own skill number, 58, aimed at ourselves, not with 40.
        if (net::Net* line = a.line()) line->skill(NOVA_START, HERO);
        log::info("skills: nova charging (a slot's: the server or the slot's next tap lets it go)");
        const auto s = player::action_speed(72, a.stats().attack_speed, a.stats().magic_speed);
        // Half the action's normal speed, or 6.25 when none is known. It loops, so the pose holds
        // until another action replaces it.
        a.start(72, s ? *s * 0.5f : 6.25f, true);
    } else {
        log::info("skills: dropped a waiting {}: Nova casts only by its charge", to_string(aim));
    }
    sk.request.reset();
    sk.repeat.reset();
    a.clear();
}

// Where the aim points; none (the attempt cleared) when its object is gone or refused.
std::optional<Target> target_of(Attempt& a, std::uint16_t skill, How how, const Aim& aim) {
    // The starting value is a cast on ourselves, and it stands for an aim of kind Me.
    Target t{a.p.tile, std::nullopt, HERO, aim, nullptr, std::nullopt};
    if (aim.kind == Aim::Kind::Monster || aim.kind == Aim::Kind::Player) {
        const auto found = a.actor(aim.id);
        // The object may have died or gone since it was aimed at, so it is looked up afresh on
        // each attempt.
        if (!found) {
            a.clear();
            return std::nullopt;
        }
        t = Target{found->actor->tile, glm::vec2(found->at->translation.x, found->at->translation.y), aim.id, aim,
                   found->actor, found->entity};
    } else if (aim.kind == Aim::Kind::Ground) {
        if (!on_map(aim.tile.x, aim.tile.y)) {  // a tile the request could not name
            a.clear();
            return std::nullopt;
        }
        t = Target{{aim.tile.x, aim.tile.y}, std::nullopt, 0, aim, nullptr, std::nullopt};
        // The exact ground point refines the facing; tile and request stay those of the aim.
        if (a.sk().ground) t.point = glm::vec2(a.sk().ground->first, a.sk().ground->second);
    }
    // Past this line the aim is a monster that was found, so t.actor is not null.
    if (aim.kind != Aim::Kind::Monster) return t;
    const actors::Actor& actor = *t.actor;
    const bool ours = actor.owner && *actor.owner == a.stats().name;
    // An owner makes a monster a summon, except for kinds 700 and 701, which stay open to attack.
    const bool summon = actor.owner && actor.kind != 700 && actor.kind != 701;
    if ((how == How::Target || how == How::AroundUs || how == How::AtSpot) && summon && !ours) {
        log::info("skills: refused {}: {} is {}, a summon now, not the monster it was aimed at", skill, aim.id, *actor.owner);
        a.clear();
        return std::nullopt;
    }
    if (how == How::Ally) {
        log::info("skills: refused {}: it goes at players, not the monster", skill);
        a.clear();
        return std::nullopt;
    }
    // A buff aimed at a monster that is not ours falls back to ourselves. The aim is replaced
    // along with id and tile, so later steps see a plain cast on us. Our own summon keeps the
    // buff.
    if (how == How::Buff && !ours) t = Target{a.p.tile, std::nullopt, HERO, Aim::me(), nullptr, std::nullopt};
    return t;
}

// Teleport's landing; none (cleared) when it cannot go.
bool teleport_lands(Attempt& a, Target& t) {
    // The monster stands on the aimed tile, so the landing is the free neighbour nearest the hero.
    // With none free the hero's own tile is taken, which lands refuses below.
    if (t.aim.kind == Aim::Kind::Monster)
        t.tile = landing_near(t.tile, a.p.tile, [&](player::Tile x) { return lands(a, x); }).value_or(a.p.tile);
    if (a.sk().teleport_at && *a.sk().teleport_at + 2.0f > a.now) {
        log::info("skills: refused 6: still teleporting");
        a.clear();
        return false;
    }
    if (!lands(a, t.tile)) {
        log::info("skills: refused 6: landing {} taken or closed (from {})", tile_text(t.tile), tile_text(a.p.tile));
        a.clear();
        return false;
    }
    return true;
}

// Out of range: walks toward the target. True while the attempt waits for the walk.
bool walk_into_range(Attempt& a, const Target& t) {
    player::Player& p = a.p;
    // Already walking there: the path is kept instead of being searched again each frame. If the
    // target changes tile, the goal no longer matches and a new path is found.
    if (p.goal == t.tile && !p.path.empty()) return true;
    auto path = p.path_to(a.map, t.tile.x, t.tile.y);
    // The last step would be onto the target's own tile, so it is cut and the hero stops beside
    // it.
    if (!path.empty() && path.back() == t.tile) path.pop_back();
    if (!path.empty()) {
        p.path = std::move(path);
        p.goal = t.tile;
        return true;
    }
    // Right beside it with nowhere closer: stand and wait (it may step into reach).
    if (std::max(std::abs(t.tile.x - p.tile.x), std::abs(t.tile.y - p.tile.y)) < 2) {
        // The goal is set with an empty path, so the test at the top fails next frame and a path
        // is looked for again.
        p.path.clear();
        p.goal = t.tile;
        return true;
    }
    log::info("skills: refused: {} out of reach from {}, nowhere closer to stand", tile_text(t.tile), tile_text(p.tile));
    a.clear();
    // True even though the aim was dropped: the caller must stop this frame either way.
    return true;
}

// The range test; true when the attempt stops here this frame (walking, or dropped).
bool out_of_range(Attempt& a, std::uint16_t skill, How how, const SkillData& rec, const Target& t) {
    // At least one tile, so a skill with range 0 still works on neighbours.
    float reach = std::max(reach_tiles(skill, rec.range), 1.0f);
    // Range 3 becomes 3.6: a target 3 tiles across and 1 down, 3.16 away, is then in reach.
    if (far_reach(skill)) reach *= 1.2f;
    const float dist = std::hypot(float(t.tile.x - a.p.tile.x), float(t.tile.y - a.p.tile.y));
    if (!(dist > reach)) return false;
    const bool object = t.id != 0 && t.id != HERO;
    // Walking needs an object to walk to and a book range. Skills 10 and 14 may walk with range 0
    // too, but only while a request is pending.
    const bool may_walk = object && (rec.range != 0 || ((skill == 10 || skill == 14) && a.sk().request));
    // False lets the cast go on despite the distance. Buff and AroundUs do so when they may not
    // walk, as does a Target cast without an object, and the remaining kinds ignore distance.
    // AtSpot and Teleport are dropped instead.
    switch (how) {
    case How::Target: return object ? walk_into_range(a, t) : false;
    case How::Buff: case How::AroundUs: return may_walk ? walk_into_range(a, t) : false;
    case How::AtSpot:
        if (may_walk) return walk_into_range(a, t);
        a.clear();
        return true;
    case How::Teleport: a.clear(); return true;
    default: return false;
    }
}

// In range, the hero must stand still and be free to act.
bool hero_busy(Attempt& a) {
    const glm::vec3 c = player::tile_centre(a.p.tile.x, a.p.tile.y, 0);
    // Arriving on the right tile is not enough; the hero must be within 1 unit of its centre. A
    // slide in progress lifts this test, since it keeps the hero off centre.
    const bool off_centre = std::hypot(a.at.translation.x - c.x, a.at.translation.y - c.y) >= 1.0f;
    const bool acting = !a.anim.looping && !a.anim.finished();
    return (off_centre && a.sk().slide_until <= a.now) || a.p.cast_lock > 0 || acting;
}

void attempt(Attempt& a) {
    Skills& sk = a.sk();
    if (!sk.aim) return;
    // A copy, because the refusals below reset sk.aim while the value is still in use.
    const Aim aim = *sk.aim;
    std::uint16_t skill = 0;
    // A request counts just for the aim it was made with; otherwise the current skill is cast.
    // Numbers above 0xFFFF would be cut to a different skill by the conversion, so they are passed
    // over.
    if (sk.request && sk.request->second == aim && sk.request->first <= 0xFFFF) {
        skill = std::uint16_t(sk.request->first);
    } else if (sk.current) {
        skill = *sk.current;
    } else {
        return;
    }
    const How h = how(skill, &a.book);
    if (h == How::Nova) return nova(a, aim);
    if (h == How::Target && aim.kind == Aim::Kind::Me) {
        log::info("skills: refused {}: an attack on one foe never goes at us", skill);
        return a.clear();
    }
    if (skill == INFINITY_ARROW && sk.is_greyed(INFINITY_ARROW)) {
        log::info("skills: 77 refused, its icon is grey (Infinity Arrow is on)");
        // Aim and repeat are dropped one by one, not through clear, so a walk under way goes on.
        sk.aim.reset();
        sk.repeat.reset();
        a.p.cast_lock = std::max(a.p.cast_lock, 0.25f);
        return;
    }
    // A skill missing from the book gets zeros, which ask for no mana, AG, energy or command and
    // set no cooldown.
    const SkillData rec = a.book.or_empty(skill);
    const hud::Stats& st = a.stats();
    const bool cooling = sk.cooling(skill, a.now);
    std::uint64_t energy = rec.energy;
    if (rec.energy != 0 && rec.level != 0)
        energy = std::uint64_t(rec.energy) * rec.level * 4 / 100 + (st.class_ == 2 ? 10 : 20);
    const bool short_ = energy > st.stats[hud::Stats::ENERGY] || st.stats[hud::Stats::COMMAND] < rec.command;
    const bool safe = safe_for(a.map, a.p.tile, skill);
    const bool goes = !a.p.dead && !safe && st.mana >= rec.mana && (rec.ability == 0 || st.ag >= rec.ability) && !cooling &&
                      !short_;
    // Tested before the target is looked up, so a cast the hero cannot pay for does not make him
    // walk.
    if (!goes) return refuse(a, skill, rec, cooling, safe, short_);
    if (skill == RAPID && !rides_raraz(a.p)) {
        log::info("skills: refused 62: not on the Revi Raraz");
        return a.clear();
    }
    auto t = target_of(a, skill, h, aim);
    if (!t) return;
    // Must precede the range test, because it may move the target tile from the monster to the
    // landing beside it.
    if (h == How::Teleport && !teleport_lands(a, *t)) return;
    if (out_of_range(a, skill, h, rec, *t)) return;
    // In range now, so the walk toward this target ends; a walk to another goal is left until go
    // drops it.
    if (a.p.goal == t->tile) a.drop_walk();
    // The aim stays set, so the cast is tried again next frame.
    if (hero_busy(a)) return;
    if (bow_skill(skill) && a.out.inventory) {
        inventory::Inventory& inv = **a.out.inventory;
        // Ammunition is looked at once the cast is in range and the hero is free, not on each
        // frame of the walk.
        if (!combat::ammo(inv)) {
            log::info("skills: no bow, {} refused", skill);
            return a.clear();
        }
        if (a.out.quiver && !combat::check_arrow(inv, a.line(), a.out.chat ? &**a.out.chat : nullptr, **a.out.quiver, a.now))
            return a.clear();
    }
    // Taken last, so a cast that fails an earlier check costs no token. Without a token the aim
    // stays and the next frame tries again.
    if (!untokened(skill) && !a.out.tokens->take(st.attack_speed, a.now)) return;
    go(a, skill, h, rec, *t);
}

}  // namespace

void cast(Commands commands, CastIn in, CastOut out, Res<world::Map> map, Res<SkillBook> book, HeroQuery hero,
          ActorQuery actors, MessageWriter<audio::SfxAt> sfx) {
    const float now = engine::time::now_of(in.time);
    const float dt = in.time ? (*in.time)->delta_secs() : 0.0f;
    for (auto [e, p, at, anim] : hero) {
        // Counted down before the attempt, so hero_busy sees this frame's value, and held at 0 so
        // a long frame cannot make it negative.
        if (p.read().cast_lock > 0) p->cast_lock = std::max(p.read().cast_lock - dt, 0.0f);
        Attempt a{commands, in, out, *map, *book, e, *p, at, *anim, actors, sfx, now};
        attempt(a);
        return;  // one hero
    }
}


}  // namespace skills
