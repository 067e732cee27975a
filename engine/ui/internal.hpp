// Helpers shared by the UI layer's systems (not part of its interface): the cameras that can
// draw UI, with their logical viewport, and the default UI camera.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/ecs/world.hpp"

namespace engine::ui::internal {

struct UiCamera {
    ecs::Entity entity;
    int32_t order = 0;
    bool window = false;        // draws into the primary window
    glm::vec2 origin{0};        // viewport's top left in the target, logical pixels
    glm::vec2 size{0};          // viewport size, logical pixels
    float scale = 1;            // physical per logical pixel
    bool is_default = false;    // marked IsDefaultUiCamera
    friend bool operator==(const UiCamera&, const UiCamera&) = default;
};

// Active cameras, sorted by order.
std::vector<UiCamera> ui_cameras(ecs::World& world);
// The same into `out`, which keeps its room.
void fill_cameras(ecs::World& world, std::vector<UiCamera>& out);
// The camera for roots without a target: the marked one, else the highest-order window
// camera, else the highest-order camera; null when there is none.
ecs::Entity default_camera(const std::vector<UiCamera>& cams);
// The camera `e` among the active ones; null when it is not one.
[[nodiscard]] const UiCamera* try_camera(const std::vector<UiCamera>& cams, ecs::Entity e);

}  // namespace engine::ui::internal
