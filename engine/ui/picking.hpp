// Pointer events on UI nodes, delivered to observers of the node under the pointer and
// bubbling up the ChildOf chain until an observer stops them (Trigger::propagate(false)):
//   world.observe(button, [](ecs::Trigger<Pointer<Click>> t) { ... });
// Also the resources that tell whether the pointer is over the UI and what it hovers.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "engine/input/mouse.hpp"

namespace engine::ui {

struct Over {};
struct Out {};
struct Press {
    input::MouseButton button = input::MouseButton::Left;
};
struct Release {
    input::MouseButton button = input::MouseButton::Left;
};
// A press and a release on the same node.
struct Click {
    input::MouseButton button = input::MouseButton::Left;
    float duration = 0;  // seconds between press and release
};
struct DragStart {
    input::MouseButton button = input::MouseButton::Left;
};
// The pointer moved while a button pressed on the node is held (sent to that node).
struct Drag {
    input::MouseButton button = input::MouseButton::Left;
    glm::vec2 distance{0};  // from the press
    glm::vec2 delta{0};     // since the last drag event
};
struct DragEnd {
    input::MouseButton button = input::MouseButton::Left;
    glm::vec2 distance{0};
};
struct Scroll {
    input::MouseScrollUnit unit = input::MouseScrollUnit::Line;
    float x = 0, y = 0;
};

// The observer event: the original target, where the pointer is, and the event's own data.
template <class E>
struct Pointer {
    static constexpr bool propagate = true;
    ecs::Entity entity;     // the node the event was aimed at (Trigger::target() moves up)
    glm::vec2 position{0};  // logical pixels in the window
    E event;
};

// Resource: true while the pointer is over a hoverable UI node (so game clicks stand aside).
struct PointerOverUi {
    bool value = false;
    friend constexpr bool operator==(const PointerOverUi&, const PointerOverUi&) = default;
};

// Resource: the nodes under the pointer this frame, top first, up to the first that blocks.
struct HoverMap {
    std::vector<ecs::Entity> hovered;
};

}  // namespace engine::ui
