// phone_app::PhoneAppPlugin, the keyboard state's system and the typed-text bar.
#include "phone_app/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "phone_app/draw_keys.hpp"
#include "phone_app/press.hpp"
#include "vocab/fan/fan.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/windows/on_top.hpp"

namespace phone_app {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;

// PutAway is registered before the early return, so code that sends it need not ask whether this
// is phone mode. The systems and the Board and Asks set up below exist only when touch_build is
// on.
void PhoneAppPlugin::build(engine::app::App& app) const {
    app.add_message<PutAway>();
    if (!app.world().init_resource<hud::Display>().touch_build) return;
    engine::input::add_input_messages(app);
    app.add_message<fan::Press>();
    // press writes keyboard messages, so it must run before the engine reads its input. Otherwise
    // a tap on the Esc key would reach the game a frame late.
    app.add_systems(engine::app::PreUpdate, systems(press).before(engine::app::sets::InputRead));
    // A Board or Asks that is already in the world is kept with what it holds.
    if (!app.world().has_resource<Board>()) app.init_resource<Board>();
    if (!app.world().has_resource<Asks>()) app.init_resource<Asks>();
    // The chain fixes the order: typed reads the `up` that board has just decided, so the bar
    // follows the keyboard within the same frame. The set around board lets other systems order
    // themselves against it.
    app.add_systems(engine::app::Update, systems(keys, systems(board).in_set(KeyboardAsked), typed).chain());
}

namespace {

constexpr std::string_view CHAT_PANE = "chat_win", CHAT_LINE = "line";

// A node without the visibility component (`v` null) is judged by its computed node alone.
bool shown(const eui::ComputedNode& n, const engine::render::InheritedVisibility* v) {
    return n.visible && (!v || v->visible);
}

// The pointer in logical pixels, only while it is inside the window.
std::optional<glm::vec2> cursor_in(const engine::window::Window& w) {
    // The left and top borders count as inside, the right and bottom ones do not: in a window 800
    // wide, x 799 is in and 800 is out. The test is in physical pixels and only the result is
    // scaled, so 300 at a scale factor of 2 becomes 150.
    const auto c = w.physical_cursor;
    if (!c || c->x < 0 || c->y < 0 || c->x >= float(w.resolution.physical_width) ||
        c->y >= float(w.resolution.physical_height))
        return std::nullopt;
    return *c / w.scale_factor();
}

// Hidden nodes are left out, so a tap where one would stand does not count for it. board passes
// GROW for the chat line's nodes and 0 for the stay nodes.
template <class Q>
std::vector<Area> areas(const Q& nodes, float grow) {
    std::vector<Area> out;
    for (auto [n, v] : nodes)
        if (shown(n, v)) out.push_back(Area::of(n.position, n.size, grow));
    return out;
}

// Releases do not count. Return may come as the named key or as a typed line break, so both forms
// match.
bool returns_key(const engine::input::KeyboardInput& k) {
    return k.state == engine::input::ButtonState::Pressed &&
           (k.logical_key.is(engine::input::NamedKey::Enter) || k.logical_key.is_char("\n") || k.logical_key.is_char("\r"));
}

bool chat_line_focused(const std::optional<Res<ui::Fields>>& fields) {
    return fields && (*fields)->focused(CHAT_PANE, CHAT_LINE);
}

}  // namespace

// Each entry is flattened into a plain EntryView and focused picks among them, so the choice
// itself needs no queries. board only asks whether there is a text; typed shows it.
std::optional<std::string> focused_text(const Entries& entries, const Texts& texts) {
    std::vector<EntryView> views;
    for (auto [n, v, children, full] : entries) {
        EntryView e;
        e.visible = shown(n, v);
        e.has_full = full != nullptr;
        if (full && full->focused) e.full = full->shown;
        // Only the first child is looked at. If it carries no text, first_child_text stays as it
        // was made.
        if (children && !children->empty())
            if (const eui::Text* t = texts.try_get((*children)[0])) e.first_child_text = t->text;
        views.push_back(e);
    }
    return focused(views);
}

// Gathers the frame into one BoardIn and leaves the choice to decide, which also gets the state
// and the asks. Without a reason from decide nothing is logged and the Display is not written.
void board(BoardWorld w, BoardNodes nodes, MessageReader<PutAway> put_away,
           MessageReader<engine::input::KeyboardInput> keys, ResMut<Board> state, ResMut<Asks> asks,
           ResMut<hud::Display> display) {
    using engine::input::MouseButton;
    BoardIn in;
    // any_entry counts hidden entries too, while in.entries takes only the visible ones.
    in.any_entry = !nodes.entries.empty();
    for (auto [n, v, children, full] : nodes.entries)
        if (shown(n, v)) in.entries.push_back(Area::of(n.position, n.size, GROW));
    in.lines = areas(nodes.lines, GROW);
    in.stays = areas(nodes.stays, 0);
    in.chat_open = w.typing && (*w.typing)->chat;
    in.field_focus = w.typing && (*w.typing)->field;
    in.focused_text = focused_text(nodes.entries, nodes.texts).has_value();
    in.chat_window_line = chat_line_focused(w.fields);
    in.left_pressed = w.mouse && (*w.mouse)->just_pressed(MouseButton::Left);
    in.left_released = w.mouse && (*w.mouse)->just_released(MouseButton::Left);
    for (const engine::window::Window& win : w.window) in.cursor = cursor_in(win);
    for (const engine::input::KeyboardInput& k : keys.read()) in.returns += returns_key(k);
    // Only the presence of a message matters. Clearing the reader keeps the same message from
    // counting again next frame.
    in.put_away = !put_away.empty();
    put_away.clear();
    in.dt = w.clock ? (*w.clock)->delta_secs() : 0;

    const auto why = decide(*state, *asks, in);
    if (!why) return;
    engine::log::info("phone: keyboard {} ({})", state.read().up ? "up" : "down", *why);
    display->keyboard_up = state.read().up;
}

namespace {

// Three nested nodes: the full-width root centres the box, and the box holds the text. Only the
// root carries TypedBar, which is what typed looks for when it drops the bar.
void spawn_bar(Commands& commands, float top, std::string text) {
    eui::Node root = eui::Node::absolute();
    root.top = eui::Val::px(top);
    root.width = eui::Val::percent(100);
    root.justify_content = eui::JustifyContent::Center;
    const Entity bar = commands.spawn(TypedBar{}, windows::OnTop{}, eui::GlobalZIndex{61}, root).id();
    eui::Node box;
    box.min_width = eui::Val::px(220);
    box.padding = eui::UiRect::axes(eui::Val::px(10), eui::Val::px(5));
    box.border = eui::UiRect::all(eui::Val::px(1));
    const Entity b = commands
                         .spawn(box, windows::OnTop{}, eui::BorderRadius::all(eui::Val::px(6)),
                                eui::BorderColor::all(Color::srgb(0.91f, 0.77f, 0.42f, 0.85f)),
                                eui::BackgroundColor{Color::srgb(0.05f, 0.05f, 0.06f, 0.9f)}, ChildOf{bar})
                         .id();
    commands.spawn(Typed{}, eui::Node{}, windows::OnTop{}, eui::Text{std::move(text)}, eui::TextFont{{}, 14, {}},
                   eui::TextColor{engine::render::WHITE}, ChildOf{b});
}

}  // namespace

void typed(Res<Board> state, std::optional<Res<hud::Typing>> typing, std::optional<Res<ui::Fields>> fields,
           std::optional<Res<hud::Display>> display, Entries entries, Texts texts, Bars bars, TypedTexts shown,
           Commands commands) {
    // Does nothing when no bar stands, so the paths below can call it every frame.
    auto drop = [&] {
        for (Entity e : bars) commands.entity(e).despawn();
    };
    if ((typing && (*typing)->chat) || chat_line_focused(fields)) {
        drop();
        return;
    }
    // With the keyboard down the entries are not searched at all, and the missing text drops the
    // bar just as a lost focus does.
    std::optional<std::string> t = state->up ? focused_text(entries, texts) : std::nullopt;
    if (!t) {
        drop();
        return;
    }
    // A new bar is spawned with its text already in it, so there is nothing to update this frame.
    // With a top inset of 30 it starts at 30 + 44 + 12 = 86 pixels.
    if (bars.empty()) {
        const hud::Display d = display ? **display : hud::Display{};
        spawn_bar(commands, safe::insets(d.safe, d.upright).top + 44 + 12, std::move(*t));
        return;
    }
    for (Mut<eui::Text> text : shown) {
        // The text is compared through read() first, so it is written only when it differs.
        if (text.read().text != *t) text->text = std::move(*t);
        break;
    }
}

}  // namespace phone_app
