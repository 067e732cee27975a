// Walking, gliding and placing actors: each living actor follows the tiles the server gave it
// at the pace the server's timing implies, faces where it goes, glides onto corrected tiles,
// and plays its idle, walk or run action. Fixed and hovering monsters hold their places.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "actors/rules.hpp"
#include "assets/animated.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/log/log.hpp"
#include "vocab/player/stance.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace actors {

namespace log = engine::log;
using engine::render::Transform;

namespace {

constexpr float SNAP = 600.0f;    // a correction this far or farther jumps instead of gliding
constexpr float GLIDE = 0.6f;     // seconds of a glide to a corrected tile
constexpr float RUN_ABOVE = 300;  // players faster than this run

float degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

}  // namespace

bool trap_like(std::optional<std::uint16_t> kind, bool crown_open) {
    if (!kind) return false;
    const std::uint16_t k = *kind;
    return (k >= 100 && k <= 110) || k == 204 || (k == 216 && !crown_open);
}

bool safe_at(const std::vector<std::uint8_t>& attr, Tile t) {
    if (t.x < 0 || t.y < 0 || t.x > 255 || t.y > 255) return false;
    const std::size_t i = std::size_t(t.x) + 256 * std::size_t(t.y);
    return i < attr.size() && (attr[i] & 1);
}

glm::vec2 centre_of(Tile t) { return {(float(t.x) + 0.5f) * 100.0f, (float(t.y) + 0.5f) * 100.0f}; }

float ground(const world::Map* map, float x, float y) { return map ? map->terrain.height_at(x, y) : 0.0f; }

float yaw_of(std::uint8_t dir) {
    const std::size_t d = dir & 7;
    return degrees(std::atan2(float(player::DIR_Y[d]), float(player::DIR_X[d]))) + 90.0f;
}

glm::quat turn(float yaw_degrees) {
    return glm::angleAxis(yaw_degrees * std::numbers::pi_v<float> / 180.0f, glm::vec3(0, 0, 1));
}

void switch_to(assets::Animated& a, std::uint64_t action, float speed, bool looping) {
    a.change_action(std::size_t(action), speed, looping);
}

float height_offset(const Actor& a, std::uint16_t map) {
    if (!a.look) return a.lift;
    const auto& pet = (*a.look)[player::PET];
    if (a.safe || !pet || pet->group != 13) return 0;
    if (pet->index == 3) return worlds::is_horn_flight_map(map) ? 90.0f : 30.0f;
    return 0;
}

float step_speed(glm::vec2 d, float slow, float pace) {
    const float ax = std::abs(d.x), ay = std::abs(d.y);
    const bool diagonal = std::min(ax, ay) > 0.4f * std::max(ax, ay);
    const float length = diagonal ? 141.42136f : 100.0f;
    const float move = diagonal ? 520.0f : 400.0f;
    return length / (0.3f * (1.0f + std::floor(move / slow / 300.0f))) * pace;
}

bool step_timed(const Actor& a) { return a.kind && (!a.owner || *a.kind == 700 || *a.kind == 701); }

