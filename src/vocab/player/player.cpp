// The hero's pure helpers: paths from the hero's tile under the map's and the hero's rules, the
// click's debug text, the move marker's life, and the orbit camera's zoom and placement.
#include "vocab/player/player.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include <glm/glm.hpp>

#include "wings_zones/wings_zones.hpp"
#include "worlds/worlds.hpp"

namespace player {

using engine::render::Transform;

namespace {

// The neighbour rules of one search, as a small value the finder calls per tile.
struct Rules {
    // Callers fill map, hero and flies by position, so these three must keep their order. Both
    // pointers are borrowed for the length of one search.
    const world::Map* map = nullptr;
    const Player* hero = nullptr;
    bool flies = false;
    bool off_gates = false;     // no gate tile but the start
    bool off_safe = false;      // no safe-zone tile (the helper leaving from outside town)
    bool operator()(std::int32_t x, std::int32_t y) const {
        const auto& attr = map->terrain.attr;
        // This test has to come first: it rejects tiles off the grid or past the array, which is
        // what keeps the attr index below in range.
        if (!walkable(attr, x, y)) return false;
        if (!hero->refused.empty() && hero->refused.contains(Tile{x, y})) return false;
        // A flying hero skips the zone rule altogether.
        if (!flies && !wings_zones::allowed(map->number, x, y, false)) return false;
        // The hero's own tile is where these searches start, so it stays allowed even when it is a
        // gate.
        if (off_gates && Tile{x, y} != hero->tile && worlds::gate_at(map->number, x, y)) return false;
        // Bit 0 marks a safe tile. Since walkable lets only the values 0 and 1 through, this
        // leaves only tiles whose value is 0.
        if (off_safe && (attr[std::size_t(x) + 256 * std::size_t(y)] & 1)) return false;
        return true;
    }
};

// The range test runs before the casts because a negative coordinate would turn into a huge index.
// A tile without an attribute counts as not safe.
bool safe_tile(const world::Map& map, Tile t) {
    if (t.x < 0 || t.y < 0 || t.x > 255 || t.y > 255) return false;
    const std::size_t i = std::size_t(t.x) + 256 * std::size_t(t.y);
    return i < map.terrain.attr.size() && (map.terrain.attr[i] & 1);
}

std::deque<Tile> run(const Rules& rules, Tile start, std::int32_t gx, std::int32_t gy) {
    // One finder per thread keeps its buffers warm between calls. Its result is overwritten by the
    // next search, so the path is copied out before returning.
    thread_local PathFinder finder;
    const auto& r = finder.search(start, {gx, gy}, rules);
    return {r.begin(), r.end()};
}

}  // namespace

// The refused tiles, the unanswered last step, the held pose and the facing are left as they are.
void Player::stop_errands() {
    path.clear();
    goal.reset();
    attack.reset();
    pick.reset();
    talk.reset();
    operate.reset();
}

// Gates and safe tiles are open here; refused tiles and the wings zones still apply.
std::deque<Tile> Player::path_any(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const {
    return run(Rules{&map, this, wings_zones::flies(look)}, tile, goal_x, goal_y);
}

std::deque<Tile> Player::path_to(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const {
    Rules r{&map, this, wings_zones::flies(look)};
    if (helper_drives) {
        r.off_gates = true;
        // Decided once, from the tile the hero stands on: starting on a safe tile he may cross
        // others to get out, starting outside he may enter none.
        r.off_safe = !safe_tile(map, tile);
    }
    return run(r, tile, goal_x, goal_y);
}

std::deque<Tile> Player::path_off_gates(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const {
    Rules r{&map, this, wings_zones::flies(look)};
    r.off_gates = true;
    return run(r, tile, goal_x, goal_y);
}

std::string to_string(const Click& c) {
    struct V {
        std::string operator()(const Click::Walk& w) const { return fmt::format("Walk(({}, {}))", w.tile.x, w.tile.y); }
        std::string operator()(const Click::Attack& a) const { return fmt::format("Attack({})", a.id); }
        std::string operator()(const Click::Talk& t) const { return fmt::format("Talk({})", t.id); }
        std::string operator()(const Click::Pick& p) const {
            return fmt::format("Pick(({}, ({}, {})))", p.id, p.tile.x, p.tile.y);
        }
    };
    return std::visit(V{}, c.kind);
}

bool marker_stays(const MoveMarker& marker, const Player& hero) {
    // The goal is compared with the clicked tile, not with marker.end, because the path to a
    // blocked goal ends on another tile.
    return hero.goal && *hero.goal == marker.tile && !hero.path.empty();
}

float zoom(std::optional<std::string_view> value) {
    if (!value) return 1300;
    float v = 0;
    auto s = *value;
    // std::from_chars does not accept a leading plus, so one is dropped: "+900" reads as 900.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text, so "900x" gives 1300. The parser also takes "inf" and
    // "nan", which the last test turns away.
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return 1300;
    return v;
}

Transform cam_at(glm::vec3 hero, float yaw, float distance) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    // The ground part points against the camera's offset (c, s), hence back towards the hero, at a
    // fixed pitch of about 41.5 degrees below the horizon.
    glm::vec3 dir(-0.7489557f * c, -0.7489557f * s, -0.6626201f);
    const float len = glm::length(dir);
    // With a yaw that is not finite the length is NaN, the comparison fails and the direction
    // becomes straight down.
    dir = len > 0 && std::isfinite(len) ? dir / len : glm::vec3(0, 0, -1);
    // At yaw -45 degrees and distance 1300 the camera stands about (+919, -919, +1150) from the
    // hero.
    const glm::vec3 at(hero.x + c * distance, hero.y + s * distance, hero.z + distance - 150);
    return Transform::from_translation(at).looking_at(at + dir, glm::vec3(0, 0, 1));
}

}  // namespace player
