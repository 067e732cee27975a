// What other subsystems use of the skills so far: the action a caster plays for a skill and
// the sound of a cast. The skill book, casting and the skill bar are not built yet.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "net/event.hpp"
#include "vocab/effects/effects.hpp"

namespace skills {

// The action a caster of `class_` wearing `look` plays for `skill`, and its frames per second.
// `mount_off`: the mount does not count (the caster stands on a safe tile). Skills that pick
// between two actions draw once from `roll`.
std::pair<std::uint64_t, float> action_on(std::uint16_t skill, std::uint32_t class_, const net::WornSet& look,
                                          bool mount_off, std::uint16_t attack_speed, std::uint16_t magic_speed,
                                          std::uint16_t map, effects::Roll& roll);

// The sound file of a skill's cast.
std::string_view sound(std::uint16_t skill);

}  // namespace skills
