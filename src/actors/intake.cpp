// actors::on_server's frame loop and view bookkeeping: events held one frame for an actor not
// yet in the world, view clears, actors leaving view, the fresh flags of the viewport frames,
// summon owners; the moves and walks of the actors; the map switch's forgetting; the plug-in.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>

#include "actors/frame.hpp"
#include "actors/frames.hpp"
#include "actors/rules.hpp"
#include "actors/systems.hpp"
#include "actors/ball.hpp"
#include "actors/fly.hpp"
#include "actors/looks.hpp"
#include "actors/npc.hpp"
#include "actors/tags.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/time/time.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/path.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
#include "vocab/hud/hits.hpp"

namespace actors {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr float SNAP = 600.0f;  // farther than this from its corrected tile an actor jumps there
constexpr float GLIDE = 0.6f;
// Walks the server sends go a few tiles; one to a far tile, or past the frame's searches (a
// server sending walks by the thousand), takes the straight steps instead of a search.
constexpr std::int32_t NEAR_TILES = 16;

// on_server asks this before handle, so an event that clears the view is never dispatched or held.
bool clears_view(const net::Event& ev) {
    if (std::holds_alternative<net::Event::Respawn>(ev)) return true;
    auto* r = std::get_if<net::Event::Raw>(&ev);
    return r && map_move(r->frame);
}

}  // namespace

bool in_range(std::uint16_t id) { return id <= 0x7FFF && id != HERO_ID; }

// [SECTION] Shared lookups

std::uint16_t Frame::map_number() const { return map ? map->number : 0; }

float Frame::ground_at(glm::vec2 p) const { return ground(map, p.x, p.y); }

// Staged actors are looked up first because their components reach the world only after finish, so
// the live query cannot supply them yet. The View holds bare pointers into the staged entry or the
// world's storage: it must not be used after drop has erased that entry.
std::optional<View> Frame::find_entity(Entity e) {
    if (auto it = staged.find(e.bits()); it != staged.end()) {
        Staged& s = it->second;
        return View{e, &s.actor, s.anim ? &*s.anim : nullptr, &s.transform, s.ball ? &*s.ball : nullptr};
    }
    auto got = live.try_get(e);
    if (!got) return std::nullopt;
    auto [entity, a, anim, t, ball] = *got;
    return View{entity, &*a, anim ? &*anim : nullptr, &*t, ball ? &*ball : nullptr};
}

std::optional<View> Frame::find(std::uint16_t id) {
    auto e = actors.try_get(id);
    if (!e) return std::nullopt;
    return find_entity(*e);
}

std::optional<std::pair<Entity, glm::vec3>> Frame::resolve(std::uint16_t id) {
    if (id == HERO_ID) {
        for (auto [e, p, t] : heroes) return std::pair{e, t.translation};
        return std::nullopt;
    }
    if (auto v = find(id)) return std::pair{v->entity, v->t->translation};
    return std::nullopt;
}

// Erasing the staged entry keeps finish from inserting components on an entity that is being
// despawned. The id stays in `actors.by_id`, so callers must remove it themselves, as clear_view
// and leave do.
void Frame::drop(Entity e) {
    staged.erase(e.bits());
    commands.entity(e).despawn();
}

void Frame::clear_view() {
    log::info("actors: view cleared ({} forgotten)", actors.by_id.size());
    for (auto& [id, e] : actors.by_id) drop(e);
    actors.by_id.clear();
}

// Only the drawn position is dealt with here; the caller sets `a.tile`. A glide leaves the
// translation alone and just stores GLIDE in `a.glide`, while traps and actors 600 units or more
// away are put on the tile's centre at ground height.
void Frame::snap_or_glide(Actor& a, Transform& t, Tile to) {
    const glm::vec2 c = centre_of(to);
    const float d = glm::length(glm::vec2(t.translation.x, t.translation.y) - c);
    if (!trap_like(a.kind, crown_open) && d < SNAP) a.glide = GLIDE;
    else t.translation = {c.x, c.y, ground_at(c)};
}

