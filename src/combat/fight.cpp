// The fight loop, the walk to an NPC and the stuck action watch. Index:
//   [SECTION] Pieces
//   [SECTION] Fight
//   [SECTION] Approach
//   [SECTION] Unstick
#include "combat/fight.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "combat/arrows.hpp"
#include "combat/rules.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "items/seasons/seasons.hpp"
#include "net/net.hpp"
#include "npc/npc.hpp"
#include "vocab/player/stance.hpp"

namespace combat {

using namespace engine::ecs;
using engine::render::Transform;
namespace input = engine::input;
namespace log = engine::log;

// [SECTION] Pieces

std::optional<std::string_view> swing_sound(const net::WornSet& look, float roll) {
    const auto& r = look[player::RIGHT];
    const auto& l = look[player::LEFT];
    // The roll chooses between the two plain swings: below 0.5 the first, otherwise the second.
    const std::string_view any = roll < 0.5f ? "Sound/eSwingWeapon1.wav" : "Sound/eSwingWeapon2.wav";
    if (!r && !l) return std::nullopt;
    // The left hand is tested first, so a bow there decides the sound whatever the right hand
    // holds. Group 4 index 7 is not taken for a bow. Past this block the right hand is surely
    // filled, which the dereferences below rely on.
    if (l) {
        if (l->group == 4 && l->index != 7) return "Sound/eBow.wav";
        if (!r) return any;
    }
    if ((r->group == 0 && r->index == 10) || (r->group == 3 && r->index == 0)) return "Sound/eSwingLightSword.wav";
    if (r->group == 4 && r->index != 15) return "Sound/eCrossbow.wav";
    return any;
}

// Only the signs count. The codes run round the eight neighbours from (-, -) as 0 through (0, -)
// as 1 to (-, 0) as 7; for example dx 3, dy -1 gives 2. The same tile also gives 0.
std::uint8_t direction_code(std::int32_t dx, std::int32_t dy) {
    if (dx < 0) return dy < 0 ? 0 : dy > 0 ? 6 : 7;
    if (dx > 0) return dy < 0 ? 2 : dy > 0 ? 4 : 3;
    return dy < 0 ? 1 : dy > 0 ? 5 : 0;
}

// For melee, 1.8 tiles takes in the diagonal neighbour at 1.41 but not a tile two steps away at
// 2.0.
float fight_reach(const net::WornSet& look) {
    const std::uint32_t r = player::reach(look);
    return r > 1 ? float(r) : 1.8f;
}

// Height is ignored; the hero must be less than one world unit from the centre on the ground
// plane.
bool on_tile_centre(glm::vec3 at, player::Tile tile) {
    const glm::vec3 c = player::tile_centre(tile.x, tile.y, 0.0f);
    return std::hypot(at.x - c.x, at.y - c.y) < 1.0f;
}

// The outgoing action and frame are saved before they are overwritten. The new action does not
// loop, which is what lets must_wait and stuck_reason see it as still running.
void start_action(assets::Animated& anim, std::uint64_t action, float speed) {
    anim.previous = assets::ActionFrame{anim.action, anim.frame};
    anim.action = std::size_t(action);
    anim.frame = 0.0f;
    anim.speed = speed;
    anim.looping = false;
}

bool FightSense::ctrl() const {
    return keys && ((*keys)->pressed(input::KeyCode::ControlLeft) || (*keys)->pressed(input::KeyCode::ControlRight));
}

bool FightSense::left_held() const { return buttons && (*buttons)->pressed(input::MouseButton::Left); }

// Decides whether the target survives a swing: with auto attack on or the left button held the
// hero goes on, otherwise one swing ends the attack.
bool FightSense::keeps_target() const { return (menu && (*menu)->auto_attack) || left_held(); }

net::Net* FightState::line() const { return server && (*server)->line ? &(*server)->get() : nullptr; }

// [SECTION] Fight

namespace {

std::string tile_text(player::Tile t) { return fmt::format("({}, {})", t.x, t.y); }

float tile_distance(player::Tile a, player::Tile b) { return std::hypot(float(a.x - b.x), float(a.y - b.y)); }

// What one frame of the fight works on.
struct Round {
    // Holds references into the current frame's query and resources, so a Round must not outlive
    // the fight_round call it is built for. `anim` is null for a hero without an animation.
    FightSense& sense;
    FightState& state;
    const world::Map& map;
    player::Player& p;
    Entity hero;
    const Transform& at;
    assets::Animated* anim;
};

// Out of reach: keeps walking, or lays a path up to the target; false when there is none.
bool walk_up(Round& r, std::uint16_t id, player::Tile to) {
    player::Player& p = r.p;
    // Called each frame while out of reach, so a walk already under way to this tile is kept. When
    // the target moves, `to` no longer matches and a new path is laid.
    if (p.goal == to && !p.path.empty()) return true;
    if (!p.path.empty() && p.path.back() == to) return true;
    auto path = p.path_to(r.map, to.x, to.y);
    // The target's own tile is cut off so that the hero stops beside it, while the goal still
    // names that tile for the test above. A path over (11, 10), (12, 10), (13, 10) to a target at
    // (13, 10) ends at (12, 10).
    if (!path.empty() && path.back() == to) path.pop_back();
    if (!path.empty()) {
        p.path = std::move(path);
        p.goal = to;
        return true;
    }
    log::info("combat: {} out of reach from {}, nowhere closer to stand", id, tile_text(p.tile));
    p.attack.reset();
    p.goal.reset();
    return false;
}

// In reach, but the swing must wait: off the tile's centre, cooling down, still acting, safe ground.
bool must_wait(const Round& r, player::Tile target) {
    // A looping action such as standing never blocks a swing; a one-shot action does until it has
    // finished. unstick ends one that hangs, or the hero would wait here for good.
    const bool acting = r.anim && !r.anim->looping && !r.anim->finished();
    return !on_tile_centre(r.at.translation, r.p.tile) || r.p.cooldown > 0.0f || acting || safe_tile(r.map, r.p.tile) ||
           safe_tile(r.map, target);
}

// Runs once all checks of fight_round have passed. It stops the walk, tells the server, nocks an
// arrow for ranged weapons, plays the sound and starts the attack action. Without a connection the
// swing still plays locally.
void swing(Round& r, Commands& commands, const actors::Actor& target, std::optional<Entity> target_entity,
           MessageWriter<audio::SfxAt>& sfx) {
    player::Player& p = r.p;
    const float now = r.sense.now();
    p.path.clear();
    p.goal.reset();
    const std::int32_t dx = target.tile.x - p.tile.x, dy = target.tile.y - p.tile.y;
    if (net::Net* line = r.state.line()) line->attack(target.id, direction_code(dx, dy));
    // A true answer means too many swings went unanswered. The target is dropped, but this swing
    // still plays to its end.
    if (r.state.stuck->swing(target.id, now)) {
        log::info("combat: {} ({}) took {} swings with no answer, barred for {} s", target.id, target.name,
                  Stuck::MOST + 1, Stuck::BAR);
        p.attack.reset();
    }
    if (player::reach(p.look) > 1) {
        log::info("combat: shot at {} from {:.1f} tiles (reach {})", target.id, tile_distance(p.tile, target.tile),
                  fight_reach(p.look));
        // The arrow is not spawned here: the nock waits for the release frame of the action
        // started below.
        if (target_entity) commands.spawn(Nock{std::nullopt, *target_entity, r.hero, p.look, PLAIN_SHOT});
    }
    if (auto sound = swing_sound(p.look, r.state.roll->draw())) sfx.write({std::string(*sound), r.at.translation});
    p.cooldown = 0.0f;
    p.face = glm::vec2(float(dx), float(dy));
    if (!r.sense.keeps_target()) p.attack.reset();
    if (!r.anim) return;
    // The swing count goes into the choice of action and is raised only afterwards, so the next
    // swing is chosen with a new number. A hero without an animation returns earlier and does not
    // advance it.
    const std::uint64_t action = player::attack(p.class_, p.look, p.safe, p.swings);
    ++p.swings;
    const hud::Stats* stats = r.sense.stats ? &**r.sense.stats : nullptr;
    // Missing stats count as speed 0, and an action without a speed of its own plays at 15.
    const float speed =
        player::action_speed(action, stats ? stats->attack_speed : 0, stats ? stats->magic_speed : 0).value_or(15.0f);
    start_action(*r.anim, action, speed);
}

// The target of the hero's attack, if it is still there and alive.
std::optional<std::pair<Entity, const actors::Actor*>> target_of(const FightSense& sense, const ActorQuery& actors,
                                                                  std::uint16_t id) {
    // An unknown id, an entity without an actor and a dead actor all give the same empty result,
    // which makes fight_round end the attack.
    if (!sense.ids) return std::nullopt;
    const auto e = (*sense.ids)->try_get(id);
    if (!e) return std::nullopt;
    const actors::Actor* a = actors.try_get(*e);
    if (!a || a->dead) return std::nullopt;
    return std::pair{*e, a};
}

void fight_round(Round& r, Commands& commands, const ActorQuery& actors, MessageWriter<audio::SfxAt>& sfx) {
    player::Player& p = r.p;
    // Needs a set attack; fight skips heroes without one.
    const std::uint16_t id = *p.attack;
    const auto found = target_of(r.sense, actors, id);
    if (!found) {
        p.attack.reset();
        return;
    }
    const actors::Actor& a = *found->second;
    if (!attackable(a, r.sense.ctrl(), *r.sense.pk, r.map, p.tile)) {
        log::info("combat: player {} no longer a target", id);
        p.attack.reset();
        return;
    }
    if (tile_distance(p.tile, a.tile) > fight_reach(p.look)) {
        walk_up(r, id, a.tile);
        return;
    }
    if (must_wait(r, a.tile)) return;
    inventory::Inventory* inv = r.state.inventory ? &**r.state.inventory : nullptr;
    chat::ChatLog* chat = r.state.chat ? &**r.state.chat : nullptr;
    // check_arrow may reload from the bag or write to the chat, so it is asked only when the hero
    // stands in reach and is ready to swing.
    if (inv && !check_arrow(*inv, r.state.line(), chat, *r.state.quiver, r.sense.now())) {
        if (!r.sense.keeps_target()) p.attack.reset();
        return;
    }
    const std::uint16_t speed = r.sense.stats ? (*r.sense.stats)->attack_speed : 0;
    // The token is taken last so that a frame stopped by an earlier check does not spend one. When
    // it is refused, the attack stays set and is tried again next frame.
    if (!r.state.tokens->take(speed, r.sense.now())) return;
    swing(r, commands, a, found->first, sfx);
}

}  // namespace

void fight(Commands commands, FightSense sense, FightState state, Res<world::Map> map, HeroQuery hero, ActorQuery actors,
           MessageWriter<audio::SfxAt> sfx) {
    const float dt = sense.time ? (*sense.time)->delta_secs() : 0.0f;
    for (auto [e, p, t, anim] : hero) {
        // The cooldown runs down to zero even while the hero has no target.
        if (p.read().cooldown > 0.0f) p->cooldown = std::max(p.read().cooldown - dt, 0.0f);
        if (!p.read().attack) continue;
        Round r{sense, state, *map, *p, e, t, anim ? &*anim : nullptr};
        fight_round(r, commands, actors, sfx);
    }
}

// [SECTION] Approach

namespace {

constexpr std::uint16_t VOVEVED_MAP = 34;
// Counted as the larger of the two axis distances, so (2, 2) is within reach and (3, 0) is not.
constexpr std::int32_t TALK_REACH = 2;

// Without the event's resource the state reads 0 and no altar matches. A true result guarantees
// that npc.kind is set, which approach relies on when it writes the altar click.
bool wolf_altar(const world::Map& map, const player::Player& p, const ApproachIn& in, const actors::Actor& npc) {
    const std::uint8_t state = in.voveved ? (*in.voveved)->state : 0;
    return map.number == VOVEVED_MAP && p.class_ == 3 && (state == 3 || state == 4) && npc.kind &&
           *npc.kind >= 205 && *npc.kind <= 209;
}

// The tile the hero talks from, walking there first; `stranded` when no path leads there.
struct Stand {
    player::Tile tile;
    bool walking = false;
    bool stranded = false;
};
// Called again each frame of the walk: a path already leading to `to` is kept. With `drop_last`
// the walk ends one tile short of the NPC; without it the hero must step onto the tile itself. If
// no path is found, the hero's own tile is returned as stranded, and the talk takes place from
// there.
Stand stand_for(player::Player& p, const world::Map& map, player::Tile to, bool drop_last) {
    if (p.tile == to) return {to, false, false};
    if (p.goal == to && !p.path.empty()) return {to, true, false};
    auto path = p.path_to(map, to.x, to.y);
    if (drop_last && !path.empty() && path.back() == to) path.pop_back();
    p.path = std::move(path);
    p.goal = to;
    if (!p.path.empty()) return {to, true, false};
    return {p.tile, false, true};
}

void talk(ApproachIn& in, windows::Open& open, const actors::Actor& npc) {
    net::Net* line = in.server && (*in.server)->line ? &(*in.server)->get() : nullptr;
    // An NPC window still open is closed on the server and its shop cleared before the new talk is
    // sent, so the two conversations do not overlap.
    if (open.npc) {
        if (line) line->close_npc();
        open.shop.reset();
    }
    if (line) line->talk(npc.id);
    open.npc = windows::Npc{npc.name, std::uint32_t(npc.tile.x), std::uint32_t(npc.tile.y)};
    log::info("combat: talk to NPC {} ({})", npc.id, npc.name);
}

}  // namespace

void approach(ApproachIn in, Res<world::Map> map, ResMut<windows::Open> open, HeroQuery hero, ActorQuery actors,
              MessageWriter<voveved::AltarClick> altars) {
    for (auto [e, p, t, anim] : hero) {
        (void)e, (void)anim;
        if (!p.read().talk) continue;
        const std::uint16_t id = *p.read().talk;
        const auto entity = in.ids ? (*in.ids)->try_get(id) : std::nullopt;
        const actors::Actor* npc = entity ? actors.try_get(*entity) : nullptr;
        // The NPC has gone out of view, so the request is dropped.
        if (!npc) {
            p->talk.reset();
            continue;
        }
        player::Player& hero_rec = *p;
        const std::int32_t dx = npc->tile.x - hero_rec.tile.x, dy = npc->tile.y - hero_rec.tile.y;
        const bool altar = wolf_altar(*map, hero_rec, in, *npc);
        Stand stand{hero_rec.tile};
        // Tested anew each frame, so an ordinary walk ends as soon as the NPC is within two tiles,
        // not at the path's end: from (5, 10) toward (10, 10) the hero talks at (8, 10). An altar
        // has to be stood on, whatever the distance.
        if (altar || std::max(std::abs(dx), std::abs(dy)) > TALK_REACH) stand = stand_for(hero_rec, *map, npc->tile, !altar);
        if (stand.walking || !on_tile_centre(t.translation, stand.tile)) continue;
        if (stand.stranded)
            log::info("combat: talking to {} at the walk's end, {} tiles off", npc->name, std::max(std::abs(dx), std::abs(dy)));
        // The request is cleared before the refusal test below; otherwise a refused talk would be
        // repeated on every frame.
        hero_rec.talk.reset();
        hero_rec.path.clear();
        hero_rec.goal.reset();
        hero_rec.face = glm::vec2(float(dx), float(dy));
        chat::ChatLog* chat = in.chat ? &**in.chat : nullptr;
        if (npc::refuses(npc->kind, in.stats ? (*in.stats)->level : 0, chat)) continue;
        // An altar click goes out as a message and opens no NPC window.
        if (altar) {
            altars.write({npc->tile.x, npc->tile.y, npc->id, *npc->kind});
            continue;
        }
        talk(in, *open, *npc);
    }
}

// [SECTION] Unstick

namespace {

// The whole text must be a finite number: "12.5" is taken, "12s" and "inf" are not.
std::optional<float> fake_time(std::optional<std::string> v) {
    if (!v) return std::nullopt;
    char* end = nullptr;
    const float f = std::strtof(v->c_str(), &end);
    if (end == v->c_str() || *end != '\0' || !std::isfinite(f)) return std::nullopt;
    return f;
}

// The expected length of the action in seconds, with its second of grace.
float expected_length(const assets::Animated& anim, float frames) {
    // A speed that is zero, negative or not finite cannot be divided by, so only the second of
    // grace remains. Otherwise 30 frames at speed 15 give 2 + 1 = 3 s. Actions 38 to 156 and 230
    // are capped at 4 s, so at most 5 s with the grace.
    if (!(anim.speed > 0.0f) || !std::isfinite(anim.speed)) return 1.0f;
    float len = frames / anim.speed;
    if ((anim.action >= 38 && anim.action <= 156) || anim.action == 230) len = std::min(len, 4.0f);
    return len + 1.0f;
}

}  // namespace

std::optional<std::string_view> stuck_reason(UnstickState& s, const assets::Animated& anim, float now) {
    const float last = anim.last_frame();
    // Looping actions and those on their last frame cannot be stuck, so the watch is dropped and
    // the next action starts a fresh one.
    if (anim.looping || anim.frame >= last) {
        s.watch.reset();
        return std::nullopt;
    }
    Watch& w = s.watch ? *s.watch : s.watch.emplace(Watch{anim.action, now, anim.frame, now});
    // A different action, or a frame that went back, means a new play began, and both clocks
    // restart.
    if (w.action != anim.action || anim.frame < w.frame) {
        w = Watch{anim.action, now, anim.frame, now};
    } else if (anim.frame > w.frame) {
        w.frame = anim.frame;
        w.advanced = now;
    }
    // Two ways to be stuck: no progress for over a second, or frames that still creep forward but
    // take longer than the action should. Frame 4 reached at 10.0 s and still shown at 11.1 s is
    // the first case.
    if (now - w.advanced > 1.0f && now - w.started > 1.0f) return "its frame stopped";
    if (now - w.started > expected_length(anim, last + 1.0f)) return "played past its length";
    return std::nullopt;
}

void unstick(std::optional<Res<engine::time::Time<>>> time, HeroQuery hero, Local<UnstickState> state) {
    UnstickState& s = *state;
    // `fake` is an optional inside an optional: the outer one says that the variable has been
    // read, the inner one holds its time, if it gave one. The environment is therefore read only
    // once.
    if (!s.fake) s.fake = fake_time(env::text("VORN_STUCK_FAKE"));
    const float now = engine::time::now_of(time);
    for (auto [e, p, t, anim] : hero) {
        (void)e, (void)t;
        if (!anim) continue;
        const assets::Animated& a = anim.read();
        // Freezes one running action, a single time, by setting its speed to 0; stuck_reason then
        // finds it like a real one.
        if (*s.fake && !s.froze && !a.looping && a.frame < a.last_frame() && now >= **s.fake) {
            anim->speed = 0.0f;
            s.froze = true;
            log::info("combat: VORN_STUCK_FAKE froze action {} at frame {:.1f}", a.action, a.frame);
        }
        const auto reason = stuck_reason(s, a, now);
        if (!reason) continue;
        const player::Player& rec = p.read();
        // The watch is surely set here, since a reason is only given with one. It is read for the
        // log before it is reset below.
        log::info("combat: stuck action cleared after {:.1f}s ({}: action {} frame {:.1f} of {}, speed {:.2f}; target {}, "
                  "path {}, dead {})",
                  now - s.watch->started, *reason, a.action, a.frame, a.last_frame() + 1.0f, a.speed,
                  rec.attack ? fmt::format("Some({})", *rec.attack) : std::string("None"), rec.path.size(), rec.dead);
        // Jumping to the last frame ends the action without cutting it short elsewhere, so
        // must_wait no longer counts it as running.
        anim->frame = a.last_frame();
        s.watch.reset();
    }
}

}  // namespace combat
