// Loading the chat box's pictures and showing their regions.
#include "chat/pictures.hpp"

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace chat {

using namespace engine::ecs;

// Each edge is multiplied by `scale`: the region {0, 78, 81, 156} at scale 2 becomes (0, 156) to
// (162, 312).
engine::ui::Rect scaled(const Region& r, float scale) {
    return engine::ui::Rect{{r[0] * scale, r[1] * scale}, {r[2] * scale, r[3] * scale}};
}

// Success and failure both end with PictureTried on the node, which takes it out of the query;
// without the marker on a failure, the load and its log line would repeat every frame.
void pictures(assets::Loader loader, PictureNodes nodes, Commands commands) {
    for (auto [e, pic] : nodes) {
        const std::string path = fmt::format("Interface/{}", pic.file);
        const auto tex = loader.load(vorn::data_dir() / path, false);
        const engine::render::Image* image = tex ? loader.images.try_get(tex->image) : nullptr;
        // The width test also keeps the division that gives `scale` from dividing by zero.
        if (!tex || !image || tex->width == 0) {
            engine::log::info("chat: picture {} not found, the plain look stays", path);
            commands.entity(e).insert(PictureTried{});
            continue;
        }
        // Interface pictures may come upscaled; regions are given in the file's pixels.
        const float scale = static_cast<float>(image->width) / static_cast<float>(tex->width);
        PictureTried regions;
        if (pic.normal) regions.normal = scaled(*pic.normal, scale);
        if (pic.pressed) regions.pressed = scaled(*pic.pressed, scale);
        engine::ui::ImageNode node;
        node.image = tex->image;
        node.rect = regions.normal;
        commands.entity(e).insert(std::move(node)).insert(engine::ui::BackgroundColor{engine::render::NONE}).insert(regions);
    }
}

void show_picture(Mut<engine::ui::ImageNode>& image, const PictureTried& regions, bool on, bool pressed) {
    const float alpha = on ? 1.0f : 0.0f;
    if (image.read().color.a != alpha) image->color.a = alpha;
    // A pressed node without a pressed region keeps its normal one; when that is unset too, the
    // whole picture shows.
    const auto rect = pressed && regions.pressed ? regions.pressed : regions.normal;
    if (image.read().rect != rect) image->rect = rect;
}

}  // namespace chat
