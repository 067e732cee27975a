// The player-killer levels of other players in view, by object id. Level 3 is normal; 4 and up
// are murderers. The fighting fills it from the server's state frames.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace combat {

// Resource.
struct PkStates {
    std::unordered_map<std::uint16_t, std::uint8_t> by_id;

    [[nodiscard]] std::optional<std::uint8_t> try_get(std::uint16_t id) const {
        auto it = by_id.find(id);
        return it == by_id.end() ? std::nullopt : std::optional(it->second);
    }
};

}  // namespace combat
