// The pet that fetches drops: a small flying panda follows every character who wears the Vazav
// (group 13, index 80) in the pet slot; the hero's own flies to wanted drops near him, hovers
// over them and asks for them as a click would. Its component, the rules of its flight and
// choice as pure functions (founder_pet.cpp), and founder_pet::hero_has for the helper.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"
#include "net/event.hpp"

namespace founder_pet {

inline constexpr std::uint8_t GROUP = 13;
inline constexpr std::uint16_t INDEX = 80;
inline constexpr float REACH_TILES = 8.0f;     // drops farther from the hero are left
inline constexpr float RETRY_SECS = 12.0f;     // a second ask for a drop only this long after the first
inline constexpr float FAR_JUMP = 2700.0f;     // farther from its owner, the panda jumps back
inline constexpr float FAR_GIVE_UP = 1800.0f;  // farther from its owner, it gives up its drop

enum class Look : std::uint8_t { Vanilla, Gold, Halo };

// The drop being fetched.
struct Target {
    engine::ecs::Entity label;
    glm::ivec2 tile{0};
    glm::vec2 pos{0};  // map frame
    std::uint16_t id = 0;
    bool money = false;
};

// What the panda asked for or gave up on, by drop id.
struct Try {
    std::uint8_t asks = 0;
    float time = 0;  // seconds since start
    engine::ecs::Entity label;
};
using Tries = std::unordered_map<std::uint16_t, Try>;

// One glow sprite of a panda.
struct Glow {
    engine::ecs::Entity entity;
    std::size_t bone = 0;
    float size = 0;
    glm::vec3 colour{1};
};

// Component on the panda's root entity.
struct Vazav {
    std::vector<Glow> sprites;
    std::optional<Target> target;
    engine::ecs::Entity owner;
    Tries tries;
    float since = 0;    // when the current phase began
    float asked = 0;    // when it last asked for its drop
    float heading = 0;  // radians; it flies along (sin, -cos) and turns about z by it
    bool mine = false;  // follows the hero: only such a panda fetches
    std::uint8_t phase = 0;  // 0 follow, 1 fly to the drop, 2 hover and ask, 3 return
};

// Markers of the glow sprites and of the halo ring.
struct Sprite {};
struct Ring {};

// One drop lying in view as the hero's panda weighs it.
struct Cand {
    glm::ivec2 tile{0};
    std::uint16_t id = 0;
    bool zen = false;
    bool fits = false;    // money, or the bag has room
    bool wanted = false;  // by the helper's pick-up settings
    bool ours = false;    // the hero dropped it himself
    glm::vec2 centre{0};
    engine::ecs::Entity label;
};

// [SECTION] Rules

// The pet slot holds the Vazav.
bool wears(const net::WornSet& look);
// wears(), or VORN_FOUNDER set to anything but "0".
bool hero_has(const net::WornSet& look);
// The look a VORN_FOUNDER_LOOK value asks for: "gold", "halo" or a letter "a" to "c", any case.
Look look_from(std::optional<std::string_view> text);
// The Zeruz Ozedar maps (53, 18 to 23), where no panda flies.
bool zeruz_map(std::uint16_t map);
// A VORN_FOUNDER_ANGLE value in degrees; none unless it is a finite number.
std::optional<float> parse_angle(std::string_view text);

// The frame's clocks at `now` seconds: the orbit angle about the owner (one turn in 4 s unless
// fixed), the hover angle over a drop (one turn in 2 s) and the sprites' bob.
struct Clocks {
    float orbit = 0;
    float hover = 0;
    float bob = 1;
};
Clocks clocks(float now, std::optional<float> fixed_degrees);

// Euclidean distance in tiles.
float tiles_apart(glm::ivec2 a, glm::ivec2 b);
// The drop may be chosen or asked for: no entry, or one ask at least 12 s old.
bool may_try(const Tries& tries, std::uint16_t id, float now);
// The drop to fetch: eligible (not ours, fits, wanted, within 8 tiles, may_try), nearest to the
// hero's tile, money before items, then the lower id. Its index in `cands`.
std::optional<std::size_t> choose(std::span<const Cand> cands, glm::ivec2 hero, const Tries& tries, float now);

// Where a phase flies to, how fast (units a tick) and how fast it may turn (degrees a tick).
struct Steer {
    glm::vec2 goal{0};
    float speed = 0;
    float turn = 0;
};
Steer steer(std::uint8_t phase, glm::vec2 at, glm::vec2 owner, std::optional<glm::vec2> target, const Clocks& c);
// The heading turned towards `offset` by at most `limit` radians (only when it is 10 or more long).
float turned(float heading, glm::vec2 offset, float limit);

// Why the panda gives up the drop it flies to; none while it keeps at it.
struct Situation {
    bool owner_dead = false;
    float hero_tiles = 0;   // from the hero's tile to the drop's
    float from_owner = 0;   // the panda's ground distance from its owner
    float in_phase = 0;     // seconds since the phase began
    std::uint8_t phase = 1;
    bool mine = true;
};
std::optional<std::string_view> give_up(const Situation& s);

// The colour of glow sprite `i` (0 to 2) in a look.
glm::vec3 glow_colour(Look look, std::size_t i);
// The sprites' bones and sizes.
struct GlowSpot {
    std::size_t bone;
    float size;
};
std::span<const GlowSpot> glow_spots();
// The flicker of one sprite from the state, which then advances.
float flicker(std::uint32_t& state);

}  // namespace founder_pet
