// ui::veil: the black backing of a window body or list that darkens the world under it as much
// on the screen as the game's alpha says. The game's alphas were made for blending in display
// values; this client blends in linear light, where a black of alpha 0.8 lets half of the
// world's brightness through and grey text on it cannot be read. Header-only.
#pragma once

#include "engine/render/color.hpp"

namespace ui {

// Black whose alpha in linear light keeps (1 - `shown`) of a white world's display value.
inline engine::render::Color veil(float shown) {
    return engine::render::Color::linear(0, 0, 0, 1 - engine::render::srgb_to_linear(1 - shown));
}

}  // namespace ui
