// The hero's walk: speed, timers, the glide to a corrected tile, the step per tile with at most
// two unanswered, and the server's answers (echoes, position reports, respawns, entering the
// world, class steps, the event castle). Depends on net (the step packet) and world (terrain).
#include "player/walk.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "assets/animated.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "net/net.hpp"
#include "player/internal.hpp"
#include "vocab/player/stance.hpp"
#include "wings_zones/wings_zones.hpp"

namespace player {

using namespace internal;
namespace log = engine::log;

namespace {

// Seconds, counted in frame time by awaits_echo and walk_timers; GLIDE_LIMIT below is a distance
// in world units.
constexpr float ECHO_GIVE_UP = 10.0f;
constexpr float REFUSED_FOR = 30.0f;
constexpr float GLIDE_LIMIT = 600.0f;
constexpr float GLIDE_SECONDS = 0.6f;

// True only for an item of group 13 in the PET slot with one of the given indexes; an empty slot
// gives false.
bool mount(const net::WornSet& look, std::initializer_list<std::uint16_t> indexes) {
    const auto& p = look[PET];
    return p && p->group == 13 && std::find(indexes.begin(), indexes.end(), p->index) != indexes.end();
}

// The result is the index into DIR_X and DIR_Y that the step packet carries. A tile that no single
// table entry reaches from `from` gives none, and take_step then drops the path.
std::optional<std::uint8_t> dir_to(Tile from, Tile to) {
    for (std::uint8_t d = 0; d < 8; ++d)
        if (from.x + DIR_X[d] == to.x && from.y + DIR_Y[d] == to.y) return d;
    return std::nullopt;
}

// Send times must go whenever unechoed is reset, otherwise a later echo would be paired with the
// time of an older step.
void forget_sent(Rtt* rtt) {
    if (rtt) rtt->sent.clear();
}

void to_idle(Heard& h, std::uint16_t map) {
    if (!h.anim) return;
    const bool unarmed = unarmed_on(map, h.hero.safe);
    const Act idle = stance_on(map, h.hero.class_, h.hero.look, h.hero.safe, unarmed).idle;
    switch_action(*h.anim, idle.action, idle.speed, true);
}

void drop_pose(Player& hero) {
    if (!hero.pose) return;
    log::info("player: pose {} ends", *hero.pose);
    hero.pose.reset();
}

// Settles a position report about the hero. A near report on the same map starts a glide; a map
// move or a far one snaps through place. Either way the two-step allowance is full again.
void moved(Heard& h, const net::Event::Moved& m) {
    Player& p = h.hero;
    const bool map_move = m.map.has_value();  // the C3 1C 0F form carries the mark 1
    p.unechoed = 0;
    if (!map_move) {
        // One report settles one due move, but an entry at the front equal to HERO_ID stays until
        // it is cleared elsewhere, for instance when sword_wait runs out.
        if (!p.sword_moves.empty() && p.sword_moves.front() != HERO_ID) p.sword_moves.pop_front();
    } else {
        p.sword_moves.clear();
    }
    forget_sent(h.rtt);
    if (map_move && h.line) h.line->arrived();
    const Tile at{m.x, m.y};
    // last_step holds the tile left and the tile entered. A report naming the tile left means the
    // step was not accepted: after a step from (10, 10) to (11, 10), a report of (10, 10) puts
    // (11, 10) among the refused. The exchange empties last_step even without a match, so one step
    // is judged by one report at most.
    if (auto step = std::exchange(p.last_step, std::nullopt); step && step->first == at) {
        log::warn("server refused tile ({}, {}); avoiding it", step->second.x, step->second.y);
        p.refused.insert(step->second);
        // The timer is shared by the whole set, so each new refusal extends the older ones: tiles
        // refused at 0 s and 20 s are both forgotten at 50 s.
        p.refused_for = REFUSED_FOR;
        p.push = 0.4f;
    }
    const glm::vec3 c = tile_centre(at.x, at.y, 0);
    const float away = std::hypot(c.x - h.position.x, c.y - h.position.y);
    if (!map_move && away < GLIDE_LIMIT) {
        // The tile jumps at once while the figure stays behind; glide closes the gap over the next
        // frames. The old path started from another tile, so it goes too.
        p.tile = at;
        p.path.clear();
        p.goal.reset();
        p.glide = GLIDE_SECONDS;
        // Takes the longer of the two, so a refusal's 0.4 s becomes 0.6 s here and a longer push
        // already running is not cut short.
        p.push = std::max(p.push, GLIDE_SECONDS);
        // Actions 60 to 64 and 97 count as sword skills here and play to their end; anything else
        // gives way to the idle stance.
        const bool sword = h.anim && !h.anim->finished() &&
                           ((h.anim->action >= 60 && h.anim->action <= 64) || h.anim->action == 97);
        if (!sword && h.map) to_idle(h, h.map->number);
        log::info("player: pushed to ({}, {}), gliding{}", at.x, at.y, sword ? ", the sword skill plays on" : "");
        return;
    }
    p.tile = at;
    place(p, h.position, h.map, h.rtt);
}

}  // namespace

// [SECTION] Speed

bool runs(const net::WornSet& look, bool safe, float moving_for, float s) {
    // With pet 37 outside a safe zone the time on the move decides and the speed is ignored; in
    // all other cases a speed of exactly 300 still walks.
    if (mount(look, {37}) && !safe) return moving_for >= 0.8f;
    return s > 300;
}

bool busy(const assets::Animated& a) {
    // A looping action has no end to wait for, and one that has reached its last frame no longer
    // holds the hero.
    if (a.looping || a.frame >= a.last_frame()) return false;
    return (a.action >= 38 && a.action <= 156) || a.action == 230;
}

// [SECTION] Frames

bool step_echo(const std::vector<std::uint8_t>& f) {
    // The size test comes first, so the indexed reads stay inside a short frame.
    return f.size() > 8 && f[0] == 0xC1 && f[2] == 0xD4 && net::id_be(f, 3) == HERO_ID;
}

std::optional<std::uint8_t> class_step_of(const std::vector<std::uint8_t>& f) {
    if (f.size() <= 6 || f[0] != 0xC1 || f[2] != 0xA3) return std::nullopt;
    if (net::id_be(f, 3) != HERO_ID || (f[5] != 0xCC && f[5] != 0xC9)) return std::nullopt;
    // Bits 3 and 4 give k, the top three bits give top. 0x10 has k 2, so step 2; 0x68 has k 1 and
    // top 3, so step 3; 0x08 has k 1 and top 0, so step 1.
    const std::uint8_t k = (f[6] >> 3) & 3, top = f[6] >> 5;
    if (k == 2) return 2;
    if (k == 3 || (k == 1 && (top == 3 || top == 4))) return 3;
    return 1;
}

bool castle_opens(const std::vector<std::uint8_t>& f, std::uint16_t map) {
    if (f.size() < 4 || f[0] != 0xC1 || f[2] != 0x9B) return false;
    // The byte that opens differs by map: 0 on a zuzid map, 5 on an event map.
    return (worlds::is_zuzid_map(map) && f[3] == 0) || (worlds::is_event_map(map) && f[3] == 5);
}

// [SECTION] Walking

void walk_timers(Player& p, float dt) {
    // The countdowns stop at zero, so the tests for "greater than zero" elsewhere stay simple.
    p.push = std::max(p.push - dt, 0.0f);
    p.hold = std::max(p.hold - dt, 0.0f);
    p.click_lock = std::max(p.click_lock - dt, 0.0f);
    if (p.hold > 0) p.path.clear();
    if (!p.sword_moves.empty()) {
        // Runs only while moves are due. At zero the whole list is dropped, which lets
        // held_on_tile release the path.
        p.sword_wait -= dt;
        if (p.sword_wait <= 0) {
            log::info("player: {} sword skill move(s) of us never came; walking on", p.sword_moves.size());
            p.sword_moves.clear();
        }
    }
    if (p.refused_for > 0) {
        p.refused_for -= dt;
        if (p.refused_for <= 0) p.refused.clear();
    }
    if (p.dead) p.path.clear();
}

// Moves the figure only; the tile was already set by moved. The frame that ends the glide still
// returns true.
bool glide(Player& p, glm::vec3& position, float dt, const WalkWorld& w) {
    if (p.glide <= 0) return false;
    p.glide -= dt;
    const glm::vec3 target = tile_centre(p.tile.x, p.tile.y, 0);
    if (p.glide > 0) {
        // The share closed depends on time, not on the frame count: 0.04 s closes 20 percent, and
        // two frames of 0.02 s close the same. After 0.6 s about 3.5 percent is left, some 21
        // units of a 600 unit gap, which the last frame snaps away.
        const float k = 1.0f - std::pow(0.8f, 25.0f * dt);
        position.x += (target.x - position.x) * k;
        position.y += (target.y - position.y) * k;
    } else {
        position.x = target.x;
        position.y = target.y;
    }
    position.z = ground(w.map, position.x, position.y) + w.float_height;
    return true;
}

namespace {

// A developer map without a server: the figure slides to its tile's centre.
void slide_to_tile(Player& p, glm::vec2& pos, float budget) {
    const glm::vec3 c = tile_centre(p.tile.x, p.tile.y, 0);
    const glm::vec2 t(c.x, c.y);
    const float d = glm::length(t - pos);
    // When this holds d is above zero, so the division is sound even for a figure already on the
    // centre.
    if (d > budget) {
        pos += (t - pos) * (budget / d);
        return;
    }
    pos = t;
    p.path.clear();
}

// At most two steps go unanswered; after 10 s without an echo the walk goes on regardless.
// True while the walk waits.
bool awaits_echo(Player& p, float dt, Rtt* rtt) {
    if (p.unechoed < 2) {
        p.echo_wait = 0;
        return false;
    }
    // A zero echo_wait marks the first frame of a wait, so a stall is counted once and not per
    // frame.
    if (p.echo_wait == 0 && rtt) ++rtt->stalls;
    p.echo_wait += dt;
    if (p.echo_wait > ECHO_GIVE_UP) {
        log::warn("player: no echo for our steps in 10 s; walking on");
        // This frame still waits; the next call finds the count below two and lets the walk go on.
        p.unechoed = 0;
        p.echo_wait = 0;
        forget_sent(rtt);
    }
    return true;
}

// A sword skill's move still due, a zone move or an action that must end keeps the hero on its
// tile. True while it does; `waiting` keeps the wait line to one.
bool held_on_tile(Player& p, const WalkWorld& w, bool& waiting) {
    if (!p.sword_moves.empty() && !p.path.empty()) {
        if (!waiting)
            log::info("player: walk waits for the sword skill's move ({} due, {:.1f} s at most)", p.sword_moves.size(),
                      p.sword_wait);
        waiting = true;
        return true;
    }
    // Unlike the other two waits, a zone move drops the path, so the hero does not resume it
    // afterwards.
    if (w.line && w.line->zone_moving()) {
        p.path.clear();
        return true;
    }
    if (w.busy && !p.path.empty()) {
        if (!waiting) log::info("player: walk waits for action {} to end (frame {:.1f})", w.action, w.frame);
        waiting = true;
        return true;
    }
    waiting = false;
    return false;
}

// Enters the next tile of the path and sends its step; false when the path ends or the tile is
// closed to the hero (the path is dropped then).
bool take_step(Player& p, const WalkWorld& w, std::uint16_t map, bool flies) {
    if (p.path.empty()) return false;
    const Tile next = p.path.front();
    // The tile is taken off before it is checked; that loses nothing, since a failed check clears
    // the rest as well.
    p.path.pop_front();
    const auto dir = dir_to(p.tile, next);
    const bool open = w.map && walkable(w.map->terrain.attr, next.x, next.y) &&
                      (flies || wings_zones::allowed(map, next.x, next.y, false));
    if (!dir || !open) {
        p.path.clear();
        return false;
    }
    // The packet names the tile being left plus a direction, so it must be sent before p.tile
    // changes.
    if (w.line) w.line->step(std::uint8_t(p.tile.x), std::uint8_t(p.tile.y), *dir);
    if (w.rtt) w.rtt->sent.push_back(std::chrono::steady_clock::now());
    ++p.unechoed;
    p.last_step = std::pair{p.tile, next};
    p.tile = next;
    return true;
}

// Moves `pos` along the path by `budget` units, entering tile after tile.
void follow_path(Player& p, glm::vec2& pos, float budget, float dt, const WalkWorld& w, std::uint16_t map) {
    const bool flies = wings_zones::flies(p.look);
    bool unused = false;
    bool& waiting = w.waiting ? *w.waiting : unused;
    while (true) {
        const glm::vec3 c = tile_centre(p.tile.x, p.tile.y, 0);
        const glm::vec2 target(c.x, c.y);
        const float d = glm::length(target - pos);
        if (d > budget) {
            pos += (target - pos) * (budget / d);
            return;
        }
        // Steps are taken only from a tile's centre. With a budget of 30 and 20 units to the
        // centre, the remaining 10 go toward the next tile in the same frame.
        pos = target;
        // The order matters: take_step pops the path and sends, so it may run only after both
        // waits have let the hero go.
        if (awaits_echo(p, dt, w.rtt) || held_on_tile(p, w, waiting) || !take_step(p, w, map, flies)) return;
        budget -= d;
    }
}

}  // namespace

Walked walk(Player& p, glm::vec3& position, glm::quat& rotation, float dt, const WalkWorld& w) {
    Walked out;
    out.start = position;
    const std::uint16_t map = w.map ? w.map->number : 0;
    // Read before the walk moves p.tile, so speed and moving_for follow the tile the frame began
    // on.
    const bool safe_start = w.map && tile_safe(*w.map, p.tile);
    float s = move_speed(p.class_, p.look, safe_start, map == worlds::MAP_REVAVO, p.moving_for);
    if (w.slowed) s /= 2;
    // Uses the halved speed: a slowed 400 becomes 200 and, without pet 37, counts as walking.
    out.ran = runs(p.look, p.safe, p.moving_for, s);
    glm::vec2 pos(position.x, position.y);
    if (w.local_map) slide_to_tile(p, pos, s * dt);
    else follow_path(p, pos, s * dt, dt, w, map);

    const glm::vec2 delta = pos - glm::vec2(out.start.x, out.start.y);
    out.changed = delta != glm::vec2(0.0f);
    position = {pos.x, pos.y, ground(w.map, pos.x, pos.y) + w.float_height};
    const glm::vec3 c = tile_centre(p.tile.x, p.tile.y, 0);
    // Measured from the start of the frame, so the frame that reaches the last centre still counts
    // as moved although the path is empty. A correction of under one unit does not turn the
    // figure.
    const bool off_centre = glm::length(glm::vec2(out.start.x, out.start.y) - glm::vec2(c.x, c.y)) >= 1.0f;
    out.moved = out.changed && (!p.path.empty() || off_centre);
    if (out.moved) {
        rotation = facing_way(delta.x, delta.y);
        p.face.reset();
    }
    // Standing still or starting on a safe tile restarts the count that move_speed and runs read.
    if (safe_start || !out.changed) p.moving_for = 0;
    else p.moving_for += dt;
    return out;
}

// The caller sets p.tile first, since the position is derived from it. The height is bare ground;
// walk and glide add the float height.
void place(Player& p, glm::vec3& position, const world::Map* map, Rtt* rtt) {
    p.unechoed = 0;
    p.sword_moves.clear();
    forget_sent(rtt);
    p.path.clear();
    p.goal.reset();
    p.glide = 0;
    drop_pose(p);
    const glm::vec3 c = tile_centre(p.tile.x, p.tile.y, 0);
    position = {c.x, c.y, ground(map, c.x, c.y)};
}

// [SECTION] Server events

void map_switched(Heard& h) {
    Player& p = h.hero;
    p.unechoed = 0;
    p.sword_moves.clear();
    forget_sent(h.rtt);
    // Refused tiles are bare coordinates and would otherwise apply to the same spots on the new
    // map.
    p.refused.clear();
    p.stop_errands();
    if (h.anim && !h.anim->looping && h.anim->frame < h.anim->last_frame()) {
        log::info("player: action {} under way at the map change ends, stance", h.anim->action);
        to_idle(h, h.map ? h.map->number : 0);
    }
}

void hear(Heard& h, const net::Event& event) {
    Player& p = h.hero;
    if (const auto* raw = std::get_if<net::Event::Raw>(&event)) {
        const auto& f = raw->frame;
        if (step_echo(f)) {
            // Stops at zero because an echo may arrive after a report has already reset the count.
            p.unechoed = p.unechoed > 0 ? std::uint8_t(p.unechoed - 1) : 0;
            std::optional<Rtt::Summary> line;
            if (h.rtt && h.rtt->echo(std::chrono::steady_clock::now())) line = h.rtt->summary();
            if (line) log::info("net: rtt median {} ms, p95 {} ms, stalls {}", line->median, line->p95, line->stalls);
        } else if (auto step = class_step_of(f)) {
            p.class_step = *step;
            log::debug("player: class step now {}", *step);
        } else if (h.map && castle_opens(f, h.map->number)) {
            h.rotation = turn(PI);
            if (h.anim) switch_action(*h.anim, 228, 8.0f, false);
            log::info("player: the castle opens, rush");
        }
    } else if (const auto* m = std::get_if<net::Event::Moved>(&event)) {
        // A report without `who` is about the hero; those about others are ignored.
        if (!m->who) moved(h, *m);
    } else if (const auto* e = std::get_if<net::Event::EnteredWorld>(&event)) {
        p.class_ = e->class_;
        p.class_step = e->stage;
        const float s = e->class_ == 3 ? 0.88f : e->class_ == 4 ? 0.95f : e->class_ == 5 ? 0.92f : 0.9f;
        h.scale = glm::vec3(s);
        p.tile = {e->x, e->y};
        place(p, h.position, h.map, h.rtt);
    } else if (const auto* r = std::get_if<net::Event::Respawn>(&event)) {
        p.stop_errands();
        // The stance is chosen for the map named in the event, not for h.map.
        to_idle(h, r->map);
        p.tile = {r->x, r->y};
        place(p, h.position, h.map, h.rtt);
    } else if (const auto* d = std::get_if<net::Event::Death>(&event)) {
        if (!d->victim) return;
        const auto before = p.sword_moves.size();
        // Removes every entry of the victim: with 5, 7, 5 due, the death of 5 leaves 7 and logs
        // two.
        std::erase(p.sword_moves, *d->victim);
        if (const auto n = before - p.sword_moves.size())
            log::info("player: {} died, {} sword skill move(s) of us no longer due", *d->victim, n);
    }
}

}  // namespace player
