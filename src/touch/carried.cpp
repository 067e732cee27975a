// touch::draw_carried and touch::draw_ping_drag: the carried skill's picture and the dragged pin.
#include "touch/carried.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "vocab/windows/on_top.hpp"

namespace touch {

namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;

std::optional<skills::SlotIcon> carried_picture(const Fingers& f, const skills::SlotIcons& icons) {
    if (f.carry_moved != 1 || f.carry.slot >= 3) return std::nullopt;
    // The icon is copied out, so the crop below changes this copy and leaves the shared icon table
    // as it was.
    std::optional<skills::SlotIcon> icon = icons.icons[f.carry.slot];
    // An empty slot goes back as an empty optional, and a round icon with its whole rect, so the
    // crop below runs for square ones only.
    if (!icon || icon->round) return icon;
    // A sheet cell is taller than wide: its middle square is the skill's picture.
    const glm::vec2 size = icon->rect.size(), c = (icon->rect.min + icon->rect.max) * 0.5f;
    // Half the shorter side, taken around the centre, keeps the square inside the cell: a cell
    // from 0,0 to 20,28 has its centre at 10,14 and half 10, which gives 0,4 to 20,24.
    const float half = std::min(size.x, size.y) / 2;
    icon->rect = eui::Rect{c - half, c + half};
    return icon;
}

// The limit is strict, to agree with ping_lift: at exactly 10 px a lift still counts as a tap and
// pings the hero's tile, so no pin shows yet.
bool ping_dragged(const Fingers& f) { return f.ping_finger && glm::distance(f.ping_start, f.ping_at) > 10; }

namespace {

eui::Val px(float v) { return eui::Val::px(v); }

// Builds a hidden root with two children, the held face and the picture. Glyph marks the picture
// so that draw_carried can tell it from the face.
void spawn_carried(engine::ecs::Commands& commands, const touch_hud::Icons& icons) {
    eui::Node node = eui::Node::absolute();
    node.width = node.height = px(50);
    node.justify_content = eui::JustifyContent::Center;
    node.align_items = eui::AlignItems::Center;
    const engine::ecs::Entity e =
        commands.spawn(Carried_{}, node, windows::OnTop{}, eui::GlobalZIndex{63}, Visibility::Hidden).id();
    const touch_hud::FaceNode face = touch_hud::face(icons.get("face_50_held"), 50, 1);
    commands.spawn(face.node, face.image, engine::ecs::ChildOf{e});
    eui::Node glyph;
    glyph.width = glyph.height = px(40);
    eui::ImageNode picture;  // the default handle draws nothing until a skill is carried
    picture.color = Color::linear(1, 1, 1, 1);
    picture.image_mode = eui::NodeImageMode::stretch();
    commands.spawn(Glyph{}, glyph, picture, engine::ecs::ChildOf{e});
}

void spawn_pin(engine::ecs::Commands& commands, const touch_hud::Icons& icons) {
    eui::Node node = eui::Node::absolute();
    node.width = node.height = px(34);
    eui::ImageNode pin;
    pin.image = icons.get("pin");
    pin.color = Color::linear(1.0f, 226.0f / 255, 160.0f / 255, 1.0f);
    pin.image_mode = eui::NodeImageMode::stretch();
    commands.spawn(PingDrag{}, node, pin, windows::OnTop{}, eui::GlobalZIndex{63}, Visibility::Hidden);
}

// Moves a node's top left corner, written only when it differs.
void place(engine::ecs::Mut<eui::Node>& node, glm::vec2 top_left) {
    // Working on a copy keeps the size and alignment given at spawn; left and top alone are
    // replaced.
    eui::Node n = node.read();
    n.left = px(top_left.x);
    n.top = px(top_left.y);
    node.set_if_neq(n);
}

}  // namespace

void draw_carried(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
                  std::optional<engine::ecs::Res<touch_hud::Icons>> icons,
                  std::optional<engine::ecs::Res<skills::SlotIcons>> slot_icons, CarriedNodes nodes, CarriedKids kids,
                  CarriedGlyphs glyphs) {
    if (!icons || !slot_icons) return;
    const std::optional<skills::SlotIcon> show = carried_picture(*fingers, **slot_icons);
    // The first run with the icons loaded only queues the spawn. The query has no node to fill
    // yet, so placing and showing wait for a later run.
    if (nodes.empty()) {
        spawn_carried(commands, **icons);
        return;
    }
    for (auto [e, node, vis] : nodes) {
        vis.set_if_neq(show ? Visibility::Inherited : Visibility::Hidden);
        // While hidden, the node keeps its last place and picture; both are set again on the frame
        // that shows it.
        if (!show) continue;
        // Half of the 50 px width centres the face on the finger. For a finger at 200,300 the
        // corner is 175,265 and the face's centre 200,290.
        place(node, fingers->carry_at - glm::vec2{25, 35});
        const auto children = kids.try_get(e);
        if (!children) continue;
        for (const engine::ecs::Entity child : *children) {
            auto image = glyphs.try_get(child);
            // The face is a child too but has no Glyph, so the lookup passes over it.
            if (!image) continue;
            eui::ImageNode next = image->read();
            // Image and rect change together, because the rect is measured on that image; tint and
            // stretch mode stay as spawned.
            next.image = show->image;
            next.rect = show->rect;
            image->set_if_neq(next);
        }
    }
}

void draw_ping_drag(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
                    std::optional<engine::ecs::Res<touch_hud::Icons>> icons, PingNodes nodes) {
    if (!icons) return;
    if (nodes.empty()) {
        spawn_pin(commands, **icons);
        return;
    }
    const bool shown = ping_dragged(*fingers);
    for (auto [node, vis] : nodes) {
        vis.set_if_neq(shown ? Visibility::Inherited : Visibility::Hidden);
        // The pin is 34 px wide and high, so 17 centres it and 50 leaves its bottom edge 16 px
        // above the finger: at 200,300 it spans 183 to 217 across and 250 to 284 down.
        if (shown) place(node, fingers->ping_at - glm::vec2{17, 50});
    }
}

}  // namespace touch
