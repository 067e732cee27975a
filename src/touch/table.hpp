// The frame's pad table (each pad's centre, radius and whether a window hides it), the pad a
// finger lands on, and where a dragged ping comes down on the ground.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

#include "engine/render/camera.hpp"
#include "engine/window/fwd.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/hud/display.hpp"

namespace menu {
struct Cover;
}
namespace ui {
struct Panes;
}
namespace vorn {
struct Terrain;
}
namespace windows {
struct Open;
}

namespace touch {

// What may cover a pad or a finger; any of them may be missing.
struct Covers {
    const windows::Open* open = nullptr;
    const ui::Panes* panes = nullptr;
    const menu::Cover* cover = nullptr;
};

struct PadSpot {
    Pad pad;
    glm::vec2 at{0};
    float radius = 0;
    bool hidden = false;
};
using PadTable = std::array<PadSpot, std::size(PADS)>;

// The eleven pads as they stand this frame; windows hide pads only while playing.
PadTable pad_table(const engine::window::Window& window, const hud::Display& display, const Covers& covers,
                   bool playing);
// The shown pad whose rim, 4 px wider, holds the point; the first in table order.
std::optional<Pad> pad_under(const PadTable& table, glm::vec2 p);
// A finger on a window: while playing with both window states known, under a window.
bool on_window(const engine::window::Window& window, const hud::Display& display, const Covers& covers,
               bool playing, glm::vec2 p);

// Whether a point lies on a UI button: from the top of the drawing order down, the first shown
// node holding the point decides: true when it takes interaction, false when it blocks without;
// nodes that pass the pointer on are skipped.
struct UiNode {
    glm::vec2 position{0}, size{0};  // logical pixels
    std::uint32_t stack_index = 0;
    bool visible = true;
    bool interactive = false;  // has an Interaction
    bool blocks = false;       // its focus policy blocks
};
bool on_button(std::span<const UiNode> nodes, glm::vec2 p);

// Small buttons are hard to hit with a finger: a visible interactive node narrower than 36 px
// or lower than 38 px has a touch zone of at least that size round its centre. The centre of
// the nearest small node whose zone holds `p`, among those whose centre lies within `lo`..`hi`
// (the window the finger is on); none when `p` is in no such zone.
std::optional<glm::vec2> snap_to(std::span<const UiNode> nodes, glm::vec2 p, glm::vec2 lo, glm::vec2 hi);

// The round pads of the pointed item's left-click and right-click verbs, radius 30 px; none for
// a verb it does not offer. `left_edge`: the docked windows' left edge, virtual.
std::array<std::optional<glm::vec2>, 2> item_pads(const engine::window::Window& window, const hud::Display& display,
                                                  bool left, bool right, float left_edge);
inline constexpr float ITEM_PAD = 30;

// The tile of the ground a camera ray meets first, walked 20 world units a step for at most
// 1000 steps; none when it meets no ground that near.
std::optional<glm::ivec2> ground_tile(const engine::render::Ray& ray, const vorn::Terrain& terrain);

}  // namespace touch
