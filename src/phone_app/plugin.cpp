// phone_app::PhoneAppPlugin and the keyboard state.
#include "phone_app/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"

namespace phone_app {

using namespace engine::ecs;

void PhoneAppPlugin::build(engine::app::App& app) const {
    app.add_message<PutAway>();
    if (!app.world().init_resource<hud::Display>().touch_build) return;
    if (!app.world().has_resource<Board>()) app.init_resource<Board>();
    if (!app.world().has_resource<Asks>()) app.init_resource<Asks>();
    app.add_systems(engine::app::Update, systems(board).in_set(KeyboardAsked));
}

namespace {

constexpr float IDLE = 1.0f;  // up this long with nothing to type into, the keyboard goes

}  // namespace

std::optional<std::string_view> decide(Board& b, Asks& asks, const BoardIn& in) {
    b.idle = in.chat_open || in.focused ? 0 : b.idle + in.dt;
    const bool was = std::exchange(b.was_open, in.chat_open);
    const bool gained = in.focused && !b.had_focus, lost = !in.focused && b.had_focus;
    b.had_focus = in.focused;
    const std::optional<std::string_view> raise = std::exchange(asks.raise, std::nullopt);
    const std::optional<std::string_view> lower = std::exchange(asks.lower, std::nullopt);
    bool next = b.up;
    std::string_view why = "idle";
    const bool opened = !was && in.chat_open, closed = was && !in.chat_open;
    // A field that took the focus was tapped; one that lost it with a press, a tap outside.
    const bool asked = gained || raise || lower;
    const bool change = opened || closed || asked;
    if (in.put_away) {
        next = false;
        why = "login sent";
    } else if ((lost && in.pointer) || change) {
        next = lower.has_value() != (opened || asked);
        if (change && asked) why = lower ? *lower : raise ? *raise : std::string_view("field tapped");
        else if (change) why = opened ? "chat line opened" : "chat line closed";
        else why = "tap outside";
    } else {
        next = b.up && b.idle < IDLE;
    }
    if (next == b.up) return std::nullopt;
    b.up = next;
    return why;
}

void board(BoardWorld w, MessageReader<PutAway> put_away, ResMut<Board> state, ResMut<Asks> asks,
           ResMut<hud::Display> display) {
    using engine::input::MouseButton;
    BoardIn in;
    in.chat_open = w.typing && (*w.typing)->chat;
    in.focused = w.fields && (*w.fields)->focus.has_value();
    in.pointer = w.mouse && ((*w.mouse)->just_pressed(MouseButton::Left) || (*w.mouse)->just_released(MouseButton::Left));
    for (const PutAway& p : put_away.read()) {
        (void)p;
        in.put_away = true;
    }
    in.dt = w.clock ? (*w.clock)->delta_secs() : 0;
    if (!in.put_away && !in.chat_open && !in.focused && !state.read().up && !asks.read().raise && !asks.read().lower &&
        !state.read().was_open && !state.read().had_focus) {
        state.bypass_change_detection().idle += in.dt;  // nothing to decide
        return;
    }
    const auto why = decide(*state, *asks, in);
    if (!why) return;
    engine::log::info("phone: keyboard {} ({})", state.read().up ? "up" : "down", *why);
    display->keyboard_up = state.read().up;
}

}  // namespace phone_app
