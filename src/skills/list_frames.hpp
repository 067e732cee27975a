// The server's skill list, its changes and the stored skill bar read into skills::Skills
// (skills::hear), and the usable skills, the current skill and the free keys worked out once a
// frame after them (skills::recompute). Internal to the skills module; track feeds it.
#pragma once

#include <cstdint>
#include <vector>

#include "net/event.hpp"
#include "skills/skills.hpp"

namespace skills {

struct SkillBook;

// What one frame's events asked of the skills.
struct Heard {
    bool hotkeys_set = false;            // VORN_HOTKEYS: the keys are the developer's
    bool changed = false;                // the list, the bar or the map changed
    bool fill_all = false;               // a stored bar without any key: every skill goes on a free key
    std::vector<std::uint16_t> queued;   // skills added this frame, for free keys
};

// One event of the server; whether it was one the skills read.
bool hear(Skills& skills, const SkillBook& book, const net::Event& event, Heard& heard);
// After a frame whose events changed something: the usable skills on `map`, the current skill
// and the free keys.
void recompute(Skills& skills, const SkillBook& book, std::uint16_t map, const Heard& heard);

}  // namespace skills
