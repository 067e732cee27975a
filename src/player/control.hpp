// The hero's per-frame control (player::control): the orbit camera's bounds, wheel zoom and far
// plane, the rider's float height, the stance chosen after the walk and idle turning toward the
// pointer. The pure parts are here so tests reach them without the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "net/event.hpp"
#include "vocab/player/player.hpp"

namespace assets {
struct Animated;
}

namespace player {

inline constexpr float CAM_LOWER = 1300, CAM_UPPER = 1800;
inline constexpr float TOUCH_LOWER = 1100, TOUCH_UPPER = 1300;
inline constexpr float WHEEL_STEP = 40;      // world units per notch
inline constexpr float WHEEL_PIXELS = 40;    // pixels per notch
inline constexpr float IDLE_TURN_DELAY = 1.6f;
inline constexpr float IDLE_TURN_MIN_WAY = 16;
inline constexpr std::uint8_t IDLE_TURN_CODE = 0x7A;

struct CamBounds {
    float lower = CAM_LOWER, upper = CAM_UPPER;
    bool operator==(const CamBounds&) const = default;
};

// What the bounds depend on.
struct BoundsInput {
    std::uint16_t map = 0;
    bool touch = false;                 // the screen is used by touch
    float width = 0, height = 0;        // logical window size
    bool upright = false, tablet = false;
    std::optional<float> zoom{};        // VORN_ZOOM as a number
    bool wheel_zoom = true;             // the wheel-zoom option
};
CamBounds cam_bounds(const BoundsInput& in);

// The far plane for a camera distance: 3500 up to 1800, then in proportion.
float far_plane(float distance);

// The rider's float height: 90 on maps 8 and 10, else 30, while riding the Horn of Vuzeroze
// off a safe tile; 0 otherwise.
float rider_float(std::uint16_t map, const net::WornSet& look, bool safe);

// The memory of player::control between frames.
struct ControlMemory {
    float last_lower = 0;
    float reported_upper = 0;
    float reported_distance = 0;
    std::optional<std::string> wheel_block;
    float float_height = 0;
    bool walk_wait = false;
    // VORN_ZOOM, VORN_YAW and VORN_SPIN, read on the first frame (the environment does not
    // change under a running client).
    bool env_read = false;
    std::optional<float> zoom, yaw, spin;
};

// The wheel for one frame: `notches` (forward positive), `block` the reason it cannot zoom now.
// Moves `distance` within the bounds and writes the log lines.
void wheel(ControlMemory& mem, float& distance, const CamBounds& b, float notches, std::optional<std::string> block);

// Clamps the distance, reports the bounds; the far plane to set, when it changes.
std::optional<float> settle_camera(ControlMemory& mem, float& distance, const CamBounds& b, float far_now,
                                   std::uint16_t map);

// The stance after a normal frame: which action to play and whether to apply it.
void choose_stance(assets::Animated& anim, const Player& hero, std::uint16_t map, bool moved, bool ran,
                   bool swim_log, double elapsed);
// The stance while gliding: a finished one-shot action gives way to the idle stance.
void glide_stance(assets::Animated& anim, const Player& hero, std::uint16_t map, double elapsed);

// Idle turning: `way` is the pointer's ground way (none: outside the window), `blocked` any of
// the reasons that stop it. A turn sets `rotation` and returns (new direction, old direction,
// signed degrees turned).
struct IdleTurn {
    std::uint8_t dir = 0, from = 0;
    float degrees = 0;
};
std::optional<IdleTurn> idle_turn(Player& hero, glm::quat& rotation, std::optional<glm::vec3> way, bool blocked,
                                  float dt);

}  // namespace player
