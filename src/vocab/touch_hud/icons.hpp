// The touch HUD's pictures by name and the round key face its keys are drawn on, as the fan
// menu uses them. Whoever draws the touch keys first inserts touch_hud::Icons.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"

namespace touch_hud {

// Resource: the pictures by name.
struct Icons {
    std::vector<std::pair<std::string, engine::asset::Handle<engine::render::Image>>> table;
    // The picture of that name; the default handle for a name not in the table.
    engine::asset::Handle<engine::render::Image> get(std::string_view name) const {
        for (const auto& [n, h] : table)
            if (n == name) return h;
        return {};
    }
};

// A round key face `size` logical pixels across, filling its parent's corner.
struct FaceNode {
    engine::ui::Node node;
    engine::ui::ImageNode image;
};
inline FaceNode face(engine::asset::Handle<engine::render::Image> picture, float size, float /*scale*/) {
    FaceNode f{engine::ui::Node::absolute(), {}};
    f.node.left = f.node.top = engine::ui::Val::px(0);
    f.node.width = f.node.height = engine::ui::Val::px(size);
    f.image.image = picture;
    f.image.image_mode = engine::ui::NodeImageMode::stretch();
    return f;
}

}  // namespace touch_hud
