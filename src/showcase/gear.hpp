// The showcase figure's random choices as pure functions: the xorshift draw, the gear a class
// gets, the skills that gear lets it cast, the attack sounds, and the VORN_SHOWCASE_SKILL and
// VORN_SHOWCASE_CLASS overrides. Also used by the figure viewer for its class figures.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "net/event.hpp"

namespace showcase {

// One draw of the 32-bit xorshift state `x` (never 0): a value in [0, 1) in steps of 1/10000.
float draw(std::uint32_t& x);
// An index below `n` (n > 0) from one draw.
std::size_t pick(std::uint32_t& x, std::size_t n);

// The class of the current figure by name, for the log; "" for another number.
std::string_view class_name(std::uint32_t class_);

// Nine slots of random gear a figure of `class_` (1 to 4) may wear; draws from `rng`.
net::WornSet gear(std::uint32_t class_, std::uint32_t& rng);

// The skills a figure of `class_` wearing `worn` casts in the showcase.
std::vector<std::uint16_t> castable(std::uint32_t class_, const net::WornSet& worn);

// VORN_SHOWCASE_SKILL as an unsigned 16-bit decimal (optional leading '+'); none otherwise.
std::optional<std::uint16_t> only_skill();
std::optional<std::uint16_t> only_skill_of(std::optional<std::string_view> value);
// VORN_SHOWCASE_CLASS when it is 1, 2, 3 or 4; none otherwise.
std::optional<std::uint32_t> class_override();
std::optional<std::uint32_t> class_override_of(std::optional<std::string_view> value);

// The label of a piece in the log: group/index+level.
std::string label(const net::Worn& w);
// The labels of the present pieces in slot order, joined by spaces.
std::string labels(const net::WornSet& worn);

// The sound of a plain attack: the bow, the light sword, the crossbow, a random swing (`r`
// below 0.5 the first) or none with empty hands.
std::optional<std::string_view> attack_sound(const net::WornSet& worn, float r);
// The sound of a cast of `skill`: none for 40, 51, 55 and 77; the bow choice for 24 and 52
// (the first swing where a plain attack would swing at random); otherwise `skill_sound`.
std::optional<std::string_view> cast_sound(std::uint16_t skill, const net::WornSet& worn, std::string_view skill_sound);

}  // namespace showcase
