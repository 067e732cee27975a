// touch::draw_choice: the verb pads of the pointed item.
#include "touch/choice.hpp"

#include "engine/ecs/hierarchy.hpp"
#include "engine/ui/text.hpp"
#include "touch/table.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/windows/on_top.hpp"

namespace touch {

namespace eui = engine::ui;

ChoicePair choice_pair(const engine::window::Window& window, const hud::Display& display, const windows::Pointed* pointed) {
    ChoicePair out;
    if (!pointed) return out;
    // The dispatcher calls item_pads with the same inputs for its tap test, so pads are drawn
    // where they can be tapped; change both calls together.
    const auto at = item_pads(window, display, pointed->left.has_value(), pointed->right.has_value(), pointed->left_edge);
    // The verb is dereferenced unchecked: this relies on item_pads giving a place only to a verb
    // it was told exists.
    if (at[0]) out[0] = ChoiceEntry{*pointed->left, *at[0]};
    if (at[1]) out[1] = ChoiceEntry{*pointed->right, *at[1]};
    return out;
}

namespace {

constexpr float DIAMETER = 52;

void spawn_pad(engine::ecs::Commands& commands, const touch_hud::Icons& icons, const ChoiceEntry& entry) {
    eui::Node node = eui::Node::absolute();
    // The entry holds the pad's centre while the node wants its corner: a centre at 300,200 puts
    // the corner at 274,174.
    node.left = eui::Val::px(entry.at.x - DIAMETER / 2);
    node.top = eui::Val::px(entry.at.y - DIAMETER / 2);
    node.width = node.height = eui::Val::px(DIAMETER);
    node.justify_content = eui::JustifyContent::Center;
    node.align_items = eui::AlignItems::Center;
    const engine::ecs::Entity pad = commands.spawn(ChoicePad{}, node, eui::GlobalZIndex{60}, windows::OnTop{}).id();
    const touch_hud::FaceNode face = touch_hud::face(icons.get("face_54"), DIAMETER, 1);
    commands.spawn(face.node, face.image, engine::ecs::ChildOf{pad});
    commands.spawn(eui::Node{}, eui::Text{entry.verb}, eui::TextFont{{}, 11, {}},
                   eui::TextColor{engine::render::Color::srgb(0.91f, 0.77f, 0.42f, 0.75f)}, engine::ecs::ChildOf{pad});
}

}  // namespace

void draw_choice(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
                 std::optional<engine::ecs::Res<touch_hud::Icons>> icons, engine::ecs::Res<hud::Display> display,
                 ChoiceWindow window, ChoiceGame game, ChoiceNodes pads, engine::ecs::Local<std::optional<ChoicePair>> drawn) {
    if (!icons) return;
    const engine::window::Window* win = window.try_single();
    if (!win) return;
    const bool active = fingers->touch_seen && game.screen && (*game.screen)->current == login::Screen::Playing &&
                        game.menu && (*game.menu)->tap_inspects;
    // Null when the pads are off, which makes both wanted entries empty, so the comparison below
    // also clears pads still standing.
    const windows::Pointed* pointed = active && game.pointed ? &**game.pointed : nullptr;
    ChoicePair want = choice_pair(*win, *display, pointed);
    // On the first run drawn holds no pair and so differs from any wanted one. Later a changed
    // verb or a moved centre, as after a resize, causes a rebuild.
    if (*drawn == want) return;
    // Both pads go even if one changed, so the spawns below never double a pad that stayed the
    // same.
    for (const engine::ecs::Entity e : pads) commands.entity(e).despawn();
    for (const auto& entry : want)
        if (entry) spawn_pad(commands, **icons, *entry);
    *drawn = std::move(want);
}

}  // namespace touch
