// The chat box's pictures from the game data's "Interface" folder: the log frame's scroll bar
// and top strip, the input line's background, its button slots and the phone close button.
// A node names its picture with `Picture`; the `pictures` system loads it once and puts it on
// the node. A picture that cannot be read leaves the node's plain colour in place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ui/components.hpp"

namespace chat {

// Regions are in the picture file's own pixels: left, top, right, bottom.
using Region = std::array<float, 4>;

struct Picture {
    std::string_view file;            // below "Interface/"
    std::optional<Region> normal;     // none: the whole picture
    std::optional<Region> pressed;    // the region shown while pressed (two-state pictures)
};
// Put on a node once its picture was looked for; `pressed` in the loaded image's pixels.
struct PictureTried {
    std::optional<engine::ui::Rect> normal, pressed;
};

// One button slot of the input line.
struct SlotRow {
    std::string_view picture;  // empty: no picture
    std::uint32_t tip;         // global text of its tip
};
inline constexpr std::array<SlotRow, 10> SLOTS{{
    {"newui_chat_normal_on.OZJ", 1681},
    {"newui_chat_party_on.OZJ", 1682},
    {"newui_chat_guild_on.OZJ", 1683},
    {"", 3321},
    {"newui_chat_whisper_on.OZJ", 1684},
    {"newui_chat_system_on.OZJ", 1685},
    {"newui_chat_chat_on.OZJ", 750},
    {"newui_chat_frame_on.OZJ", 1686},
    {"newui_chat_btn_size.OZJ", 751},
    {"newui_chat_btn_alpha.OZJ", 752},
}};
static_assert(SLOTS.size() == 10);
inline constexpr Region SLOT_UP{0, 0, 81, 78}, SLOT_DOWN{0, 78, 81, 156};      // slots 8 and 9
// The close button: the 36 x 29 frames every window cuts of "newui_exit_00.OZT", normal above
// pressed (a region three frames wide ran past the picture and tiled it into a grid).
inline constexpr Region CLOSE_UP{0, 0, 36, 29}, CLOSE_DOWN{0, 29, 36, 58};

// The region in the loaded image's pixels: the file's region times the upscale of the image.
engine::ui::Rect scaled(const Region& r, float scale);

// Every frame: nodes with a Picture not yet tried get their picture (loaded once per path).
using PictureNodes = engine::ecs::Query<engine::ecs::Entity, const Picture, engine::ecs::Without<PictureTried>>;
void pictures(assets::Loader loader, PictureNodes nodes, engine::ecs::Commands commands);

// The image's region and opacity as a button's state asks; written only when they differ.
void show_picture(engine::ecs::Mut<engine::ui::ImageNode>& image, const PictureTried& regions, bool on, bool pressed);

}  // namespace chat
