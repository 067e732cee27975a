// Leaving the game: the five-second countdown after Exit game, Select server or Switch
// character (menu::countdown), the input freeze while it runs (menu::swallow), the wait for
// the server after a return to character selection (menu::back_timeout), and the clean-up
// when play ends (menu::close_all); also the options window opened at the start of play.
#include <algorithm>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "menu/systems.hpp"

namespace menu {

using namespace engine::ecs;

namespace {

constexpr float RESPAWN_WAIT = 12;  // seconds after the click that a dead hero may hold the leave
constexpr float BACK_WAIT = 10;     // seconds the server has to answer a return to character selection

}  // namespace

// Turns the seconds since the click into the number left: 0.4 s gives n = 0 and left = 5, 4.9 s
// gives n = 4 and left = 1, and from 5.0 s on the leave is due. Returns something other than Wait
// just once per click, because the due step also clears m.leave.
Leave countdown_step(Menu& m, float now, std::optional<bool> hero_dead) {
    if (m.leave == NO_LEAVE) return Leave::Wait;
    const float t = now - m.leave_at;
    const std::uint8_t n = num::saturate<std::uint8_t>(std::trunc(t));
    // Without the test, 5 - n would wrap in the unsigned byte: n = 7 would give 254.
    const std::uint8_t left = n > 5 ? 0 : std::uint8_t(5 - n);
    // An empty hero_dead does not equal true, so with no hero in the world nothing holds the
    // leave. A dead hero holds it from 5 s until just under 12 s; after that it goes through even
    // without a respawn.
    if (hero_dead == true && n >= 5 && t < RESPAWN_WAIT) {
        if (m.leave_count != 0) {
            m.leave_count = 0;
            engine::log::info("menu: leaving waits for the respawn");
        }
        return Leave::Wait;
    }
    if (n <= 4) {
        // The count is stored and logged only when the number changes, not on each frame.
        if (m.leave_count != left) {
            m.leave_count = left;
            engine::log::info("menu: leaving in {}: {}", left, count_text(m.leave, left));
        }
        return Leave::Wait;
    }
    // Copied first, since the next line clears the field that the choice below depends on.
    const std::uint8_t kind = m.leave;
    m.leave = NO_LEAVE;
    m.game_open = false;
    if (kind == 1) return Leave::ToServers;
    if (kind == 2) return Leave::ToSelect;
    return Leave::Exit;
}

void countdown(Res<Time> time, ResMut<Menu> menu, Heroes heroes, Leaving out) {
    if (menu.bypass_change_detection().leave == NO_LEAVE) return;
    std::optional<bool> dead;
    for (const player::Player& p : heroes) dead = p.dead;
    // The menu is read and stepped past change detection, then compared with this copy, so it
    // counts as changed only on frames where the step altered something.
    Menu before = menu.bypass_change_detection();
    const Leave step = countdown_step(menu.bypass_change_detection(), time->elapsed_secs(), dead);
    if (menu.bypass_change_detection() != before) menu.set_changed();
    net::Net* line = out.server && (*out.server)->line ? (*out.server)->line.get() : nullptr;
    switch (step) {
        case Leave::Wait: return;
        case Leave::Exit:
            if (line && line->in_world()) line->logout(0);
            out.exit.write(engine::app::AppExit{0});
            return;
        case Leave::ToServers: out.to_servers.write(login::ToServerList{}); return;
        case Leave::ToSelect:
            // The wait starts even without a connection; back_timeout then still brings the player
            // to the login screen.
            if (line) line->logout(1);
            *out.wait = BackWait{true, time->elapsed_secs()};
            return;
    }
}

void back_timeout(Res<Time> time, ResMut<BackWait> wait, MessageWriter<login::ToServerList> to_servers) {
    const BackWait& w = wait.bypass_change_detection();
    if (!w.waiting || time->elapsed_secs() - w.since < BACK_WAIT) return;
    // Cleared before the message goes out, so one unanswered logout gives one warning and one move
    // to the server list.
    wait->waiting = false;
    engine::log::warn("menu: no answer to the logout back to character selection in {} s; going to the login screen",
                      BACK_WAIT);
    to_servers.write(login::ToServerList{});
}

void swallow(Res<Menu> menu, ResMut<engine::input::ButtonInput<engine::input::KeyCode>> keys,
             ResMut<engine::input::ButtonInput<engine::input::Key>> logical,
             ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse) {
    if (menu->leave == NO_LEAVE) return;
    keys->reset_all();
    logical->reset_all();
    mouse->reset_all();
}

// Splits at commas and matches each item exactly: "options,bar" sets options, then bar. Spaces are
// not trimmed, and empty or unknown items set nothing.
Open opened_by(std::string_view v) {
    Open o;
    while (true) {
        const std::size_t comma = v.find(',');
        const std::string_view item = v.substr(0, comma);
        o.options = o.options || item == "options";
        o.menu = o.menu || item == "menu";
        o.moves = o.moves || item == "move";
        o.bar = o.bar || item == "bar";
        if (comma == std::string_view::npos) return o;
        v.remove_prefix(comma + 1);
    }
}

void open_options(ResMut<Menu> menu) {
    const std::optional<std::string> v = env::text("VORN_OPEN");
    if (!v) return;
    const Open o = opened_by(*v);
    Menu& m = menu.bypass_change_detection();
    if (o == Open{}) return;
    m.options_open = m.options_open || o.options;
    m.game_open = m.game_open || o.menu;
    m.move_open = m.move_open || o.moves;
    m.bar_menu = m.bar_menu || o.bar;
    menu.set_changed();
}

void close_all(Commands commands, ResMut<Menu> menu, ResMut<BackWait> wait, Query<Entity, With<MenuPart>> parts) {
    // back_timeout runs only during play, so a wait left set here would already have expired at
    // the next start of play and would throw the player out.
    wait->waiting = false;
    Menu& m = *menu;
    m.game_open = m.options_open = m.move_open = m.bar_menu = false;
    // swallow runs in every state, so a countdown left standing would keep the input frozen after
    // play.
    m.leave = NO_LEAVE;
    // A node may already be gone with its parent.
    for (Entity e : parts)
        commands.queue([e](World& w) {
            if (w.alive(e)) w.despawn(e);
        });
}

}  // namespace menu
