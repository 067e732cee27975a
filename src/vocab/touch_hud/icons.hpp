// touch_hud::Icons, the touch HUD's pictures by name and its font, and touch_hud::face, the
// image node of a round pad's face. touch_hud::load (src/touch_hud) inserts the pictures; the
// touch pads, the aim wheel, the fan menu and the phone keys draw with them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/asset/handle.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"

namespace touch_hud {

// Round pictures carry this margin (logical pixels) on every side for their rim glow.
inline constexpr float MARGIN = 16;

// Resource: the pictures by name, inserted once at start and never changed.
struct Icons {
    std::map<std::string, engine::asset::Handle<engine::render::Image>, std::less<>> pictures;
    engine::asset::Handle<engine::asset::Font> font;  // the engine's default font without a font store

    // The picture of that name; the engine's default image for a name not in the table.
    engine::asset::Handle<engine::render::Image> get(std::string_view name) const {
        const auto it = pictures.find(name);
        return it == pictures.end() ? engine::asset::Handle<engine::render::Image>{} : it->second;
    }
};

// The face of a pad of diameter `d` at touch scale `s`: placed at -16s, -16s inside the pad and
// d + 32s across, so the picture's margin overhangs the pad. The caller makes it the pad's child.
struct FaceNode {
    engine::ui::Node node;
    engine::ui::ImageNode image;
};
inline FaceNode face(engine::asset::Handle<engine::render::Image> picture, float d, float s) {
    FaceNode f{engine::ui::Node::absolute(), {}};
    f.node.left = f.node.top = engine::ui::Val::px(-MARGIN * s);
    f.node.width = f.node.height = engine::ui::Val::px(d + 2 * MARGIN * s);
    f.image.image = picture;
    f.image.image_mode = engine::ui::NodeImageMode::stretch();
    return f;
}

}  // namespace touch_hud
