// The hero's dealings with fixed places and its small gestures: the server's 8-way direction
// of a rotation, gestures and kneeling, walking to and using operable places (seats, leaning
// places, healing spots, the throne), gates, and the pointer's way from the hero.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "vocab/player/player.hpp"

namespace assets {
struct Animated;
}
namespace engine::window {
struct Window;
}
namespace net {
class Net;
}

namespace hud {
struct Display;
}

namespace player {

// The server's direction of a rotation: (truncate((yaw + 22.5) / 45) + 1) mod 8, yaw in
// degrees about the up axis taken modulo 360.
std::uint8_t facing(const glm::quat& rotation);

// The gesture packet C1 05 18, direction, code.
std::vector<std::uint8_t> gesture_packet(std::uint8_t dir, std::uint8_t code);
// Plays a gesture action and sends it (when a line is given).
void gesture(net::Net* line, assets::Animated* anim, std::uint8_t dir, std::uint64_t action, std::uint8_t code);
// Kneels for healing: action 237 (238 for class 3), gesture code 130; nothing when already kneeling.
void kneel(net::Net* line, Player& hero, const glm::quat& rotation, assets::Animated* anim);

// The cursor picture of a hovered operable place on a map.
std::string_view operate_cursor(worlds::Pose pose, std::uint16_t map);
// The action of a pose for a class, and its gesture code.
std::pair<std::uint64_t, std::uint8_t> pose_action(worlds::Pose pose, std::uint32_t class_);
std::string_view pose_name(worlds::Pose pose);

// Walks the hero to an operable place.
void go_operate(Player& hero, const world::Map& map, const world::Operate& place);

// Uses an operable place on arrival; false when the hero may not (the throne, a seat while
// mounted outside town). `seat` is where the figure sits.
bool operate(net::Net* line, Player& hero, glm::quat& rotation, glm::vec3& position, assets::Animated* anim,
             const world::Operate& place, glm::vec3 seat, bool may_throne);

// The way on the ground from the hero toward the pointer, and the pointer's height v in the
// virtual screen (at most 480); none when the cursor is outside the window. The virtual point
// (320, 180) stands for the hero; a pointer above it lies ahead along the camera's view.
std::optional<glm::vec3> cursor_way(const engine::window::Window& window, const hud::Display& display,
                                    const glm::quat& camera_rotation);
// The same from a pointer already in the virtual screen.
glm::vec3 way_of(glm::vec2 virt, const glm::quat& camera_rotation);

// What the gate check decided for the hero standing on a gate.
struct GateCall {
    std::optional<std::uint16_t> enter;  // ask the server to take this gate
    std::optional<std::string> line;     // else the chat line that says why not
};
// The gate rule: level (Magic Gladiators and Dark Lords need two thirds), the maps the gear
// keeps the hero out of. `refusal` is the text of the wear refusal for the gate's map, if any.
GateCall gate_call(worlds::Gate gate, std::uint32_t class_, std::uint16_t level,
                   std::optional<std::string> refusal);

}  // namespace player
