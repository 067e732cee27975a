// daredor::direction: the tower event's camera shots (the camera flies to a fixed spot of the
// boss map and stays a while) and the hero's fall into Zodo's room after her death. Runs after
// the hero's control so that its writes to the hero's and the camera's transforms win.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "daredor/systems.hpp"
#include "engine/log/log.hpp"

namespace daredor {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

// Each frame works on a copy of the hero's transform: end_fall may close a running fall, choose
// may start or stop a shot, then fly or fall_ticks moves things on and the copy is written back
// once at the end. What lasts between frames sits in Direction, where seen holds the last (state,
// detail) pair handled. The fall check comes before choose, so that a new shot starts its flight
// from the restored height. A finished ZodoEnd shot starts the fall within the same frame.
constexpr float NEAR_START = 300;
constexpr float HOLD_SECS = 0.5f;
constexpr float CAMERA_FAR = 1.75f;

// A square test on x and y, with 100 units to a tile: a hero 300 off on both axes is still near.
// Height is left out because the fall itself changes it.
bool near(glm::vec3 a, glm::vec3 b) { return std::abs(a.x - b.x) <= NEAR_START && std::abs(a.y - b.y) <= NEAR_START; }

// Called on each frame of a shot or fall, so the hold is topped up to at least half a second; the
// max keeps a longer hold from being cut short.
void hold(player::Player& p) {
    p.hold = std::max(p.hold, HOLD_SECS);
    p.path.clear();
}

// Step 1: the fall ends when the server moved on or moved the hero away.
void end_fall(Direction& dir, const Daredor& ev, std::uint16_t map, Transform& hero) {
    const Fall& f = *dir.fall;
    const bool close = near(hero.translation, f.start_at);
    if (fall_goes_on(map, ev.state, ev.detail) && close) return;
    log::info("daredor: the hero's fall ends (state {} detail {})", ev.state, ev.detail);
    hero.rotation = f.start_rotation;
    // A hero moved elsewhere keeps the new height, since the old one belongs to the place where
    // the fall began.
    if (close) hero.translation.z = f.start_at.z;
    dir.fall.reset();
}

// Step 2: a new (state, detail) on the boss map may start a shot.
void choose(Direction& dir, const Daredor& ev, const world::Map* map, glm::vec3 hero, ResMut<ui::Panes>& panes) {
    // Forgetting seen lets the same pair start its shot again on the next visit.
    if (!map || map->number != BOSS_MAP) {
        if (dir.shot || dir.seen) {
            dir.fall.reset();
            dir.shot.reset();
            dir.cam = glm::vec3(0.0f);
            dir.timer = dir.fall_clock = 0;
            dir.seen.reset();
        }
        return;
    }
    const std::pair pair{ev.state, ev.detail};
    // Each pair is handled once, so a shot that has run its time doesn't start over while the
    // server stays at the same pair.
    if (dir.seen == pair) return;
    dir.seen = pair;
    if (const auto spot = shot_for(ev.state, ev.detail)) {
        // The middle of the tile: tile 196 gives 19650.
        dir.target = {float(spot->tile_x) * 100 + 50, float(spot->tile_y) * 100 + 50};
        dir.target_z = map->terrain.height_at(dir.target.x, dir.target.y);
        dir.shot = spot->shot;
        dir.shot_speed = spot->speed;
        dir.cam = hero;
        dir.timer = 0;
        (void)panes->close_sides();
        log::info("daredor: direction {}: the camera flies to ({},{})", name_of(spot->shot), spot->tile_x, spot->tile_y);
    } else if (dir.shot) {
        log::info("daredor: direction ends (state {} detail {})", ev.state, ev.detail);
        dir.shot.reset();
    }
}

// Step 3: the camera flies to the spot and stays; true when the shot ended this frame.
bool fly(Direction& dir, float dt, std::optional<ResMut<effects::Quake>>& quake, std::optional<ResMut<effects::Roll>>& roll) {
    // Speed counts units per tick at 25 ticks a second: speed 100 with a dt of 0.04 moves the
    // camera 100 units.
    const float step = dir.shot_speed * 25.0f * dt;
    const glm::vec3 spot{dir.target, dir.target_z};
    const float far = glm::length(spot - dir.cam);
    // Being farther than one step also means the distance isn't zero, so the division holds;
    // otherwise the camera snaps to the spot and can't overshoot.
    if (far > step) {
        dir.cam += (spot - dir.cam) / far * step;
        return false;
    }
    dir.cam = spot;
    dir.timer += dt;
    switch (*dir.shot) {
        case Shot::Notify:
            if (dir.timer < NOTIFY_SHAKE_SECS && quake && roll) {
                // For draws from 0 up to 1 this gives even degrees: 0 gives -6, 0.5 gives 0 and
                // 0.99 gives 4.
                const float r = (*roll)->draw();
                (*quake)->degrees = (std::floor(r * 6) - 3) * 2;
            }
            return dir.timer >= NOTIFY_SECS;
        case Shot::ZodoEnd:
        case Shot::Nightmare: return dir.timer >= SHOT_SECS;
        // Has no time limit: the camera stays until choose sees another pair or the map is left.
        case Shot::Victory: return false;
    }
    return false;
}

}  // namespace