// The result leaves out `from`. The straight branch moves one tile on each axis that still differs
// and does not look at walls: from 10,10 to 13,11 it gives 11,11, then 12,11, then 13,11. Distance
// is the larger of the two axis differences, so 16 tiles diagonally still counts as near.
void Frame::route(std::deque<Tile>& out, Tile from, Tile to) {
    out.clear();  // keeps a block of its room, so a walk's next steps need no new one
    const bool near = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) <= NEAR_TILES;
    if (!near || searches >= SEARCHES_A_FRAME) {  // straight, diagonals first, ending on `to`
        for (Tile at = from; at != to;) {
            at.x += (to.x > at.x) - (to.x < at.x);
            at.y += (to.y > at.y) - (to.y < at.y);
            out.push_back(at);
        }
        return;
    }
    // The count lives in the Frame, so it starts at zero with each run of on_server. Calls through
    // tile_path use up the same allowance.
    ++searches;
    thread_local player::PathFinder finder;
    static const std::vector<std::uint8_t> none;
    const auto& attr = map ? map->terrain.attr : none;
    const auto& steps = finder.search(from, to, [&attr](std::int32_t x, std::int32_t y) {
        return player::walkable(attr, x, y);
    });
    for (const Tile& s : steps) out.push_back(s);
    // A search that finds nothing or stops short still gets the goal appended, so callers can rely
    // on the path ending on `to` whenever the two tiles differ.
    if (from != to && (out.empty() || out.back() != to)) out.push_back(to);
}

std::vector<Tile> Frame::tile_path(Tile from, Tile to) {
    std::deque<Tile> path;
    route(path, from, to);
    return {path.begin(), path.end()};
}

// [SECTION] Dispatch

bool Frame::handle(const net::Event& ev) {
    // A false result makes on_server hold the event for its next run, so it may come only from
    // handlers that need an actor. Kinds of event with no branch here return true and are thereby
    // finished with.
    if (auto* m = std::get_if<net::Event::Moved>(&ev)) return moved(*m);
    if (auto* v = std::get_if<net::Event::InView>(&ev)) return spawn(*v), true;
    if (auto* o = std::get_if<net::Event::ObjectName>(&ev)) {
        log::info("actors: {} belongs to {} (C2 1F: a summon, or a Golden Cowbell's Kessa)", o->id, o->name);
        state.owners[o->id] = o->name;
        return true;
    }
    if (auto* l = std::get_if<net::Event::LeftView>(&ev)) return leave(*l), true;
    if (auto* w = std::get_if<net::Event::Walk>(&ev)) return walk(*w);
    if (auto* a = std::get_if<net::Event::Action>(&ev)) {
        if (a->target == HERO_ID) attacks_hero(*a);
        return true;
    }
    if (auto* s = std::get_if<net::Event::SkillUsed>(&ev)) return cast(s->skill, s->caster, s->target, std::nullopt, 0, 0);
    if (auto* s = std::get_if<net::Event::AreaSkill>(&ev))
        return cast(s->skill, s->caster, std::nullopt, s->byte, s->x, s->y);
    if (auto* l = std::get_if<net::Event::LookChanged>(&ev)) return look_change(*l), true;
    if (auto* r = std::get_if<net::Event::Raw>(&ev)) {
        // Marks are stored before the action and pose decoders run. Those accept only C1 frames
        // and the marks come only from C2 frames, so one raw frame has at most one of the three
        // effects.
        for (std::uint16_t id : fresh_ids(r->frame)) state.fresh.push_back(id);
        // A mark waits for its spawn among the same frame's events: marks of actors never
        // taken are not kept past a full view's worth.
        if (state.fresh.size() > MAX_IN_VIEW)
            state.fresh.erase(state.fresh.begin(), state.fresh.end() - std::ptrdiff_t(MAX_IN_VIEW));
        if (const auto a = action_frame(r->frame)) return action(*a);
        if (const auto pose = event_pose_frame(r->frame)) event_pose(*pose);
        return true;
    }
    return true;
}

