// The touch HUD's pictures: touch_hud::load decodes the 47 pictures of vocab/touch_hud/pictures.hpp
// and the touch HUD font, both built into the program, at start into touch_hud::Icons; touch_hud::RoundIcons gives the round
// skill pictures of the prepared sheets in the high-resolution folder, each sheet read once.
// Depends on vorn (files, pictures), skills (skill_icon) and the engine's stores.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset/assets.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/components.hpp"
#include "vocab/touch_hud/icons.hpp"
#include "vocab/touch_hud/pictures.hpp"

namespace touch_hud {

using ImageHandle = engine::asset::Handle<engine::render::Image>;
using Images = engine::asset::Assets<engine::render::Image>;
using Fonts = engine::asset::Assets<engine::asset::Font>;

// The touch HUD font's name; its bytes are Barlow Semi Condensed Bold's (WOFF, which FreeType
// reads) when scripts/setup.sh could fetch it, else Liberation Sans Narrow Bold's.
inline constexpr std::string_view FONT_NAME = "BarlowSemiCondensed-Bold.ttf";

// A file built into the program: its name (without extension) and its bytes.
struct Embedded {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};
// The touch pictures as built in (the repository's touch_pictures folder), and the font.
std::vector<Embedded> built_pictures();
std::span<const std::uint8_t> built_font();

// Startup: decodes every built-in picture (a missing or broken one is left out with a warn
// line), adds the font to the font store, logs the count and inserts Icons by command. Without
// an image store nothing is made, and every touch drawing stays idle. Nothing is read from disk.
void load(engine::ecs::Commands commands, std::optional<engine::ecs::ResMut<Images>> images,
          std::optional<engine::ecs::ResMut<Fonts>> fonts);

// The picture table decoded into the store (what load does, without the command), from
// `pictures` by name.
Icons load_icons(Images& images, Fonts* fonts, std::span<const Embedded> pictures);
Icons load_icons(Images& images, Fonts* fonts);

// A decoded picture as a texture: RGBA, sampled as stored.
ImageHandle add_picture(Images& images, std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba);

// The 160 x 160 cell of the round sheet for an icon rectangle of a 60 x 84 skill sheet.
engine::ui::Rect round_rect(const engine::ui::Rect& icon);
// The round sheet's file name for a skill sheet: "round_" + the name up to its first point + ".png".
std::string round_file(std::string_view sheet);

// Resource: round skill sheets by skill sheet name; none records a missing or broken sheet,
// which is never looked for again.
struct RoundIcons {
    std::map<std::string, std::optional<ImageHandle>, std::less<>> sheets;

    // The round picture of `skill` and its rectangle; none when its sheet is missing.
    std::optional<std::pair<ImageHandle, engine::ui::Rect>> get(Images& images, std::uint16_t skill, bool greyed);
};

}  // namespace touch_hud
