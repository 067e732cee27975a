// Casting from the touch slot pads and the fingers on the desktop bar: the bar's cell under a
// point, the spot 300 units ahead of the hero, and the cast of a cluster slot's skill at the
// attack target or ahead of the hero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/keyboard.hpp"
#include "engine/render/transform.hpp"
#include "vocab/hud/screen.hpp"

namespace skills {
struct SkillBook;
struct Skills;
enum class How : std::uint8_t;
}

namespace touch {

// A cell of the desktop main bar: a potion cell with its key, or skill cell 0 to 4.
struct BarCell {
    enum class Kind : std::uint8_t { Potion, Skill };
    Kind kind = Kind::Potion;
    engine::input::KeyCode key = engine::input::KeyCode::KeyQ;  // Potion
    std::uint32_t index = 0;                                    // Skill
    friend constexpr bool operator==(const BarCell&, const BarCell&) = default;
};
// The cell under a window point; `bar` the sliding main bar's transform (hud::bar_scale).
std::optional<BarCell> slot(const hud::Transform& bar, float x, float y);

// The point 300 units ahead of the hero on the ground and his facing (map frame).
struct Spot {
    glm::vec2 point{0};
    glm::vec2 dir{0, -1};
    glm::ivec2 tile() const;
};
Spot spot_ahead(const engine::render::Transform& hero);

// The target a cast goes to.
struct Foe {
    std::uint16_t id = 0;
    bool player = false;
};

// "Some(id)" or "None": how the touch log lines name a target.
std::string some(std::optional<std::uint16_t> id);
std::string some(const std::optional<Foe>& target);
// Whether a skill of this kind goes at the attack target.
bool wants_target(skills::How how);
// The skills' cast place at a ground spot: its tile, its point and the direction cast along.
void place_at(skills::Skills& skills, const Spot& at);

// Casts the skill of cluster slot `slot` (0 to 4): at `target` when its kind wants one, ahead
// of the hero for a spot skill with nobody near, a raven command for 120 to 123; a missing
// skill or target is logged and nothing is cast.
void cast_slot(skills::Skills& skills, const skills::SkillBook* book, std::uint64_t slot, std::optional<Foe> target,
               const std::optional<Spot>& spot);

}  // namespace touch
