// Pictures drawn in code for touch HUD names that touch_hud::Icons does not hold (the phone
// keys' faces and glyphs, the bar tab), so the keys and the tab show while the picture set
// lacks them. touch_hud::picture asks the set first and draws a stand-in only for a gap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset/assets.hpp"
#include "engine/render/image.hpp"
#include "vocab/touch_hud/icons.hpp"

namespace touch_hud {

// The stand-in for a picture name, or none for a name without one.
std::optional<engine::render::Image> stand_in(std::string_view name);

// What a system has drawn already (kept in its Local).
struct StandIns {
    std::vector<std::pair<std::string, engine::asset::Handle<engine::render::Image>>> made;
};

// The set's picture of that name; else a stand-in (drawn once into `images`); else the
// default image.
engine::asset::Handle<engine::render::Image> picture(const Icons& icons, std::string_view name,
                                                     engine::asset::Assets<engine::render::Image>* images,
                                                     StandIns& made);

}  // namespace touch_hud