// The list is filtered before `actors.forget` sees it: ids out of range, repeated or not in view
// are dropped one by one, and the rest of the list still goes through.
void Frame::leave(const net::Event::LeftView& l) {
    log::debug("actors: gone {}", l.ids);
    std::vector<std::uint16_t> ids;
    ids.reserve(l.ids.size());
    for (std::uint16_t id : l.ids) {
        if (!in_range(id)) log::debug("actors: id {} leaving view is out of range, dropped", id);
        else if (std::find(ids.begin(), ids.end(), id) != ids.end())
            log::debug("actors: id {} listed twice in one leave, the second dropped", id);
        else if (!actors.try_get(id)) log::debug("actors: id {} left view but was never in it, dropped", id);
        else ids.push_back(id);
    }
    for (auto [id, e] : actors.forget(ids)) {
        // The actor is read before drop, which would erase a staged entry and leave `v` dangling.
        // The leaving time is noted only for living actors that have an owner and are not of kind
        // 700 or 701.
        if (auto v = find_entity(e)) {
            const Actor& a = *v->a;
            if (a.owner && a.kind != 700 && a.kind != 701 && !a.dead) state.left[id] = now;
            if (a.look) log::info("actors: player {} ({}) left our view, removed", a.name, id);
        }
        drop(e);
    }
}

// [SECTION] Moves and walks

bool Frame::moved(const net::Event::Moved& m) {
    if (!m.who) return true;
    if (!in_range(*m.who)) {
        log::debug("actors: a move of id {} is out of range, dropped", *m.who);
        return true;
    }
    auto v = find(*m.who);
    if (!v) return false;
    Actor& a = *v->a;
    Transform& t = *v->t;
    const Tile to{m.x, m.y};
    if (v->ball) {
        Ball& b = *v->ball;
        // The spin comes from the difference between the old and new tile, so it has to be worked
        // out before `a.tile` is overwritten below. A kick from 10,10 to 12,9 gives spins of 400
        // and 800.
        b.spin[0] = float(a.tile.y - to.y) * 400.0f;
        b.spin[1] = float(to.x - a.tile.x) * 400.0f;
        b.rise = 20.0f;
        bombs.write(effects::Bomb{t.translation});
        sfx.write(audio::SfxAt{"Sound/iButtonMove.wav", t.translation});
        log::debug("actors: the ball is kicked ({}, {})", b.spin[0], b.spin[1]);
    }
    a.tile = to;
    // The remaining steps of an earlier walk are discarded, as they would lead on from a tile the
    // actor has just been moved off.
    a.path.clear();
    a.pose.reset();
    if (!a.dead && v->anim) switch_to(*v->anim, a.idle.action, a.idle.speed, true);
    const glm::vec2 c = centre_of(to);
    const float d = glm::length(glm::vec2(t.translation.x, t.translation.y) - c);
    // Unlike snap_or_glide, this also puts dead actors straight on their tile, so a corpse never
    // glides.
    if (d >= SNAP || a.dead || trap_like(a.kind, crown_open)) t.translation = {c.x, c.y, ground_at(c)};
    else a.glide = GLIDE;
    return true;
}