void direction(ResMut<Direction> dir_res, Res<Daredor> ev_res, std::optional<Res<world::Map>> map_res, Heroes heroes, Cams cams,
               ResMut<ui::Panes> panes, std::optional<ResMut<effects::Quake>> quake, std::optional<ResMut<effects::Roll>> roll,
               std::optional<Res<Clock>> clock) {
    const Daredor& ev = *ev_res;
    const world::Map* map = map_res ? &**map_res : nullptr;
    const std::uint16_t map_no = map ? map->number : 0;
    // Off the boss map the work goes on only while a shot, a fall or a seen pair still has to be
    // cleared.
    if (map_no != BOSS_MAP && !dir_res.read().shot && !dir_res.read().seen && !dir_res.read().fall) return;
    auto hero = heroes.try_single();
    if (!hero) return;
    auto& [hero_t, player] = *hero;
    Direction& dir = *dir_res;
    const float dt = clock ? (*clock)->delta_secs() : 0.0f;
    Transform t = hero_t.read();
    if (dir.fall) end_fall(dir, ev, map_no, t);
    choose(dir, ev, map, t.translation, panes);
    auto cam = cams.try_single();
    const player::OrbitCam orbit = cam ? std::get<1>(*cam) : player::OrbitCam{};
    if (dir.shot) {
        hold(*player);
        // Copied because the optional is emptied before the kind is compared.
        const Shot shot = *dir.shot;
        if (fly(dir, dt, quake, roll)) {
            log::info("daredor: direction {} done", name_of(shot));
            dir.shot.reset();
            if (shot == Shot::ZodoEnd) {
                dir.fall = Fall{0, 0, 0, t.translation, t.rotation};
                dir.fall_clock = 0;
                log::info("daredor: the hero falls");
            }
        }
        if (dir.shot && cam) std::get<0>(*cam).set_if_neq(player::cam_at(dir.cam, orbit.yaw, orbit.distance * CAMERA_FAR));
    }
    if (dir.fall) {
        hold(*player);
        Fall& f = *dir.fall;
        fall_ticks(f, dir.fall_clock, dt);
        // Worked out from the start and the total drop, not from last frame's position, so other
        // moves of the hero during the fall don't add up.
        t.translation = f.start_at - glm::vec3(0, 0, f.drop);
        t.rotation = f.start_rotation * glm::angleAxis(glm::radians(f.pitch), glm::vec3(1, 0, 0));
        if (cam) std::get<0>(*cam).set_if_neq(player::cam_at(t.translation, orbit.yaw, orbit.distance));
    }
    hero_t.set_if_neq(t);
}

}  // namespace daredor
