// The automatic hunting helper's run state as other modules read it: helper::Helper (whether
// it runs or the player's acts pause it, its home and its roam area, and the tick's working
// memory), the server's answers (Status), the hunting modes (Mode), the start-or-stop message
// (Play) and what keeps a cast back (Lack). The helper's plug-in (helper/) fills it; without
// it nothing inserts the resource and readers take the helper as stopped. Header-only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "net/ids.hpp"
#include "vocab/player/path.hpp"

namespace helper {

using Tile = player::Tile;

inline constexpr std::uint16_t HERO = net::HERO_ID;  // the hero's object id in every server event
inline constexpr std::size_t AREA_CELLS = 256 * 256;

// The roam area: the tiles a flood fill from `centre` reached on map `map`.
struct Area {
    std::shared_ptr<const std::vector<bool>> cells;  // tile (x, y) at x + 256 y; AREA_CELLS entries
    Tile centre;
    std::int32_t steps = 0;
    std::uint16_t map = 0;

    // Whether tile (x, y) lies inside; false off the grid.
    bool has(std::int32_t x, std::int32_t y) const {
        if (!cells || x < 0 || y < 0 || x > 255 || y > 255) return false;
        const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
        return i < cells->size() && (*cells)[i];
    }
    friend bool operator==(const Area&, const Area&) = default;
};

// Following the party leader, as the last run left it.
struct Follow {
    bool seen = false;  // the leader's actor was in view
    Tile seen_at;       // where it was seen
    Tile aim;           // the tile the last walk aimed at
    Tile leader;        // the leader's tile used that run
    bool walk = false;  // walk to the leader now
    friend bool operator==(const Follow&, const Follow&) = default;
};

// The server's answer to a start or stop request.
struct Status {
    enum class Kind : std::uint8_t { Start, Paid, Stop };
    Kind kind = Kind::Start;
    std::uint32_t paid = 0;  // zen taken, for Paid
    friend bool operator==(const Status&, const Status&) = default;
};

// The hunting modes the settings window offers.
enum class Mode : std::uint8_t { Stand, Roam, Gather, Follow };

// Message: start or stop the helper (the settings window and its corner button).
struct Play {};

// What keeps the tick from casting, in this order.
enum class Lack : std::uint8_t { NoBow, NoArrows, NoBolts, Mana, Ag };

// Resource: the helper's run state. Every start resets it whole.
struct Helper {
    // [SECTION] Starting, stopping and the server's reports
    std::deque<std::tuple<float, std::uint16_t, std::uint32_t>> hits;  // (time, attacker, damage) the hero took
    bool paused = false;                               // the player acts; the tick stands aside
    float paused_until = 0;                            // the earliest end of the pause
    std::map<std::uint16_t, float> attackers;          // actor -> when it last aimed at the hero
    std::map<std::uint16_t, float> engaged_since;      // actor -> when it first aimed at the hero
    std::map<std::uint16_t, std::pair<std::uint8_t, float>> struck;  // object -> (life of 250, when)
    Tile home;                                         // the hunting home tile
    std::optional<std::string> held;                   // the open window that holds the helper
    std::optional<std::pair<std::uint16_t, float>> last_attacker;
    std::uint32_t away = 0;                            // seconds in a row away from home
    float last_cast = 0;                               // the last buff, summon or recast request
    float home_timer = 0;
    std::uint32_t spent = 0;                           // zen the server took since the start
    float started = 0;
    std::uint16_t map = 0;                             // the map of `home`
    bool running = false;
    bool returning = false;                            // walking home

    // [SECTION] The weapon swap
    std::optional<std::uint16_t> weapon_skill;         // the skill of the weapon in hand, as last seen
    std::optional<std::pair<std::uint16_t, float>> swap_pending;  // (old skill, since)

    // [SECTION] The tick's clocks and walks
    float tick_clock = 0;                              // seconds toward the next run
    std::uint32_t seconds = 0;                         // whole seconds counted by the tick
    float second_clock = 0;
    std::uint32_t walks = 0;                           // walks started this minute
    bool moving = false;
    std::uint32_t steps = 0;                           // tile changes this minute
    std::optional<Tile> last_tile;                     // the hero's tile at the last tick; none before the first
    std::int32_t farthest = 0;                         // farthest from home since it was set
    bool home_env_done = false;                        // VORN_HELPER_HOME applied
    bool in_trade = false;
    std::map<std::uint8_t, float> repair_tried;        // equipment slot -> last repair ask or refusal

    // [SECTION] Support casts
    bool casting_support = false;                      // a party or summon buff waits in the queue
    float last_self_heal = 0;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::pair<float, float>> buff_timers;  // (skill, target) -> (cast, length)

    // [SECTION] Roaming, following and gathering
    std::optional<Follow> follow_state;
    bool party_asking = false;
    float party_asked_since = 0;
    float party_asked = 0;
    bool follow_told = false;
    std::optional<Area> area;                          // the roam area in force
    std::uint32_t wave = 0;                            // 0 idle, 1 pulling, 2 back home, 3 holding
    float wave_since = 0;
    std::uint8_t wave_logged = 255;                    // the last action logged; 255 none
    std::vector<std::pair<std::uint16_t, Tile>> last_tiles;  // gather candidates' tiles a second ago
    float tiles_at = 0;
    float approach_at = 0;                             // when a candidate last came nearer
    std::optional<float> idle_since;                   // nothing in range away from home since

    // [SECTION] Target choice
    std::optional<std::uint16_t> target;               // the locked monster
    float target_since = 0;
    std::optional<std::uint16_t> refused;              // the last special monster not switched to
    std::uint8_t combo_step = 0;
    std::vector<std::uint16_t> greyed_told;
    bool starved = false;                              // waiting for mana or AG
    bool lack_told = false;                            // the chat said why once this run

    // [SECTION] Drops
    std::map<engine::ecs::Entity, std::pair<std::uint8_t, float>> pick_tries;  // drop -> (tries, last)
    std::map<engine::ecs::Entity, std::pair<std::uint16_t, std::string>> verdicts;  // drop -> (id, verdict)

    // Running and not paused by the player.
    bool runs() const { return running && !paused; }
};

}  // namespace helper
