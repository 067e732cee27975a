// The frame's pad table (each pad's centre, radius and whether a window hides it), the pad a
// finger lands on, and where a dragged ping comes down on the ground.
#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/render/camera.hpp"
#include "engine/window/fwd.hpp"
#include "touch/layout.hpp"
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

// The tile of the ground a camera ray meets first, walked 20 world units a step for at most
// 1000 steps; none when it meets no ground that near.
std::optional<glm::ivec2> ground_tile(const engine::render::Ray& ray, const vorn::Terrain& terrain);

}  // namespace touch
