// daredor::tower (the boss map's walk attributes follow the tower of refinement) and
// daredor::zodo_scene (the ground hidden over the void, Zodo's body rising and sinking).
#include <fmt/format.h>

#include "daredor/systems.hpp"
#include "engine/log/log.hpp"
#include "maps_dir/maps_dir.hpp"
#include "vorn/files.hpp"
#include "vorn/terrain.hpp"

namespace daredor {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// Row-major index of tile (79,183) in the 256-wide walk map: 183 * 256 + 79 = 46927. It is only
// used to report the outcome in the log.
constexpr std::size_t CRYSTAL = 183 * 256 + 79;

// Both walk maps must load before anything is merged, so a missing file leaves the terrain exactly
// as it was. merge_tower then works directly on the map's live and kept attributes.
void open_tower(world::Map& m) {
    const std::filesystem::path folder = vorn::data_dir() / fmt::format("World{}", m.info.world);
    const auto closed = vorn::read_att(folder / "EncTerrain40.att");
    const auto open = vorn::read_att(folder / "EncTerrain401.att");
    if (!closed || !open) {
        log::warn("daredor: no EncTerrain40/401.att in {}: the tower's walk map stays closed", folder.string());
        return;
    }
    vorn::Terrain& t = m.terrain;
    const std::size_t freed = merge_tower(t.attr, t.attr_kept, *closed, *open, t.changed);
    // The size test comes first, so the index is not read past the end of a short or empty map.
    // Values 0 and 1 count as walkable, since bit 0 alone does not block a tile.
    const bool walkable = t.attr.size() > CRYSTAL && t.attr[CRYSTAL] < 2;
    log::info("daredor: tower walk map open: {} tiles freed as EncTerrain401.att has them; the crystal (79,183) {}", freed,
              walkable ? "walkable" : "blocked");
}

}  // namespace

// Acts only when the wanted state differs from the applied one. Off the boss map it returns before
// touching tower_applied, so a change made elsewhere is carried out once the boss map is loaded.
void tower(ResMut<Daredor> ev, std::optional<ResMut<world::Map>> map) {
    if (!map || (*map).read().number != BOSS_MAP || ev.read().tower_open == ev.read().tower_applied) return;
    // Recorded before the work is done, so a failed load is logged once and not tried again until
    // tower_open changes.
    ev->tower_applied = ev.read().tower_open;
    world::Map& m = **map;
    if (ev.read().tower_open) return open_tower(m);
    (void)m.terrain.use_server_walk_map(maps_dir() / fmt::format("Terrain{}.att", m.info.world));
    log::info("daredor: tower walk map closed (the server's again)");
}

void zodo_scene(Res<Daredor> ev, std::optional<Res<world::Map>> map, ResMut<world::GroundHidden> ground,
                Query<const world::MapObject, Mut<engine::render::Transform>, Mut<engine::render::Visibility>,
                      Without<player::Player>>
                    objects,
                std::optional<Res<Clock>> clock, Local<std::optional<std::pair<std::uint8_t, std::uint8_t>>> logged) {
    const Daredor& d = *ev;
    const bool on_map = map && (*map)->number == BOSS_MAP;
    // Off the boss map this is false, so leaving it brings the ground back whatever the state
    // still says.
    const bool hidden = on_map && d.state != 3 && d.state != 4 && d.state != 5;
    if (ground.read().hidden != hidden) {
        ground->hidden = hidden;
        log::info("daredor: Zodo scene {} (state {} detail {})", hidden ? "on, no ground" : "off, ground drawn", d.state, d.detail);
    }
    if (!on_map) {
        // Forgetting the last logged pair makes the next visit count as a first pass, which starts
        // the body sunk again.
        logged->reset();
        return;
    }
    for (auto [object, transform, visibility] : objects) {
        if (object.type != 0) continue;
        float z = transform.read().translation.z;
        // No pair logged yet means the first pass on this map: a body placed above the sunk mark
        // starts from ZODO_SUNK, and zodo_z moves it from there. Later passes continue from the
        // height it has.
        if (!*logged && z > ZODO_SUNK_AT) z = ZODO_SUNK;
        z = zodo_z(d.state, d.detail, z, clock ? (*clock)->delta_secs() : 0.0f);
        if (transform.read().translation.z != z) transform->translation.z = z;
        const auto vis = z <= ZODO_SUNK_AT ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
        visibility.set_if_neq(vis);
        const std::pair pair{d.state, d.detail};
        // Logs once for each change of state or detail. Storing the pair also ends the first pass,
        // so it must come after the starting height is chosen.
        if (*logged != pair) {
            *logged = pair;
            log::info("daredor: Zodo's body at z {} ({}), state {} detail {}", z, z <= ZODO_SUNK_AT ? "sunk" : "shown", d.state,
                      d.detail);
        }
        // Only the first object of type 0 is the body; any further one is left alone.
        return;
    }
}

}  // namespace daredor
