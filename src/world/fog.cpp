// Map fog: the engine's distance fog on the orbit camera follows the current map's record,
// measured from the hero, with the castle's own black fog in one corner of map 30.
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "world/systems.hpp"
#include "worlds/worlds.hpp"

namespace world {

namespace {

// Picks the distance fog the orbit camera should have and changes the component only when it
// differs. map_fog gathers the screen, map, hero and camera, wanted_fog turns them into a wish or
// nothing, and map_fog then inserts, replaces or removes. The zone test includes its edges and
// ignores height.
bool in_castle_zone(glm::vec3 p) {
    return p.x >= 16100 && p.x <= 19000 && p.y >= 18900 && p.y <= 22000;
}

}  // namespace

bool nofog() {
    // Read on the first call; later changes to the environment have no effect.
    static const bool off = env::present("VORN_NOFOG");
    return off;
}

std::optional<FogWant> wanted_fog(bool playing, const Map* map, std::optional<glm::vec3> hero, glm::vec3 camera,
                                  bool no_fog) {
    if (!playing || !map) return std::nullopt;
    // Tested before `no_fog` and the map's record, so the black fog stays on even when the switch
    // is set or the map has no fog.
    if (hero && map->number == worlds::MAP_VALLEY_OF_LOREN && in_castle_zone(*hero))
        return FogWant{engine::render::Color::linear(0, 0, 0, 1), 2000, 2700};
    if (no_fog || !hero || !map->info.fog) return std::nullopt;
    const worlds::Fog& fog = *map->info.fog;
    // The record counts from the hero but the fog from the eye, so the camera's distance is added:
    // a start of 1000 with the camera 800 away becomes 1800.
    const float d = glm::length(camera - *hero);
    return FogWant{engine::render::Color::linear8(fog.colour[0], fog.colour[1], fog.colour[2]), fog.start + d, fog.end + d};
}

void map_fog(Commands commands, std::optional<Res<Map>> map, std::optional<Res<Screen>> screen,
             Query<const engine::render::Transform, With<player::Player>> hero,
             Query<Entity, const engine::render::Transform, Opt<const engine::render::DistanceFog>, With<player::OrbitCam>> cams) {
    auto cam = cams.try_single();
    if (!cam) return;
    auto [e, transform, fog] = *cam;
    const bool playing = screen && (*screen)->current == login::Screen::Playing;
    std::optional<glm::vec3> at;
    if (auto h = hero.try_single()) at = (*h).translation;
    const auto want = wanted_fog(playing, map ? &map->get() : nullptr, at, transform.translation, nofog());
    if (want) {
        // Comparing whole units spares a new insert for tiny camera moves: 1800.1 and 1800.4 count
        // as equal.
        if (fog && fog->color == want->colour && std::round(fog->start) == std::round(want->start) &&
            std::round(fog->end) == std::round(want->end))
            return;
        commands.entity(e).insert(engine::render::DistanceFog{want->colour, want->start, want->end});
        if (!fog)
            engine::log::info("world: fog on ({} to {} off the eye)", std::round(want->start), std::round(want->end));
    } else if (fog) {
        commands.entity(e).remove<engine::render::DistanceFog>();
        engine::log::info("world: fog off");
    }
}

}  // namespace world