namespace {

// Fixed and hovering monsters stand on their offset from the tile, the hovering ones bobbing.
void hold_place(const Actor& a, Transform& t, const WalkEnv& env, float h) {
    const glm::vec2 p = centre_of(a.tile) + glm::vec2(a.place_offset[0], a.place_offset[1]);
    const float z =
        a.place_mode == 1 ? a.hover_height + 5.8f * std::sin(2.0f * env.elapsed) : ground(env.map, p.x, p.y) + h;
    t.translation = {p.x, p.y, z};
    t.rotation = turn(a.place_yaw);
}

// A glide eases onto a corrected tile; a monster walks through it.
void glide(Actor& a, assets::Animated* anim, Transform& t, const WalkEnv& env, float h, float f) {
    a.glide -= env.delta;
    const glm::vec2 c{t.translation.x, t.translation.y};
    const glm::vec2 target = centre_of(a.tile);
    const glm::vec2 p = a.glide > 0 ? c + (target - c) * (1.0f - std::pow(0.8f, 25.0f * env.delta)) : target;
    t.translation = {p.x, p.y, ground(env.map, p.x, p.y) + h};
    if (anim && a.kind && !a.pose && (anim->looping || anim->finished()))
        switch_to(*anim, a.walk.action, a.walk.speed * f, true);
}

// Units a second off the step timing: a monster's fixed pace, a player's by its gear.
float walk_speed(const Actor& a, const WalkEnv& env, std::uint16_t map_no, float f) {
    if (!a.look) return (a.kind == 11 ? 375.0f : 250.0f) * f * a.pace;
    const bool safe = env.map && safe_at(env.map->terrain.attr, a.tile);
    return player::move_speed(a.class_, *a.look, safe, map_no == worlds::MAP_REVAVO, a.walk_time) * f * a.pace;
}

// Walks from `p` toward the tile and on along the path for this frame's time; where it ends.
glm::vec2 walk_path(Actor& a, glm::vec2 p, float budget, bool timed, float v, float f) {
    while (true) {
        const glm::vec2 target = centre_of(a.tile);
        const glm::vec2 d = target - p;
        const float len = glm::length(d);
        const float speed = timed ? step_speed(d, f, a.pace) : v;
        if (!(speed > 0)) break;
        if (len > speed * budget) {
            p += d / len * speed * budget;
            break;
        }
        p = target;
        if (a.path.empty()) break;
        a.tile = a.path.front();
        a.path.pop_front();
        ++a.tiles_walked;
        budget -= len / speed;
    }
    return p;
}

// Time walking counts up; a stop resets it and the pace, and sums up a summon's walk.
void count_walk(Actor& a, bool moved, float delta) {
    if (moved) {
        a.walk_time += delta;
        return;
    }
    if (a.path.empty()) a.pace = 1.0f;
    if (a.tiles_walked != 0) {
        if (a.owner && a.kind != 700 && a.kind != 701 && a.walk_time > 0)
            log::info("actors: summon {} walked {} tiles in {:.2f} s ({:.2f} tiles a second)", a.id, a.tiles_walked,
                      a.walk_time, float(a.tiles_walked) / a.walk_time);
        a.tiles_walked = 0;
    }
    a.walk_time = 0;
}

// A held pose ends when the actor moves or its action changed; true while it holds.
bool pose_holds(Actor& a, const assets::Animated* anim, bool moved) {
    if (!a.pose) return false;
    if (!moved && !(anim && anim->action != *a.pose)) return true;
    log::info("actors: {} ends pose {} (moving {}, action {})", a.name, *a.pose, moved, anim ? anim->action : 0);
    a.pose.reset();
    return false;
}

// Idle, walk or run by the move and the speed; a one-shot action plays out unless moving.
void pick_action(const Actor& a, assets::Animated& anim, bool moved, float v, float f, float walked) {
    const bool monster = !a.look;
    const bool one_shot = !anim.looping && !anim.finished();
    if (one_shot && !moved) return;
    Act want = a.idle;
    float speed = a.idle.speed;
    if (moved && v > RUN_ABOVE && !monster) want = a.run, speed = a.run.speed * f;
    else if (moved) want = a.walk, speed = a.walk.speed * f;
    if (one_shot && !monster)
        log::info("actors: player {} ({}) walks {:.2f} units (glide {:.2f}, path {}): its action {} cut at frame {:.1f}",
                  a.name, a.id, walked, a.glide, a.path.size(), anim.action, anim.frame);
    switch_to(anim, want.action, speed, true);
}

}  // namespace

void walk_one(Actor& a, assets::Animated* anim, Transform& t, const WalkEnv& env) {
    if (a.dead) return;
    const std::uint16_t map_no = env.map ? env.map->number : 0;
    const float h = height_offset(a, map_no);
    if (a.place_mode != 2) return hold_place(a, t, env, h);
    // The slow buff (56) halves every speed.
    const float f = env.buffs && env.buffs->has(a.id, 56) ? 0.5f : 1.0f;
    if (a.glide > 0) return glide(a, anim, t, env, h, f);

    const glm::vec2 c{t.translation.x, t.translation.y};
    const bool timed = !a.look && step_timed(a);
    const float v = walk_speed(a, env, map_no, f);
    const glm::vec2 p = walk_path(a, c, env.delta, timed, v, f);
    const bool moved = p.x != c.x || p.y != c.y;
    count_walk(a, moved, env.delta);
    t.translation.z = ground(env.map, p.x, p.y) + h;
    if (moved) {
        t.translation.x = p.x;
        t.translation.y = p.y;
        t.rotation = turn(degrees(std::atan2(p.y - c.y, p.x - c.x)) + 90.0f);
    }
    if (pose_holds(a, anim, moved) || !anim) return;
    pick_action(a, *anim, moved, v, f, glm::length(p - c));
}

std::pair<bool, float> settle(Actor& a, Transform& t, const world::Map* map, bool crown_open) {
    const Tile end = a.path.empty() ? a.tile : a.path.back();
    const glm::vec2 target = centre_of(end);
    const float dist = glm::length(target - glm::vec2(t.translation.x, t.translation.y));
    if (a.path.empty() && dist < 1.0f) {
        t.translation.x = target.x;
        t.translation.y = target.y;
        return {false, 0.0f};
    }
    a.tile = end;
    a.path.clear();
    if (trap_like(a.kind, crown_open) || dist >= SNAP) t.translation = {target.x, target.y, ground(map, target.x, target.y)};
    else a.glide = GLIDE;
    return {true, dist / 100.0f};
}

float pace_of(const Actor& a, float behind, float length, std::size_t steps) {
    const bool summon = a.owner && a.kind != 700 && a.kind != 701;
    const float speed = !summon ? 166.67f : a.kind == 11 ? 375.0f : 250.0f;
    if (summon && (a.kind == 760 || a.kind == 761) && steps > 0) {
        const float f = a.kind == 760 ? 0.25f : 0.45f;
        return std::clamp(length / (f * float(steps)) / speed, 0.5f, 3.0f);
    }
    return behind <= 1.0f ? 1.0f : std::min((behind - 1.0f) * 0.5f + 1.0f, 2.5f);
}

}  // namespace actors
