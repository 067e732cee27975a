// Support casts of the tick: the mana potion that pays for Heal, Heal on the hero or a party
// member, buffs on the summoned creature and the party, summoning again and the hero's own
// buffs recast on time. They act only by writing the skills' cast request.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "helper/tick.hpp"

namespace helper {

// Whether Heal is among the settings' casts at all (its own switches or a party buff slot).
bool heal_wanted(const Config& config);

// Why own buff `skill` is due for a recast, or none: "missing" when the hero does not carry
// its buff, "before it runs out" (recast_early) with 3 s or less left, "on the timer" once
// recast_every seconds passed since the later of its start and the helper's own cast.
std::optional<std::string_view> own_due(const Config& config, const Helper& helper, const hud::BuffClock* clock,
                                        std::uint16_t skill, float now);

// Step 15: the mana for Heal and Heal itself; true when a Heal was asked (the run ends).
bool heal_step(Run& r);
// Step 16: buffs on the summon and the party, summoning again and own recasts; true when a
// cast was asked (the run ends).
bool buff_step(Run& r);

}  // namespace helper
