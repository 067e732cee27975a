// The layout engine as a pure function over a tree of nodes: absolute and relative placement,
// sizes in px, percent, viewport units or auto with min and max, aspect ratio, and a single-line
// flex-box subset (row or column, justify, align, gaps, grow and shrink, margins with auto,
// padding, borders per side, display none). No ECS here; ui::layout_system feeds it.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/ui/node.hpp"

namespace engine::ui {

// Lengths of the four sides in logical pixels.
struct Sides {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    friend constexpr bool operator==(const Sides&, const Sides&) = default;
};

// Size of a leaf's content (text, picture) for the width and height that are already known;
// the result is the content box without padding and border.
using Measure = std::function<glm::vec2(std::optional<float> width, std::optional<float> height)>;

struct LayoutNode {
    const Node* style = nullptr;             // precondition: not null
    std::span<const uint32_t> children;      // indices into the same node list, in order
    Measure measure;                         // empty for containers and empty boxes
};

// Result of one node: border box, position relative to its parent's border box.
struct LayoutBox {
    glm::vec2 position{0};
    glm::vec2 size{0};
    Sides border, padding;
    bool displayed = false;  // false under display none (then everything else is zero)
    friend constexpr bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

// Lays out the tree under `root` inside a containing block of `viewport` logical pixels (also
// the base of vw and vh). `out` gets one box per node of `nodes`; nodes outside the tree are
// left as they were. Precondition: out.size() == nodes.size(), children indices valid, no cycles.
void compute_layout(std::span<const LayoutNode> nodes, uint32_t root, glm::vec2 viewport, std::span<LayoutBox> out);

// Several trees in one pass, each root in its own viewport (the trees must not share nodes).
struct LayoutRoot {
    uint32_t node = 0;
    glm::vec2 viewport{0};
};
void compute_layout(std::span<const LayoutNode> nodes, std::span<const LayoutRoot> roots, std::span<LayoutBox> out);

}  // namespace engine::ui
