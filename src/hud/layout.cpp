// The system hud::layout: hud::place for every laid-out node, written into the engine's UI
// nodes, their text fonts and their spans.
#include <algorithm>

#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "vocab/hud/layout.hpp"

namespace hud {

using namespace engine::ecs;
using engine::ui::ImageNode;
using engine::ui::Node;
using engine::ui::NodeImageMode;
using engine::ui::TextFont;
using engine::ui::Val;

// [SECTION] System

namespace {

// Compares through read() and takes the mutable path only when the value differs, so a node
// already in place is not marked as changed.
void set_px(Mut<Node>& node, Val Node::*field, float v) {
    if (node.read().*field != Val::px(v)) (*node).*field = Val::px(v);
}

// The font is optional on both callers' queries; a node or span without one is skipped.
void set_size(Mut<TextFont>& font, float size) {
    if (font && font.read().font_size != size) font->font_size = size;
}

}  // namespace

void layout(Single<const engine::window::Window, With<engine::window::PrimaryWindow>> window, Res<Display> display,
            LaidOut nodes, Spans spans, std::optional<Res<Typing>> typing,
            Local<std::vector<std::pair<Entity, float>>> sizes) {
    // Without a Typing resource the frame counts as not typing in the chat.
    const Frame frame = Frame::of(*window, *display, typing && (*typing)->chat);
    // The list lives on between runs, so last run's entries must go first.
    sizes->clear();
    for (auto [e, node, virt, font, image, font_scale, zoom, pin_top, pin_corner, chat_scaled, on_bar, hud_part, stretched,
               general, parent] : nodes) {
        Marks marks{pin_top, pin_corner, chat_scaled, on_bar, hud_part, stretched, general};
        Place p = place(frame, virt, zoom, marks);
        set_px(node, &Node::left, p.left);
        set_px(node, &Node::top, p.top);
        set_px(node, &Node::width, p.width);
        set_px(node, &Node::height, p.height);
        if (image && image.read().image_mode.kind == NodeImageMode::Kind::Tiled) {
            float stretch = p.tile_stretch(frame.scale_factor);
            if (image.read().image_mode.stretch_value != stretch) image->image_mode.stretch_value = stretch;
        }
        float size = p.text_size(font_scale ? font_scale->factor : 1);
        set_size(font, size);
        // Recorded even when the node has no font of its own, since its child spans still need the
        // size.
        if (parent) sizes->emplace_back(e, size);
    }
    if (sizes->empty()) return;
    // Pairs sort by entity first, which the binary search by parent below relies on.
    std::ranges::sort(*sizes);
    for (auto [font, child_of] : spans) {
        auto it = std::ranges::lower_bound(*sizes, child_of.parent, {}, &std::pair<Entity, float>::first);
        // lower_bound may stop at a later entity, so the match is checked; spans under nodes that
        // were not laid out keep their size.
        if (it != sizes->end() && it->first == child_of.parent) set_size(font, it->second);
    }
}

}  // namespace hud
