// The map window's geometry: tiles turned by 45 degrees onto the virtual screen and back, the
// map area, the close button's square on touch layouts, and the gates near a tile.
#include <algorithm>
#include <cmath>

#include "engine/base/num.hpp"
#include "engine/window/window.hpp"
#include "mapview/mapview.hpp"

namespace mapview {

// One tile more in x goes right and down, one more in y right and up, each by zoom * STEP. The pan
// is added after the zoom, in virtual units.
glm::vec2 screen_point(const View& view, glm::vec2 centre, glm::vec2 tile) {
    const float a = (tile.x - centre.x) + (tile.y - centre.y);
    const float b = (tile.x - centre.x) - (tile.y - centre.y);
    return {CENTRE.x + view.pan.x + view.zoom * STEP * a, CENTRE.y + view.pan.y + view.zoom * STEP * b};
}

// Inverse of screen_point: sums a = 3 and b = 1 give offsets (3+1)/2 = 2 and (3-1)/2 = 1. The
// result may lie outside the map.
glm::ivec2 tile_at(const View& view, glm::vec2 centre, glm::vec2 p) {
    const glm::vec2 w = (p - CENTRE - view.pan) / view.zoom / STEP;
    return {num::saturate<std::int32_t>(std::floor(centre.x + (w.x + w.y) * 0.5f)),
            num::saturate<std::int32_t>(std::floor(centre.y + (w.x - w.y) * 0.5f))};
}

bool on_map(glm::vec2 p, const ui::Rect& close) {
    if (p.x < 0 || p.x > AREA_WIDTH || p.y < 0 || p.y > AREA_HEIGHT) return false;
    return !close.contains(p);
}

// Cancels the centre's offset at ZOOM_MIN, so tile 128,128 lands 25 units above CENTRE wherever
// the hero is.
glm::vec2 whole_map_pan(glm::vec2 centre) {
    const float a = (128 - centre.x) + (128 - centre.y);
    const float b = (128 - centre.x) - (128 - centre.y);
    return {-ZOOM_MIN * STEP * a, -ZOOM_MIN * STEP * b - 25};
}

std::optional<glm::ivec2> tile_under(const hud::Transform& scale, const View& view, std::optional<ui::Rect> close,
                                     glm::vec2 pointer, glm::vec2 centre) {
    const glm::vec2 v = scale.to_virtual(pointer);
    if (!on_map(v, close.value_or(DEFAULT_CLOSE))) return std::nullopt;
    return tile_at(view, centre, v);
}

// Upright, a 400 by 800 window counts as 225 high, or 300 on a tablet.
float layout_height(float width, float height, bool upright, bool tablet) {
    if (!upright) return height;
    return std::min(std::round(width * (tablet ? 0.75f : 0.5625f)), height);
}

std::optional<ui::Rect> close_for(float layout_height, bool touch, float hud_factor) {
    if (!touch || !(layout_height < 460)) return std::nullopt;
    // Divided by the HUD factor so the button keeps its size in window pixels; the floor of 0.01
    // prevents division by zero. Height 402 at factor 1 gives a side of 44.
    const float s = std::clamp(layout_height / 402, 0.85f, 1.6f) * 44 / std::max(hud_factor, 0.01f);
    return ui::Rect{643 - s, 0, 643, s};
}

std::optional<ui::Rect> close_of(const engine::window::Window& window, const hud::Display& display) {
    const float h = layout_height(window.width(), window.height(), display.upright, display.upright_tablet);
    return close_for(h, display.touch, hud::scale(window, display).scale);
}

// [SECTION] Gates near a tile

Served::Served() : Served(engine::sync::channel<Answer>()) {}

// Both ends must come from one channel, or answers sent on tx would never reach the inbox.
Served::Served(std::pair<engine::sync::Sender<Answer>, engine::sync::Receiver<Answer>> ends)
    : tx(std::move(ends.first)), inbox(std::shared_ptr<Inbox>(new Inbox{{}, std::move(ends.second)})) {}

// Returns the first gate in list order within 2.5 tiles of the tile's middle, not the nearest.
// From tile 10,10 a gate at 12.5,12 is exactly 2.5 away and counts.
std::optional<std::uint16_t> Served::gate_near(std::uint16_t map, std::int32_t x, std::int32_t y) const {
    const auto list = lists.find(map);
    if (list == lists.end()) return std::nullopt;
    const glm::vec2 centre{float(x) + 0.5f, float(y) + 0.5f};
    for (const Mark& m : list->second) {
        if (!m.gate) continue;
        const float dx = m.x - centre.x, dy = m.y - centre.y;
        if (std::sqrt(dx * dx + dy * dy) <= 2.5f) return m.target;
    }
    return std::nullopt;
}

}  // namespace mapview
