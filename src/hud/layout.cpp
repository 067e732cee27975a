// hud::place (where one node goes under the frame's transforms) and the system hud::layout
// that writes the result into the engine's UI nodes, their text fonts and their spans.
#include "hud/layout.hpp"

#include <algorithm>

#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "upright/upright.hpp"

namespace hud {

using namespace engine::ecs;
using engine::ui::ImageNode;
using engine::ui::Node;
using engine::ui::NodeImageMode;
using engine::ui::TextFont;
using engine::ui::Val;

// [SECTION] Placement

Frame Frame::of(const engine::window::Window& window, bool typing) {
    Frame f;
    f.general = scale(window);
    f.bar = bar_scale(window);
    f.chat = chat_scale(window, typing);
    f.insets = safe::insets();
    f.controls = safe::controls();
    // Computed without the phone test: it is only used on phones.
    f.corner = corner_scale(f.general, f.controls.left);
    Screen s = screen(window);
    f.stretch_x = s.width / VIRTUAL_WIDTH;
    f.stretch_y = s.game / VIRTUAL_HEIGHT;
    f.scale_factor = window.scale_factor();
    f.phone = hud::phone(window);
    f.desktop = hud::desktop(window);
    f.upright = upright::ON.load(std::memory_order_relaxed);
    return f;
}

Place place(const Frame& frame, const Virt& virt, const Zoom* zoom, const Marks& marks) {
    Virt r = virt;
    float z = 1;
    if (zoom) {
        auto about = [&](float v, float c) { return c + (v - c) * zoom->factor; };
        float x0 = about(r.left, zoom->x), x1 = about(r.right, zoom->x);
        float y0 = about(r.top, zoom->y), y1 = about(r.bottom, zoom->y);
        r = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        z = zoom->factor;
    }

    float sx, sy, ox, oy;
    auto use = [&](const Transform& t) {
        sx = sy = t.scale;
        ox = t.x;
        oy = t.y;
    };
    bool corner = false;
    if (marks.chat_scaled) use(frame.chat);
    else if (marks.on_bar && frame.desktop) use(frame.bar);
    else if (marks.pin_corner) corner = true;
    else if (r.top < BAR_TOP || marks.pin_top) use(frame.general);
    else if (marks.stretched || (frame.upright && !marks.hud_part)) use(frame.general);
    else use(frame.bar);

    if (corner) {
        const safe::Insets& edge = frame.phone ? frame.controls : frame.insets;
        sx = sy = frame.phone ? frame.corner : frame.general.scale;
        ox = edge.left;
        oy = edge.top;
    } else if (marks.pin_top) {
        oy = frame.insets.top;
    }
    if (marks.stretched) {
        sx = frame.stretch_x;
        sy = frame.stretch_y;
        ox = oy = 0;
    }
    return {ox + sx * r.left, oy + sy * r.top, sx * (r.right - r.left), sy * (r.bottom - r.top), sx, sy, z};
}

// [SECTION] System

namespace {

void set_px(Mut<Node>& node, Val Node::*field, float v) {
    if (node.read().*field != Val::px(v)) (*node).*field = Val::px(v);
}

void set_size(Mut<TextFont>& font, float size) {
    if (font && font.read().font_size != size) font->font_size = size;
}

}  // namespace

void layout(Single<const engine::window::Window, With<engine::window::PrimaryWindow>> window, LaidOut nodes,
            Spans spans, std::optional<Res<Typing>> typing, Local<std::vector<std::pair<Entity, float>>> sizes) {
    const Frame frame = Frame::of(*window, typing && (*typing)->chat);
    sizes->clear();
    for (auto [e, node, virt, font, image, font_scale, zoom, pin_top, pin_corner, chat_scaled, on_bar, hud_part, stretched,
               parent] : nodes) {
        Marks marks{pin_top, pin_corner, chat_scaled, on_bar, hud_part, stretched};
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
        if (parent) sizes->emplace_back(e, size);
    }
    if (sizes->empty()) return;
    std::ranges::sort(*sizes);
    for (auto [font, child_of] : spans) {
        auto it = std::ranges::lower_bound(*sizes, child_of.parent, {}, &std::pair<Entity, float>::first);
        if (it != sizes->end() && it->first == child_of.parent) set_size(font, it->second);
    }
}

}  // namespace hud
