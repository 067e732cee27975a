// The components of UI nodes besides their layout style (node.hpp) and text (text.hpp):
// colours, borders, radius, outline, z-order, transform, image nodes, material nodes, target
// cameras, scrolling, picking switches, and ComputedNode, the layout's result per node.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/node.hpp"

namespace engine::ui {

// An axis-aligned rectangle, min at the top left.
struct Rect {
    glm::vec2 min{0}, max{0};
    static Rect from_size(glm::vec2 at, glm::vec2 size) { return {at, at + size}; }
    glm::vec2 size() const { return max - min; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    Rect intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// [SECTION] Looks

struct BackgroundColor {
    render::Color color = render::NONE;
    friend bool operator==(const BackgroundColor&, const BackgroundColor&) = default;
};

// Colour of each side of the border (the border widths are the Node's).
struct BorderColor {
    render::Color top = render::NONE, right = render::NONE, bottom = render::NONE, left = render::NONE;
    static BorderColor all(render::Color c) { return {c, c, c, c}; }
    friend bool operator==(const BorderColor&, const BorderColor&) = default;
};

// Corner radii; percentages refer to the node's smaller side. MAX makes a fully round end.
struct BorderRadius {
    Val top_left = ZERO, top_right = ZERO, bottom_right = ZERO, bottom_left = ZERO;
    static constexpr BorderRadius all(Val v) { return {v, v, v, v}; }
    static constexpr BorderRadius max() { return all(Val::px(std::numeric_limits<float>::max())); }
    friend constexpr bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

// A line drawn outside the border box, `offset` away from it; takes no layout space.
struct Outline {
    Val width = Val::px(1);
    Val offset = ZERO;
    render::Color color = render::WHITE;
    friend bool operator==(const Outline&, const Outline&) = default;
};

// Order among siblings: higher draws above (and is picked before) lower.
struct ZIndex {
    int32_t value = 0;
    friend constexpr bool operator==(const ZIndex&, const ZIndex&) = default;
};
// Order among all nodes of a camera, whatever the hierarchy: the node and its subtree are
// lifted out and sorted with the roots (roots count as 0).
struct GlobalZIndex {
    int32_t value = 0;
    friend constexpr bool operator==(const GlobalZIndex&, const GlobalZIndex&) = default;
};

// Moves, turns and scales the drawn node and its subtree about its centre, without changing
// layout. Picking follows the drawn place.
struct UiTransform {
    glm::vec2 translation{0};  // logical pixels
    float rotation = 0;        // radians, clockwise on screen
    glm::vec2 scale{1};
    friend constexpr bool operator==(const UiTransform&, const UiTransform&) = default;
};

// [SECTION] Images and materials

// A nine-slice: the texture's border (in texture pixels) keeps its size, the middle stretches.
struct TextureSlicer {
    Sides border;                  // texture pixels
    float max_corner_scale = 1;    // corners never grow beyond this factor
    friend constexpr bool operator==(const TextureSlicer&, const TextureSlicer&) = default;
};

struct NodeImageMode {
    enum class Kind : uint8_t { Auto, Stretch, Sliced, Tiled };
    Kind kind = Kind::Auto;  // Auto: stretched, and gives the node the picture's size when auto
    TextureSlicer slicer;    // Sliced
    bool tile_x = true, tile_y = true;  // Tiled
    // Tiled: one tile is the source rectangle's size x stretch_value physical pixels.
    float stretch_value = 1;
    static NodeImageMode stretch() { return {Kind::Stretch, {}}; }
    static NodeImageMode sliced(TextureSlicer s) { return {Kind::Sliced, s}; }
    static NodeImageMode tiled(bool x, bool y, float stretch) { return {Kind::Tiled, {}, x, y, stretch}; }
    friend constexpr bool operator==(const NodeImageMode&, const NodeImageMode&) = default;
};

struct ImageNode {
    asset::Handle<render::Image> image;
    render::Color color = render::WHITE;  // tint
    std::optional<Rect> rect;             // source rectangle in texture pixels; none: all of it
    bool flip_x = false, flip_y = false;
    NodeImageMode image_mode;
    friend bool operator==(const ImageNode&, const ImageNode&) = default;
};

// A UI material: its own fragment shader and blend state. `fragment` is GLSL 330 defining
//     vec4 ui_fragment(vec2 uv, vec4 color)
// where uv runs 0..1 over the node's border box and color is white; it may read its textures
// and uniforms by name. Drawn blended over (source alpha) unless `blend` says otherwise.
struct UiMaterial {
    std::string fragment;
    std::vector<std::pair<std::string, render::UniformValue>> uniforms;
    std::vector<std::pair<std::string, asset::Handle<render::Image>>> textures;
    std::optional<render::BlendState> blend;
};

struct MaterialNode {
    asset::Handle<UiMaterial> material;
    friend constexpr bool operator==(const MaterialNode&, const MaterialNode&) = default;
};

// [SECTION] Cameras and scrolling

// On a root node: the camera that draws the tree. Without it the default UI camera does.
struct UiTargetCamera {
    ecs::Entity camera;
    friend constexpr bool operator==(const UiTargetCamera&, const UiTargetCamera&) = default;
};
// Marker of the camera that draws root nodes without UiTargetCamera. When no camera has it,
// the active camera drawing into the primary window with the highest order does.
struct IsDefaultUiCamera {};

// Scrolls the node's children by this many logical pixels (content moves up and left).
struct ScrollPosition {
    glm::vec2 offset{0};
    friend constexpr bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

// [SECTION] Layout result

// Written by the layout in PostUpdate, only when a value changed.
struct ComputedNode {
    glm::vec2 position{0};  // top left of the border box, logical pixels in the camera's viewport
    glm::vec2 size{0};      // border box
    Sides border, padding;
    std::array<float, 4> radius{};  // top left, top right, bottom right, bottom left, resolved
    float outline_width = 0, outline_offset = 0;
    std::optional<Rect> clip;       // what the ancestors let show; none: unclipped
    glm::mat3 transform{1.0f};      // layout space to drawn place (UiTransform of the chain)
    uint32_t stack_index = 0;       // drawing order within its camera, bottom first
    ecs::Entity camera;
    float scale_factor = 1;         // physical pixels per logical one of the camera's target
    bool visible = true;            // displayed, not hidden, and size above zero

    Rect rect() const { return Rect::from_size(position, size); }
    Rect content_rect() const {
        return {position + glm::vec2(border.left + padding.left, border.top + padding.top),
                position + size - glm::vec2(border.right + padding.right, border.bottom + padding.bottom)};
    }
    friend bool operator==(const ComputedNode&, const ComputedNode&) = default;
};

// [SECTION] Interaction and picking

// Marker of a button: it gets Interaction and blocks the nodes below from it.
struct Button {};

// Pointer state of a node with this component, computed in PreUpdate (UiFocus set).
enum class Interaction : uint8_t { None, Hovered, Pressed };

// Whether a node lets Interaction through to the nodes below (buttons block by default).
enum class FocusPolicy : uint8_t { Block, Pass };

// How pointer events see a node. Nodes without it are hoverable and block the nodes below.
struct Pickable {
    bool should_block_lower = true;  // false: the pointer reaches nodes beneath as well
    bool is_hoverable = true;        // false: the node gets no pointer events at all
    static constexpr Pickable pass_through() { return {false, true}; }
    static constexpr Pickable ignore() { return {false, false}; }
    friend constexpr bool operator==(const Pickable&, const Pickable&) = default;
};

}  // namespace engine::ui
