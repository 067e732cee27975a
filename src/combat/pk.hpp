// What the attack rule knows about other players (combat::PkStates): the hero's own name, the
// party's names, the duel opponent, the player-killer levels the server reported (3 is normal;
// above 5 a murderer), the siege sides and the touch "players only" mode. The fighting keeps
// the name, party and levels (server.cpp); the duel, the siege and the touch controls write
// their own fields. gold_look reads the levels for the murderers' colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace combat {

// Resource.
struct PkStates {
    std::string hero;                                    // the hero's name, kept equal to hud::Stats
    std::vector<std::string> party;                      // the party members' names
    std::optional<std::string> duel_name;                // the duel opponent's name (the duel writes it)
    std::unordered_map<std::uint16_t, std::uint8_t> levels;  // server id -> PK level; never emptied
    std::unordered_map<std::uint16_t, bool> sides;       // server id -> foe, during the castle siege
    std::optional<std::uint16_t> duel_id;                // the opponent's id while in view
    bool players_only = false;                           // the touch "players only" target mode

    [[nodiscard]] std::optional<std::uint8_t> try_get(std::uint16_t id) const {
        auto it = levels.find(id);
        return it == levels.end() ? std::nullopt : std::optional(it->second);
    }
};

}  // namespace combat
