// The window building blocks: pictures, text lines, boxes, buttons and their labels.
#include "windows/nodes.hpp"

#include <algorithm>

#include "engine/ecs/world.hpp"
#include "engine/ui/node.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"

namespace windows::internal {

namespace eui = engine::ui;
using engine::ecs::Entity;

namespace {

constexpr float DELIVERED = 3;   // interface pictures arrive three times their classic size
constexpr float FONT_SIZE = 9;   // hud::layout sizes the text every frame
constexpr float LINE = 12;

// Sorts the corners, so a rectangle given right to left, such as {10, 0, 4, 5}, becomes {4, 0, 10,
// 5}. This does not flip the picture; that takes `mirrored`.
hud::Virt virt(Rect r) {
    return {std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

eui::Rect delivered(Rect s) { return {{s.x0 * DELIVERED, s.y0 * DELIVERED}, {s.x1 * DELIVERED, s.y1 * DELIVERED}}; }

}  // namespace

std::optional<Entity> Nodes::picture(std::string_view name, Rect target, std::optional<Rect> source, int z, bool mirrored) {
    const auto tex = loader_.load(interface_ / name, false);
    if (!tex) return std::nullopt;
    eui::ImageNode image;
    image.image = tex->image;
    image.flip_x = mirrored;
    // The cut is in the delivered picture's pixels: a source of {0, 0, 10, 20} becomes {0, 0, 30,
    // 60}, while target stays in virtual units.
    if (source) image.rect = delivered(*source);
    image.image_mode = eui::NodeImageMode::stretch();
    return commands_.spawn(eui::Node::absolute(), virt(target), eui::GlobalZIndex{z}, std::move(image), WinPart{}).id();
}

Entity Nodes::text(const Words& w) {
    auto e = commands_.spawn(eui::Node::absolute(), virt(Rect{w.x, w.y, w.x + w.w, w.y + LINE * w.factor}),
                             eui::GlobalZIndex{Z_TEXT}, eui::Text{std::string(w.text)},
                             eui::TextFont{w.bold ? bold_ : engine::asset::Handle<engine::asset::Font>{}, FONT_SIZE, {}},
                             eui::TextColor{w.colour}, eui::TextLayout{w.align, eui::LineBreak::WordBoundary}, WinPart{});
    if (w.factor != 1) e.insert(hud::FontScale{w.factor});
    return e.id();
}

Entity Nodes::box(Rect r, engine::render::Color c, int z) {
    return commands_.spawn(eui::Node::absolute(), virt(r), eui::GlobalZIndex{z}, eui::BackgroundColor{c}, WinPart{}).id();
}

// Unlike the other nodes, a label gets no hud::Virt or z-order of its own: it is laid out as the
// button's child, at full width so that the centre justification spans the button.
void Nodes::label(Entity parent, std::string_view text, engine::render::Color c) {
    eui::Node node;
    node.width = eui::Val::percent(100);
    node.align_self = eui::AlignSelf::Center;  // centred across the button's height
    commands_.entity(parent).with_child(node, eui::Text{std::string(text)}, eui::TextFont{bold_, FONT_SIZE, {}},
                                        eui::TextColor{c}, eui::TextLayout{Justify::Center, eui::LineBreak::NoWrap},
                                        WinPart{});
}

// Queued, so the colour changes when the commands are applied, not at the call. A node without an
// ImageNode, such as one from box(), is left as it is.
void Nodes::tint(Entity e, engine::render::Color c) {
    commands_.queue([e, c](engine::ecs::World& w) {
        if (auto image = w.try_get_mut<eui::ImageNode>(e)) (*image)->color = c;
    });
}

// Queued like tint, with the scaled rectangle captured by value. It changes the cutout alone; the
// node keeps its place and size.
void Nodes::source(Entity e, Rect s) {
    commands_.queue([e, r = delivered(s)](engine::ecs::World& w) {
        if (auto image = w.try_get_mut<eui::ImageNode>(e)) (*image)->rect = r;
    });
}

}  // namespace windows::internal
