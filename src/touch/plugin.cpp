// touch::TouchPlugin and the touch system: the gesture state's frame steps, the frame's touch
// events through the gesture machine, and the engine messages and cursor moves they give.
#include "touch/plugin.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touches_as_mouse.hpp"
#include "engine/log/log.hpp"
#include "combat/pk.hpp"
#include "skills/skills.hpp"
#include "touch/layout.hpp"
#include "touch/move_tap.hpp"
#include "touch_hud/head.hpp"
#include "touch_hud/tab.hpp"

namespace touch {

using namespace engine::ecs;
namespace log = engine::log;

void TouchPlugin::build(engine::app::App& app) const {
    app.init_resource<Fingers>();
    app.init_resource<aim_touch::Aiming>();
    app.init_resource<hud::Display>();
    app.add_message<fan::Held>();
    app.add_message<fan::Lifted>();
    engine::input::add_input_messages(app);
    // The UI's pointer follows the mouse input written for the fingers, not the fingers; the
    // touches' own edges stay for the modules that read them.
    app.init_resource<engine::input::TouchesAsMouse>();
    app.add_systems(engine::app::PreUpdate, systems(touch).in_set(Gestures).before(engine::app::sets::InputRead));
    app.add_systems(engine::app::PreUpdate, systems(players_only).after(Gestures));
    // The touch scheme's drawing systems: no run conditions, no order among them.
    app.add_systems(engine::app::Update, move_tap);
    app.add_systems(engine::app::Update, touch_hud::draw_tab);
    app.add_systems(engine::app::Update, touch_hud::draw_head);
}

void players_only(Res<Fingers> fingers, std::optional<ResMut<combat::PkStates>> pk) {
    if (!pk) return;
    const bool on = fingers->ctrl == 1;
    if (pk->read().players_only == on) return;
    (*pk)->players_only = on;
    log::info("touch: {}", on ? "PvP: players only, no monster is a target" : "PvE: monsters again");
}

glm::vec2 stick_cursor(glm::vec2 hero, glm::vec2 pull, float game_height) {
    const float len = glm::length(pull);
    if (!(len > 0) || !std::isfinite(len)) return hero;
    return hero + pull / len * 0.22f * game_height;
}

namespace {

// The primary window and its entity, if there is one.
struct Win {
    Entity entity = Entity::null();
    std::optional<Mut<engine::window::Window>> window;
};

// The cursor to a point in logical pixels (physical = logical x the scale factor).
void move_cursor(Win& w, glm::vec2 at) {
    if (!w.window) return;
    const glm::vec2 physical = at * w.window->read().scale_factor();
    if (w.window->read().physical_cursor != physical) (*w.window)->physical_cursor = physical;
}

FrameIn frame_in(const Fingers& f, const Win& w, const Game& game, Shared& shared, bool playing) {
    FrameIn in;
    in.dt = game.time ? (*game.time)->delta_secs() : 0.0f;
    in.loading = !game.loading.empty();
    in.playing = playing;
    for (engine::ui::Interaction i : game.grips)
        if (i != engine::ui::Interaction::None) in.grip_held = true;
    if (game.over_ui) in.over_ui = (*game.over_ui)->over;
    if (shared.skills && w.window)
        in.on_drag_area = (*shared.skills)->drag_area(w.window->read(), shared.display.read(), f.main_start.x, f.main_start.y);
    in.ctrl_held = game.keyboard && (*game.keyboard)->pressed(KeyCode::ControlLeft);
    return in;
}

void write_key(Out& out, Entity window, KeyCode code, ButtonState state) {
    engine::input::KeyboardInput k;
    k.key_code = code;
    k.logical_key = logical_key(code);
    k.state = state;
    k.window = window;
    out.keys.write(std::move(k));
}

void write_frame(Out& out, Entity window, const FrameOut& o) {
    for (MouseButton b : o.let_go_buttons) out.buttons.write({b, ButtonState::Released, window});
    for (KeyCode k : o.let_go_keys) write_key(out, window, k, ButtonState::Released);
    if (o.mouse) out.buttons.write({o.mouse->first, o.mouse->second, window});
    if (o.key) write_key(out, window, o.key->first, o.key->second);
    if (o.wheel_lines != 0)
        out.wheels.write({engine::input::MouseScrollUnit::Line, 0, o.wheel_lines, window});
    if (o.held) out.held.write({*o.held});
}

// The hero's point on the screen through the orbit camera; none without either or behind it.
std::optional<glm::vec2> hero_on_screen(const Game& game) {
    std::optional<glm::vec3> hero;
    for (const engine::render::GlobalTransform& g : game.heroes) hero = g.translation();
    if (!hero) return std::nullopt;
    for (auto [cam, g] : game.cams)
        return engine::render::world_to_viewport(cam.computed_projection, g.matrix, cam.logical_viewport_size(), *hero);
    return std::nullopt;
}

}  // namespace

void touch(MessageReader<engine::input::TouchInput> events, ResMut<Fingers> fingers, PrimaryWindow window, Out out,
           Game game, Shared shared) {
    Fingers& f = *fingers;
    Win w;
    for (auto [e, win] : window) {
        w.entity = e;
        w.window.emplace(win);
    }
    const bool playing = game.screen && (*game.screen)->current == login::Screen::Playing;

    const FrameOut o = begin_frame(f, frame_in(f, w, game, shared, playing));
    write_frame(out, w.entity, o);
    if (o.reset) {
        // Fingers lifted while the map loads are forgotten with the rest.
        events.clear();
        if (shared.aiming.read().shape.kind != aim_touch::Shape::None) shared.aiming->shape = {};
        if (shared.skills && (*shared.skills).read().aim_state.kind != skills::TouchAim::Kind::None)
            (*shared.skills)->aim_state = {};
        return;
    }

    const hud::Display& display = shared.display.read();
    const float width = w.window ? w.window->read().width() : 0.0f;
    const float height = w.window ? game_height(width, w.window->read().height(), display) : 0.0f;
    const bool seen_touch = playing && f.touch_seen;
    if (display.touch != seen_touch) shared.display->touch = seen_touch;

    // The two tap flags from the item under the pointer.
    const windows::Pointed* pointed = game.pointed ? &**game.pointed : nullptr;
    const bool inspects = game.menu && (*game.menu)->tap_inspects;
    f.tap_inspects = inspects && f.touch_seen && pointed && pointed->left;
    f.double_tap_wanted = pointed && pointed->right && playing && !f.tap_inspects;

    const bool over_ui = game.over_ui && (*game.over_ui)->over;
    for (const engine::input::TouchInput& e : events.read()) {
        f.touch_seen = true;
        const bool lift = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
        if (lift && f.main == e.id && f.window_role != NONE && f.window_held) out.lifted.write({e.position});
        if (e.phase == TouchPhase::Started) log::info("touch: finger {} at {:.0f},{:.0f}", e.id, e.position.x, e.position.y);
        // Outside the playing screen fingers are a plain mouse.
        const bool allow_stick = playing && !over_ui;
        if (step(f, e.id, e.phase, allow_stick, e.position)) move_cursor(w, e.position);
    }

    if (!f.attacking() && !f.second && f.stick)
        if (auto hero = hero_on_screen(game)) move_cursor(w, stick_cursor(*hero, f.stick_pull, height));
    if (shared.press) {
        const bool held = f.stick && !f.attacking();
        if ((*shared.press).read().claimed != held) (*shared.press)->claimed = held;
    }
}

}  // namespace touch
