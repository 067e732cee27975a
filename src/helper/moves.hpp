// Where the helper walks when it has nothing to fight: the roam area and roaming, following the
// party leader (by sight, else by the party list), the support mode's stay with the party and
// the gather waves that pull monsters together for an area skill.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "helper/target.hpp"
#include "helper/tick.hpp"

namespace helper {

// [SECTION] Roaming

// The tiles a flood fill over the 8 neighbours reaches from `centre` in `steps` steps, never
// entering a tile with any attribute bit (or off the map's table).
Area area_round(std::uint16_t map_number, Tile centre, std::int32_t steps, const world::Map& map);
// A walk for roaming: toward one of the five nearest monsters, else along the longest clear
// direction (shuffled by the clock), else back to the area's centre; empty when none goes.
std::deque<Tile> wander(const world::Map& map, const player::Player& hero, std::vector<Tile> monsters,
                        const std::optional<Area>& area, float now);

// [SECTION] Following

// The member to follow: the first one that is not the hero, with two members or more.
const party::Member* follow_target(const party::Party& party, std::string_view hero);
struct FollowIn {
    bool on = false;                  // the setting `follow`
    const party::Party* party = nullptr;
    std::string_view hero_name;
    std::optional<Tile> seen;         // the leader's actor in view (alive)
    std::optional<Tile> listed;       // its position from the party list
    Tile hero, home;
    std::int32_t reach = 0;           // circle radius + 1
    std::optional<Follow> last;
};
std::optional<Follow> follow(const FollowIn& in);

// [SECTION] Gathering

// The loose monster's tile with the most loose monsters within 2 tiles, ties nearer the hero,
// then the later entry.
std::optional<Tile> cluster(const std::vector<std::pair<std::uint16_t, Tile>>& monsters, Tile hero);
// The same choice, giving the monster's id.
std::optional<std::uint16_t> aim(const std::vector<std::pair<std::uint16_t, Tile>>& monsters, Tile hero);
// Some stranger within 3 tiles of some tile of `tiles`.
bool near_stranger(const std::vector<Tile>& tiles, const std::vector<Tile>& strangers);

struct WaveIn {
    std::uint32_t near = 0, loose = 0, target = 2;
    float now = 0;
    bool turned = false, reached = false, at_home = false, danger = false, low = false, special = false;
};
struct WaveOut {
    std::uint32_t state = 0;
    float since = 0;
    std::uint8_t action = 0;  // 0 hunt, 1 pull, 2 walk home, 3 hold and swing, 4 cast
    friend bool operator==(const WaveOut&, const WaveOut&) = default;
};
WaveOut wave(std::uint32_t state, const WaveIn& in, float since);

// [SECTION] The tick's steps

// Step 21: following the leader and the roam area (home follows the leader, or the hero).
void follow_and_area(Run& r);
// Step 24.1: a walk toward the leader; true when the run ends on it.
bool walk_to_leader(Run& r);
// Step 24.5: back to the nearest party member in view; true when the run ends.
bool stay_with_party(Run& r);
// Step 25's gather waves: what they decide for the choice this run.
Hold gather(Run& r);
// Step 25 with nothing chosen: roam, or walk home after standing idle.
void idle(Run& r);

}  // namespace helper
