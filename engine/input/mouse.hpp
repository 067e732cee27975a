// Mouse and touch: buttons, motion, wheel (lines or pixels) and touches with id, phase and
// position, plus the Touches resource that follows the fingers down now.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "engine/input/keyboard.hpp"

namespace engine::input {

enum class MouseButton : uint8_t { Left, Right, Middle, Back, Forward, Other };

struct MouseButtonInput {
    MouseButton button = MouseButton::Left;
    ButtonState state = ButtonState::Pressed;
    ecs::Entity window;
};

// Raw motion, in physical pixels, also outside the window while captured.
struct MouseMotion {
    glm::vec2 delta{0};
};

enum class MouseScrollUnit : uint8_t { Line, Pixel };

struct MouseWheel {
    MouseScrollUnit unit = MouseScrollUnit::Line;
    float x = 0;
    float y = 0;  // positive: away from the user
    ecs::Entity window{};
};

enum class TouchPhase : uint8_t { Started, Moved, Ended, Canceled };

struct TouchInput {
    TouchPhase phase = TouchPhase::Started;
    glm::vec2 position{0};  // logical pixels in the window
    uint64_t id = 0;
    ecs::Entity window;
};

struct Touch {
    uint64_t id = 0;
    glm::vec2 start{0};
    glm::vec2 position{0};
    glm::vec2 previous{0};
};

// Resource: fingers down now, and those that went down, up or were cancelled this frame.
class Touches {
public:
    void apply(const TouchInput& t);
    void clear();  // ends the frame's just-* lists
    const std::vector<Touch>& iter() const { return down_; }
    // The finger `id` while it is down; null otherwise.
    [[nodiscard]] const Touch* try_get(uint64_t id) const;
    bool just_pressed(uint64_t id) const;
    bool just_released(uint64_t id) const;
    const std::vector<Touch>& iter_just_pressed() const { return pressed_; }
    const std::vector<Touch>& iter_just_released() const { return released_; }
    const std::vector<Touch>& iter_just_canceled() const { return canceled_; }
    bool any_just_pressed() const { return !pressed_.empty(); }
    // Ends every touch (focus lost).
    void release_all();

private:
    std::vector<Touch> down_, pressed_, released_, canceled_;
};

}  // namespace engine::input
