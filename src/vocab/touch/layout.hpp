// Where the round touch pads sit and how large they are: pure functions of the window size,
// the control insets, the main bar's resting transform and the layout flags of hud::Display
// (upright, upright tablet, touch, bar slide). The pad drawing, the touch gestures and the
// skills (drops onto the pads, the phone's skill list beside them) share them.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/window/fwd.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"

namespace touch {

// Component of a pad entity: its kind, and the index of a Slot (0..2) or Potion (0..) pad.
struct Pad {
    enum class Kind : std::uint8_t { Attack, Skill, Slot, Target, Pick, Ping, Names, Potion };
    Kind kind = Kind::Attack;
    std::uint32_t index = 0;  // ignored by kinds without an index

    // The radius in layout units; `upright_phone` enlarges Pick, Ping, Names and Potion by 1.25.
    static float radius(Kind kind, bool upright_phone);
    friend constexpr bool operator==(const Pad&, const Pad&) = default;
};

// The eleven pads of the touch scheme, in their order.
inline constexpr Pad PADS[] = {
    {Pad::Kind::Attack}, {Pad::Kind::Skill},  {Pad::Kind::Slot, 0}, {Pad::Kind::Slot, 1},
    {Pad::Kind::Slot, 2}, {Pad::Kind::Target}, {Pad::Kind::Pick},    {Pad::Kind::Ping},
    {Pad::Kind::Names},  {Pad::Kind::Potion, 0}, {Pad::Kind::Potion, 1},
};
static_assert(std::size(PADS) == 11, "eleven pads");

// The game height: the logical height, in the upright layout min(round(W x 0.75) on an
// upright tablet or round(W x 0.5625), the logical height).
float game_height(float width, float height, const hud::Display& display);
// The layout scale: game height / 402, clamped to 0.85 .. 1.6.
float layout_scale(float game_height);
// A small (phone-sized) screen: game height below 460.
inline bool small_screen(float game_height) { return game_height < 460; }
// The upright phone layout: upright on, upright tablet off.
inline bool upright_phone(const hud::Display& d) { return d.upright && !d.upright_tablet; }

// The centre of one pad, logical pixels. `insets` as safe::controls gives them, `bar` the
// resting main-bar transform (hud::bar_rest), W the logical width and H the game height.
glm::vec2 spot(Pad pad, const safe::Insets& insets, const hud::Transform& bar, float width, float height,
               const hud::Display& display);
// The same for the window as it is now.
glm::vec2 spot_in(Pad pad, const engine::window::Window& window, const hud::Display& display);

// Whether a point (logical pixels) lies on the Attack pad; false unless the screen is driven by touch.
bool main_under(const engine::window::Window& window, const hud::Display& display, glm::vec2 point);
// Which slot pad lies under a point, the lower index first; none unless driven by touch.
std::optional<std::uint32_t> slot_under(const engine::window::Window& window, const hud::Display& display,
                                        glm::vec2 point);

}  // namespace touch
