// What the HUD needs of the effect engine until that engine lands: the spells still on their
// way to each target and the buffs of the objects in view. The effect engine writes both;
// until it runs they stay empty, so hits show at once and no buff is seen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace effects {

// Resource: spells on their way per target object id.
struct Inbound {
    std::unordered_map<std::uint16_t, std::uint32_t> counts;  // target id -> spells still flying
    std::uint32_t stamp = 0;  // raised when a queued cast with a target is released
    bool ours = false;        // the hero has a cast of its own queued at something else
};

// Resource: the buffs of every object in view, by object id.
struct Buffs {
    std::unordered_map<std::uint16_t, std::vector<std::uint16_t>> of;

    bool has(std::uint16_t id, std::uint16_t buff) const {
        auto it = of.find(id);
        return it != of.end() && std::find(it->second.begin(), it->second.end(), buff) != it->second.end();
    }
};

}  // namespace effects
