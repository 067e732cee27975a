// phone_app::keys: spawns the Esc, Chat and More keys once the touch pictures exist and keeps
// their places, visibility, alpha and faces up to date, writing only what changed.
#include "phone_app/draw_keys.hpp"

#include <array>
#include <string_view>

#include "engine/ecs/hierarchy.hpp"
#include "engine/ui/text.hpp"
#include "phone_app/keys.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/phone/entry.hpp"
#include "vocab/upright/upright.hpp"
#include "vocab/windows/on_top.hpp"

namespace phone_app {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;
using engine::asset::Assets;

namespace {

constexpr float SIDE = 44;
constexpr float ICON = 22;
constexpr std::array<std::string_view, 3> GLYPHS{"menu", "chat", "more"};
constexpr Color TINT = Color::srgb8(236, 217, 172);
constexpr Color LIT_TINT = Color::linear(1.0f, 0.886f, 0.627f, 1.0f);
// How far the face picture reaches beyond the key on each side: 44 + 2 * 16 = 76 pixels plain, 44
// + 2 * 14.08 = 72.16 lit.
constexpr float FACE_MARGIN = 16, LIT_MARGIN = 14.08f;

template <class T>
void set(Mut<T>& m, const T& v) {
    // Reads before writing, so an equal value leaves the component unmarked for change detection.
    if (!(m.read() == v)) *m = v;
}

// Must run only while no key exists, which `keys` ensures by its check for empty roots; a second
// run would double the keys.
void spawn_keys(Commands& commands, const touch_hud::Icons& icons, Assets<engine::render::Image>* images,
                touch_hud::StandIns& made) {
    for (std::size_t i = 0; i < GLYPHS.size(); ++i) {
        eui::Node root = eui::Node::absolute();
        root.width = root.height = eui::Val::px(SIDE);
        root.justify_content = eui::JustifyContent::Center;
        root.align_items = eui::AlignItems::Center;
        // Spawned hidden because the key has no place yet; a later run of `keys` sets its position
        // and then its visibility.
        auto key = commands.spawn(Keys{}, eui::Button{}, eui::Interaction::None, PhoneKey{i, false}, windows::OnTop{}, eui::GlobalZIndex{60},
                                  root, Visibility::Hidden);
        const Entity k = key.id();
        // The empty text is spawned before the face and the icon, which makes it the key's first
        // child.
        if (i == CHAT) {
            key.insert(phone::Entry{});
            commands.spawn(eui::Node{}, eui::Text{}, windows::OnTop{}, ChildOf{k});
        }
        const touch_hud::FaceNode face = touch_hud::face(touch_hud::picture(icons, "face_44", images, made), SIDE, 1);
        // `KeyFace` is what tells the face from the icon in the picture loop of `keys`, as both
        // carry the same `KeyPart` index.
        commands.spawn(KeyPart{i}, KeyFace{}, face.node, face.image, windows::OnTop{}, ChildOf{k});
        eui::Node icon;
        icon.width = icon.height = eui::Val::px(ICON);
        eui::ImageNode image;
        image.image = touch_hud::picture(icons, GLYPHS[i], images, made);
        image.color = TINT;
        image.image_mode = eui::NodeImageMode::stretch();
        commands.spawn(KeyPart{i}, icon, image, windows::OnTop{}, ChildOf{k});
    }
}

}  // namespace

float bar_factor(float game_height, const hud::Display& display) {
    if (!(game_height < 460) || !display.touch) return 1;
    // While the bar is up its own close button serves; the key comes in as the bar slides away.
    const float s = display.bar_slid;
    // Smoothstep, which eases in and out: a slide of 0 gives 0, 0.25 gives about 0.16, 0.5 gives
    // 0.5 and 1 gives 1.
    return s * s * (3 - 2 * s);
}

// Each run takes one stage: remove the keys at login, wait for the icons, spawn, or update. `made`
// persists between runs and is handed to every picture lookup.
void keys(KeysIn in, KeyWindow window, KeyRoots roots, KeyNodes nodes, KeyPictures pictures, Commands commands,
          Local<touch_hud::StandIns> made) {
    if (!in.screen || (*in.screen)->current == login::Screen::Login) {
        for (Entity e : roots) commands.entity(e).despawn();
        return;
    }
    if (!in.icons) return;
    Assets<engine::render::Image>* images = in.images ? &**in.images : nullptr;
    // The spawns are queued in Commands and the queries do not hold them yet, so placing waits for
    // a later run.
    if (roots.empty()) {
        spawn_keys(commands, **in.icons, images, *made);
        return;
    }
    const engine::window::Window* win = nullptr;
    for (const engine::window::Window& w : window) win = &w;
    if (!win) return;
    const hud::Display display = in.display ? **in.display : hud::Display{};
    const auto placed = placed_keys(*win, display, in.open ? (*in.open)->left_edge() : std::nullopt,
                                    in.panes ? &**in.panes : nullptr, in.corner ? (*in.corner)->y : CORNER_BOTTOM);
    const float factor = bar_factor(hud::screen(*win, display).game, display);
    const bool playing = (*in.screen)->current == login::Screen::Playing;
    // No window of this client puts its close button at the right screen edge: the Esc key
    // keeps clear of the docked windows through placed_keys instead.
    const bool clean = upright::clean(display);

    for (auto [key, node, vis] : nodes) {
        // Guards the lookup below against a key without a computed place; such a key keeps its
        // last state.
        if (key.index >= placed.size()) continue;
        const ui::Rect& r = placed[key.index];
        if (node.read().left != eui::Val::px(r.x0)) node->left = eui::Val::px(r.x0);
        if (node.read().top != eui::Val::px(r.y0)) node->top = eui::Val::px(r.y0);
        // Esc depends on the bar factor alone and so also shows outside play, vanishing below
        // 0.05; Chat and More need the Playing screen. A clean display hides all three.
        const bool shown = !clean && (key.index == ESC ? factor >= 0.05f : playing);
        set(vis, shown ? Visibility::Inherited : Visibility::Hidden);
    }

    const fan::Face face = in.face ? **in.face : fan::Face{};
    for (auto [part, image, is_face, node] : pictures) {
        if (part.index >= GLYPHS.size()) continue;
        const bool lit = part.index == MORE && face.lit;
        // Changes are made on a copy and compared as a whole at the end, so an unchanged picture
        // is not written.
        eui::ImageNode want = image.read();
        if (is_face) {
            want.image = touch_hud::picture(**in.icons, lit ? "face_50_held" : "face_44", images, *made);
            const float off = lit ? LIT_MARGIN : FACE_MARGIN;
            // The left offset stands for all four values, since they are only written together
            // here.
            if (node.read().left != eui::Val::px(-off)) {
                node->left = node->top = eui::Val::px(-off);
                node->width = node->height = eui::Val::px(SIDE + 2 * off);
            }
        } else {
            // Only the More key can take its glyph from the fan's face; an empty name falls back
            // to its own.
            const std::string_view glyph = part.index == MORE && !face.name.empty() ? face.name : GLYPHS[part.index];
            want.image = touch_hud::picture(**in.icons, glyph, images, *made);
            want.color = lit ? LIT_TINT : TINT;
        }
        // Comes after the tint, which would otherwise overwrite the alpha. Esc fades with the bar,
        // face and icon alike; the other keys stay opaque.
        want.color.a = part.index == ESC ? factor : 1;
        set(image, want);
    }
}

}  // namespace phone_app
