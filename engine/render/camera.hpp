// Cameras: order, active flag, viewport, clear, target (window or image with a scale factor),
// multisampling; perspective and orthographic projections; linear distance fog; rays from the
// viewport into the world and projection of world points onto the viewport.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <numbers>
#include <optional>
#include <variant>

#include "engine/asset/handle.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"

namespace engine::render {

// Rectangle of the target in physical pixels, from the top left.
struct Viewport {
    glm::uvec2 physical_position{0};
    glm::uvec2 physical_size{1};
    float depth_min = 0;
    float depth_max = 1;
    friend constexpr bool operator==(const Viewport&, const Viewport&) = default;
};

struct ClearColorConfig {
    enum class Kind : uint8_t { Default, Custom, None };
    Kind kind = Kind::Default;  // Default: the ClearColor resource
    Color color;                // for Custom
    static constexpr ClearColorConfig custom(Color c) { return {Kind::Custom, c}; }
    static constexpr ClearColorConfig none() { return {Kind::None, {}}; }
};

// Resource: the clear colour of cameras whose config is Default.
struct ClearColor {
    Color color = Color::srgb(0.168627f, 0.168627f, 0.168627f, 1);
};

struct RenderTarget {
    std::optional<asset::Handle<Image>> image;  // none: the primary window
    float scale_factor = 1;                      // of an image target: physical per logical pixel
    static RenderTarget window() { return {}; }
    static RenderTarget to_image(asset::Handle<Image> h, float scale = 1) { return {h, scale}; }
};

// Draws only part of a larger view: the projection is that of a view of `full_size`, of which
// the rectangle at `offset` (from the top left) of `size` fills the viewport. All in pixels.
struct SubCameraView {
    glm::vec2 full_size{1};
    glm::vec2 offset{0};
    glm::vec2 size{1};
    friend constexpr bool operator==(const SubCameraView&, const SubCameraView&) = default;
};

// `projection` of a view of sub.full_size, narrowed to the sub-view's rectangle.
glm::mat4 sub_view_projection(const glm::mat4& projection, const SubCameraView& sub);

struct Camera {
    int32_t order = 0;  // lower draws first
    bool is_active = true;
    std::optional<Viewport> viewport;
    ClearColorConfig clear_color;
    bool clear_depth = true;   // a camera with ClearColorConfig::none() and this on clears depth only
    RenderTarget target;
    uint32_t msaa_samples = 4;  // 1 = off
    std::optional<SubCameraView> sub_view;

    // Filled by the camera update each frame: the viewport in physical and logical pixels and
    // the target's scale factor.
    glm::uvec2 computed_target_size{0};
    glm::vec2 computed_viewport_origin{0};  // physical
    glm::vec2 computed_viewport_size{0};    // physical
    float computed_scale = 1;
    glm::mat4 computed_projection{1.0f};

    glm::vec2 logical_viewport_size() const { return computed_viewport_size / computed_scale; }
};

struct Perspective {
    float fov_y = std::numbers::pi_v<float> / 4;  // radians
    float aspect_ratio = 1;                        // kept in step with the viewport
    float near = 0.1f;
    float far = 1000.0f;
};

struct Orthographic {
    // Units per logical pixel when `fixed_height` is 0; else the visible height in units.
    float scale = 1;
    float fixed_height = 0;
    float near = -1000.0f;
    float far = 1000.0f;
};

struct Projection {
    std::variant<Perspective, Orthographic> kind = Perspective{};
    // View to clip space (GL depth -1..1) for a viewport of `size` logical pixels.
    glm::mat4 matrix(glm::vec2 logical_size) const;
};

// Linear distance fog on a camera: nothing before `start`, full `color` from `end`.
struct DistanceFog {
    Color color = WHITE;
    float start = 0;
    float end = 100;
};

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, -1};  // unit length
};

// A ray from a point of the viewport (logical pixels from its top left) into the world;
// none when the matrices are degenerate.
[[nodiscard]] std::optional<Ray> viewport_to_world(const glm::mat4& projection, const glm::mat4& camera_world,
                                     glm::vec2 logical_viewport_size, glm::vec2 point);
// Where a world point lands in the viewport (logical pixels from its top left); none when it
// is behind the camera.
[[nodiscard]] std::optional<glm::vec2> world_to_viewport(const glm::mat4& projection, const glm::mat4& camera_world,
                                           glm::vec2 logical_viewport_size, glm::vec3 world);

}  // namespace engine::render
