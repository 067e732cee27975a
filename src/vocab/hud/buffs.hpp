// The hero's own buffs as the HUD keeps them for the character window: which buff ids are on
// the hero, the amounts the server sent with some of them, and each buff's timing. The HUD's
// buff reader fills them; until it does they stay empty and the window shows plain numbers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace hud {

// Resource: buff ids active on the hero.
struct OwnBuffs {
    std::set<std::uint8_t> ids;
};

// Resource: buff id -> the amount the server sent with it.
struct BuffAmounts {
    std::map<std::uint8_t, std::int32_t> amounts;
};

// Resource: buff id -> when it began (seconds) and, for timed buffs, how long it lasts.
struct BuffClock {
    std::map<std::uint8_t, std::pair<double, std::optional<std::uint32_t>>> timings;
};

}  // namespace hud
