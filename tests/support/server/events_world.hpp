// The small world's event maps: two entry NPCs near the start (the Messenger of Archangel opens
// the Zuzid Ezazod entry pane, Charon the Vadur Uvuror one), the answers to the tickets'
// opening-time questions and entry requests that put the hero on the event maps (the first
// square and castle only; the others are refused with result 2); on an event map the world plays its match: countdown, castle states, walk
// attribute changes, the floor's falls, the invasion sky and the result; on the Dizizi maps a
// warded monster and a rising gate. Part of the small world (world.hpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/sample/sample.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

inline constexpr Dweller WORLD_MESSENGER{0x0140, 233, 123, 129, "Messenger of Archangel"};
// The same Charon the model looks show (model_looks_world.hpp); in view with them or alone.
inline constexpr Dweller WORLD_CHARON{0x0113, 237, 124, 123, "Charon"};
inline constexpr std::uint8_t ENTRY_VADUR = 4, ENTRY_ZUZID = 6;  // their NPC window kinds
// Where the entry requests put the hero: Vadur Uvuror (C1 90), Zuzid Ezazod (C1 9A) and Zeruz
// Ozedar (C1 AF 01). The sample writes a small world folder round each of these tiles.
inline constexpr std::array<WarpSpot, 3> EVENT_SPOTS = {{{0, 9, 120, 130}, {0, 11, 128, 128}, {0, 18, 34, 92}}};

// The tickets the developer server's hero carries: Vadur Uvuror's, Zuzid Ezazod's (2 x 2) and
// Zeruz Ozedar's (2 x 2), each at level 1.
inline constexpr std::array<Carried, 3> EVENT_TICKETS = {{{17, 14, 19, 1, 1}, {18, 13, 18, 1, 1}, {20, 13, 29, 1, 1}}};

// On the Dizizi maps (--map 24 --at 128,128): an Illusion whose magic ward goes up at 2 s and
// breaks into chips at 4 s, and a Dizizi gate of the hero's that rises at 1 s, near the tile.
inline constexpr std::uint16_t DIZIZI_MAP = 24;
inline constexpr Dweller DIZIZI_WARDED{0x0188, sample::WARDED_MONSTER, 130, 130, "Illusion"};
inline constexpr Dweller DIZIZI_GATE{0x0189, sample::SAMPLE_GATE, 125, 130, "Gate"};

// One timed frame of a match: sent this long after the hero came onto the map.
struct MatchFrame {
    std::chrono::milliseconds at{0};
    Bytes frame;
};
// The match the world plays on `map` for the hero `hero` (none off the event maps).
std::vector<MatchFrame> match_of(std::uint16_t map, std::string_view hero);

// Frames of the matches, for tests.
Bytes countdown_frame(std::uint8_t state);
Bytes castle_frame(std::uint8_t state, std::uint16_t secs, std::uint16_t target, std::uint16_t count,
                   std::uint16_t carrier = 0xFFFF, std::uint8_t kind = 0);
Bytes sky_frame(bool on, std::uint8_t event);
// The end of a monster's ward (C1 1B, end code 201 or 202).
Bytes ward_end_frame(std::uint16_t id, std::uint16_t code);
// The messenger, and Charon unless the model looks bring him.
Bytes entry_npcs_in_view(bool charon);

class EventsPlay {
public:
    // The talk with an entry NPC and the entry requests; none for every other frame.
    std::optional<Answer> answer(const Bytes& f, Spot& at);
    // The match frames due on the map the hero is on (`at`), timed from when he came there;
    // `now` is the world's timeline.
    void tick(std::chrono::milliseconds now, const Spot& at, std::string_view hero, std::vector<Bytes>& out);

private:
    std::optional<std::uint16_t> map_;
    std::chrono::milliseconds came_{0};
    std::vector<MatchFrame> match_;
    std::size_t sent_ = 0;
};

}  // namespace testserver
