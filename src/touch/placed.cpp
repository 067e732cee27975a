// The Pick pad's way out of the docked column, and the under-a-window test.
#include "touch/placed.hpp"

#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/windows/windows.hpp"

namespace touch {

// Early returns keep the plain spot for other pads, for a null `open`, for no docked column, and
// for a Pick pad whose right rim ends at least 4 pixels before the column.
glm::vec2 placed(const engine::window::Window& window, const hud::Display& display, Pad pad,
                 const windows::Open* open) {
    const glm::vec2 at = spot_in(pad, window, display);
    if (pad.kind != Pad::Kind::Pick || !open) return at;
    const std::optional<float> edge = open->left_edge();
    if (!edge) return at;
    const hud::Transform mapping = hud::scale(window, display);
    // The column's edge is in virtual units and the pads are in logical pixels, so it is mapped
    // before the two are compared.
    const float left = mapping.x + *edge * mapping.scale;
    const float s = layout_scale(game_height(window.width(), window.height(), display));
    const bool u = upright_phone(display);
    const float r = Pad::radius(Pad::Kind::Pick, u) * s;
    if (!(at.x + r > left - 4)) return at;
    // With left 800, r 30 and s 1 the centre moves to x 760, its left rim at 730, so the potion's
    // rim may reach 722 at most.
    const glm::vec2 beside{left - r - 10 * s, at.y};
    const glm::vec2 potion = spot_in({Pad::Kind::Potion, 1}, window, display);
    const float potion_rim = potion.x + Pad::radius(Pad::Kind::Potion, u) * s;
    // Measured rim to rim: the pads must not run into each other.
    if (beside.x - r - potion_rim >= 8 * s) return beside;
    const ui::Rect chat = phone_app::placed_keys(window, display, std::nullopt, nullptr)[phone_app::CHAT];
    return {(chat.x0 + chat.x1) / 2, chat.y0 - 8 * s - r};
}

bool under_window(const engine::window::Window& window, const hud::Display& display, const windows::Open& open,
                  const ui::Panes& panes, const menu::Cover* cover, glm::vec2 point) {
    const hud::Transform mapping = hud::scale(window, display);
    // The cover is tested with the unmapped point and before the bar test, so an overlay counts
    // even where it lies over the main bar.
    if (cover && menu::covers_touch(*cover, mapping, point)) return true;
    const glm::vec2 v = mapping.to_virtual(point);
    if (!(v.y < hud::BAR_TOP)) return false;
    const std::optional<float> edge = open.left_edge();
    return (edge && v.x >= *edge) || panes.covers(v);
}

}  // namespace touch
