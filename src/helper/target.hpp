// Target choice and attack (the tick's last step): which actors are huntable, the monsters in
// the hunting circle ranked by threat and reach, keeping or switching the locked target, the
// hero's own Golden Kessa going first, and the attack with a skill or a plain swing; the walks
// given up outside the choice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "helper/tick.hpp"

namespace helper {

// The golden, boss and event monsters that target choice and the gather waves treat apart.
inline constexpr std::array<std::uint16_t, 24> SPECIAL_KINDS = {43,  44,  53,  54,  59,  63,  76,  77,  78,  79,  80,  81,
                                                                82,  83,  135, 136, 137, 275, 700, 701, 702, 703, 704, 706};
bool special_kind(std::optional<std::uint16_t> kind);

// A monster of kind 700 without owner, or of kind 700 or 701 owned by the hero or a party member.
bool own_golden(const actors::Actor& a, std::string_view hero, const party::Party* party);
// A monster the helper may hunt: a fighter, no one else's summon, alive, off the safe tiles,
// not barred by the stuck watch, and inside the roam area while one is in force.
bool huntable(const Run& r, const actors::Actor& a);
// Next to the hero, or a path ends next to it (paths are worked out once a run).
bool reachable(Run& r, const actors::Actor& a);

// The damage per second the attacker dealt the hero over the last 5 s.
float threat_per_s(const Helper& h, std::uint16_t id, float now);

struct Ranked {
    const actors::Actor* actor = nullptr;
    std::int32_t dist = 0;  // from the hero
    bool special = false;   // a special kind other than the locked monster
};
// Of the entries within reach (all when none is), the first in danger, else the first that
// is not special, else the first.
const actors::Actor* in_reach_first(const std::vector<Ranked>& list, std::int32_t reach, bool danger);
// The nearest own Golden Kessa, unless in danger, none is near, the current target is one
// itself or it is under 30% of its life.
const actors::Actor* golden_first(const std::vector<Ranked>& list, bool current_golden, bool danger, float current_life);

// What the gather waves decide for the choice this run.
struct Hold {
    bool end_run = false;
    const actors::Actor* target = nullptr;
    bool no_skills = false;
};

// Step 25: chooses and attacks; false when no monster was chosen.
bool hunt(Run& r, const Hold& hold);
// Step 24.3: a plain-swing target that left the circle is given up.
void give_up_far_swing(Run& r);
// Step 24.4: while a cast waits, a walk toward a far locked target stops when others are in
// reach; true when it stopped.
bool stop_far_walk(Run& r);

}  // namespace helper
