// login::rebuild: throws the whole login or select interface away and draws it again from
// login::Front whenever the front is dirty, the screen changed or the window crossed the
// compact height; and the node makers both screens are drawn with.
#include "login/build.hpp"

#include "engine/ecs/world.hpp"
#include "login/screen_systems.hpp"
#include "vocab/phone/entry.hpp"
#include "vorn/files.hpp"

namespace login {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace build {

namespace {

constexpr float FONT_SIZE = 9;  // hud::layout sizes the text each frame from the virtual height

eui::TextFont font(engine::asset::Handle<engine::asset::Font> face = {}) {
    return eui::TextFont{face, FONT_SIZE, eui::LineHeight::relative(1.0f)};
}

// The child text of a picture button: as wide as the button, centred both ways.
eui::Node button_text_node() {
    eui::Node n;
    n.width = eui::Val::percent(100);
    n.margin.top = eui::AUTO;
    n.margin.bottom = eui::AUTO;
    return n;
}

}  // namespace

// A box may have a negative width or height, so the corners are put in order: x = 100 with w = -40
// spans 60 to 100.
hud::Virt virt(Box b) {
    return {std::min(b.x, b.x + b.w), std::min(b.y, b.y + b.h), std::max(b.x, b.x + b.w), std::max(b.y, b.y + b.h)};
}

std::optional<assets::Tex> Kit::interface_picture(std::string_view name) {
    return loader.load(vorn::data_dir() / "Interface" / name, false);
}
std::optional<assets::Tex> Kit::logo_picture(std::string_view name) {
    return loader.load(vorn::data_dir() / "Logo" / name, false);
}

// FrontPart marks the node for removal at the next rebuild; a top-level node without it would stay
// on screen under the new drawing. Depth 21 keeps labels just below the fields at 22.
Entity label(Commands& commands, std::string_view text, Box rect, Color colour) {
    return commands
        .spawn(eui::Node::absolute(), eui::Text{std::string(text)}, font(), eui::TextColor{colour},
               eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary}, virt(rect), eui::GlobalZIndex{21},
               FrontPart{})
        .id();
}

Entity field(Commands& commands, std::string_view text, Box rect, Field f, bool focused) {
    std::string shown_text(text);
    // The underscore is the cursor. It goes on a copy, so the text kept in the front never
    // contains it.
    if (focused) shown_text += '_';
    eui::Node child;
    child.margin.left = eui::Val::px(3);
    auto button = commands.spawn(eui::Node::absolute(), eui::Button{}, virt(rect), eui::GlobalZIndex{22}, FrontPart{},
                                 Act::focus(f), phone::Entry{});
    // The text sits in a child so that it can have its own left margin; the child carries the
    // field's tag, while the parent takes the press that focuses the field.
    button.with_child(child, eui::Text{std::move(shown_text)}, font(), eui::TextColor{FIELD_TEXT},
                      eui::TextLayout{eui::Justify::Left, eui::LineBreak::WordBoundary}, FieldText{f});
    return button.id();
}

Entity image(Commands& commands, const assets::Tex& tex, Box rect, int z, std::optional<eui::Rect> source, bool flip_x) {
    eui::ImageNode img;
    img.image = tex.image;
    img.rect = source;
    img.flip_x = flip_x;
    img.image_mode = eui::NodeImageMode::stretch();
    return commands.spawn(eui::Node::absolute(), std::move(img), virt(rect), eui::GlobalZIndex{z}, FrontPart{}).id();
}

std::optional<Entity> sprite_button(Kit& kit, std::string_view picture, Box rect, int z, SpriteButton sprite, Act act,
                                    std::string_view text, Color text_colour) {
    // Without its picture the button is not made at all, so its act cannot be pressed either;
    // callers get an empty result.
    auto tex = kit.interface_picture(picture);
    if (!tex) return std::nullopt;
    const float n = float(sprite.frames[0]);
    // Frames are stacked downwards in the picture, at three picture pixels per sprite unit. With w
    // = 50, h = 20 and first frame 1, the cut runs from (0, 60) to (150, 120).
    eui::Rect source{{0, 3 * sprite.h * n}, {3 * sprite.w, 3 * sprite.h * (n + 1)}};
    Entity e = image(kit.commands, *tex, rect, z, source);
    auto ec = kit.commands.entity(e);
    ec.insert(eui::Button{}).insert(sprite).insert(act);
    if (!text.empty())
        ec.with_child(button_text_node(), eui::Text{std::string(text)}, font(), eui::TextColor{text_colour},
                  eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
    return e;
}

std::optional<Entity> form_picture(Kit& kit, std::string_view picture, Box rect, int z) {
    auto tex = kit.interface_picture(picture);
    if (!tex) return std::nullopt;
    Entity e = image(kit.commands, *tex, rect, z);
    kit.commands.entity(e).insert(Slide{false, {}, 300, false, true});
    return e;
}

// The interface flag chooses the folder the name is looked up in, Interface or Logo; the same name
// in the wrong one gives no picture and no entity.
std::optional<Entity> stretched(Kit& kit, std::string_view picture, Box rect, int z, bool mirrored, bool interface) {
    auto tex = interface ? kit.interface_picture(picture) : kit.logo_picture(picture);
    if (!tex) return std::nullopt;
    Entity e = image(kit.commands, *tex, rect, z, std::nullopt, mirrored);
    kit.commands.entity(e).insert(hud::Stretched{});
    return e;
}

std::optional<Entity> hot_spot(Kit& kit, std::string_view picture, Box rect, Act act) {
    auto e = stretched(kit, picture, rect, 22);
    if (!e) return std::nullopt;
    kit.commands.entity(*e).insert(eui::Button{}).insert(HoverLit{}).insert(act);
    // The entity is only queued for spawning here, so its colour has to be cleared by a later
    // command in the same queue. The picture starts out invisible but can still be pressed. The
    // entity is captured by value because the command runs after this function returns.
    kit.commands.queue([e = *e](World& w) {
        if (auto img = w.try_get_mut<eui::ImageNode>(e)) (*img)->color = engine::render::NONE;
    });
    return e;
}

}  // namespace build

// [SECTION] The system

void rebuild(Commands commands, ResMut<Front> front, Res<engine::app::State<Screen>> state,
             Query<Entity, With<FrontPart>> parts, assets::Loader loader, Drawing drawing, Local<RebuildMemory> memory,
             Res<net::World> world) {
    auto& [window, display, chevron, bold] = drawing;
    const engine::window::Window* win = window ? &**window : nullptr;
    // With no window the layout counts as full height.
    const bool compact = win && win->resolution.height() < 460;
    const Screen now = state->current;
    const bool changed = memory->state != now;
    memory->state = now;
    // Reads through read(), so an idle frame does not mark the front changed. Shrinking the window
    // from 470 to 450 redraws, while 450 to 440 stays compact and does not.
    if (!front.read().dirty && !changed && compact == memory->compact) return;
    memory->compact = compact;
    // Cleared before drawing: a system that sets it later gets another rebuild on the next run.
    front->dirty = false;
    // The removals are queued ahead of the new nodes, and the query holds only the old parts, so
    // nothing drawn below is swept away. The alive test covers a part that an earlier command has
    // already removed.
    for (Entity e : parts)
        commands.queue([e](World& w) {
            if (w.alive(e)) w.despawn(e);
        });
    // Chevron, bold font, window and display may each be absent; the drawing then gets an empty
    // value or a default instead of waiting for them.
    build::Kit kit{commands,
                   loader,
                   front.read(),
                   chevron ? std::optional((*chevron)->image) : std::nullopt,
                   bold ? (*bold)->font : engine::asset::Handle<engine::asset::Font>{},
                   win,
                   compact,
                   display ? **display : hud::Display{},
                   world->offset};
    if (now == Screen::Login) build::login_screen(kit);
    else if (now == Screen::Select) build::select_screen(kit);
}

}  // namespace login