bool Frame::walk(const net::Event::Walk& w) {
    if (!in_range(w.id)) {
        log::debug("actors: a walk of id {} is out of range, dropped", w.id);
        return true;
    }
    const Tile from{w.bytes[0], w.bytes[1]}, to{w.bytes[2], w.bytes[3]};
    auto v = find(w.id);
    if (!v) {
        log::info("actors: walk of {} to {},{} held until it is in the world", w.id, to.x, to.y);
        return false;
    }
    Actor& a = *v->a;
    Transform& t = *v->t;
    if (trap_like(a.kind, crown_open)) {
        log::info("actors: trap {} stays at {},{} (a walk to {},{} is ignored)", w.id, a.tile.x, a.tile.y, to.x, to.y);
        return true;
    }
    if (a.dead) return true;
    // A gap of up to 2 tiles on either axis is tolerated and made up by walking from the actor's
    // own tile. At 10,10 a walk starting at 12,12 is simply routed on, while one starting at 13,10
    // first moves the actor to that start.
    if (std::max(std::abs(a.tile.x - from.x), std::abs(a.tile.y - from.y)) > 2) {
        log::info("actors: {} catches up from {},{} to {},{} before its next walk", a.id, a.tile.x, a.tile.y, from.x,
                  from.y);
        a.tile = from;
        a.path.clear();
        snap_or_glide(a, t, from);
    }
    route(a.path, a.tile, to);
    const std::size_t routed = a.path.size();
    // An actor already on `to` can get an empty route; the tile is then pushed so that the walk
    // has at least one step. `routed` keeps the count from before this.
    if (a.path.empty() || a.path.back() != to) a.path.push_back(to);
    if (a.kind && !a.look) {
        const glm::vec2 drawn{t.translation.x, t.translation.y};
        const float behind = glm::length(drawn - centre_of(from)) / 100.0f;
        // The length still to cover is measured from where the monster is drawn: first to its
        // tile's centre, then 100 units for a straight step and about 141 for a diagonal one.
        // Steps 11,11 and 12,11 from 10,10 add about 241.
        float length = glm::length(drawn - centre_of(a.tile));
        Tile prev = a.tile;
        for (const Tile& s : a.path) {
            length += 100.0f * std::hypot(float(s.x - prev.x), float(s.y - prev.y));
            prev = s;
        }
        // This counts the steps of the walk as the server gave it, from `from`. If the actor
        // stands elsewhere a second path is needed, so one walk can use two of the frame's
        // searches.
        const std::size_t n = from == a.tile ? routed : tile_path(from, to).size();
        a.pace = pace_of(a, behind, length, n);
        const bool summon = a.owner && a.kind != 700 && a.kind != 701;
        // Here the speed serves only the log line: 100 units a step make 0.6 s at 166.67, 0.4 s at
        // 250 and about 0.27 s at 375. The pace is set above without it.
        const float speed = !summon ? 166.67f : a.kind == 11 ? 375.0f : 250.0f;
        log::debug("actors: monster {} ({}) walks {},{} -> {},{}, {} steps, {:.1f}s a step, {:.1f} tiles behind the server: "
                  "pace x{:.2f}",
                  a.id, *a.kind, from.x, from.y, to.x, to.y, n, 100.0f / speed, behind, a.pace);
    }
    return true;
}

// The staged components are moved out, so this must run once, after the last event; a View taken
// from `staged` earlier would see emptied values.
void Frame::finish() {
    for (auto& [bits, s] : staged) {
        auto e = commands.entity(Entity::from_bits(bits));
        e.insert(std::move(s.actor)).insert(s.transform);
        if (s.anim) e.insert(std::move(*s.anim));
        if (s.ball) e.insert(*s.ball);
    }
}

// [SECTION] Systems

void forget_map(Commands commands, ResMut<Actors> actors, MessageReader<world::MapSwitched> switched) {
    bool any = false;
    // The loop has no early exit, so several switches read together cause one clearing, and they
    // are read even when there are no actors to forget.
    for (const auto& s : switched.read()) (void)s, any = true;
    if (!any || actors->by_id.empty()) return;
    log::info("actors: map switched, {} forgotten", actors->by_id.size());
    for (auto& [id, e] : actors->by_id) commands.entity(e).despawn();
    actors->by_id.clear();
}

void on_server(Commands commands, MessageReader<online::NetEvent> events, ResMut<Actors> actors, IntakePlace place,
               std::optional<assets::Loader> loader, LiveQuery live, HeroQuery heroes, Local<Intake> state, IntakeFx fx) {
    const auto& [map, time, siege] = place;
    // The values follow the field order of Frame, which mostly keeps references to this call's
    // parameters and must not outlive it. Without a siege resource `crown_open` is false, so the
    // crown counts as closed.
    Frame f{commands, actors.bypass_change_detection(), *state, map ? &map->get() : nullptr,
            loader ? &*loader : nullptr, live, heroes, fx.sfx, fx.bombs, fx.spirits, *fx.roll, time->elapsed_secs(),
            siege && (*siege)->crown_open};
    // Taking the list out first gives each held event exactly one more try: a second failure drops
    // it, and only events from this run refill `state->held`. The retries come before the new
    // events, so they see no spawn from this run.
    std::vector<net::Event> held = std::move(state->held);
    state->held.clear();
    for (const net::Event& ev : held)
        if (!f.handle(ev)) log::debug("actors: an event for an actor still not in view, dropped");
    for (const online::NetEvent& m : events.read()) {
        if (clears_view(m.event)) {
            f.clear_view();
            continue;
        }
        if (!f.handle(m.event)) state->held.push_back(m.event);
    }
    f.finish();
}

}  // namespace actors
