// The event-times plug-in and its systems: key H asks, the answers fill Times, the timetable
// decides what the server leaves unanswered for 3 s, and the window shows the openings.
#include "event_times/plugin.hpp"

#include <optional>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "event_times/event_times.hpp"
#include "event_times/systems.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"
#include "vorn/files.hpp"

namespace event_times {

using namespace engine::ecs;

namespace {

// Without a clock the time stays 0, so the wait in fallback never runs out.
double clock_now(const std::optional<Res<engine::time::Time<>>>& clock) { return clock ? (*clock)->elapsed_secs_f64() : 0.0; }

// Without a server line the frame is dropped; the entry stays asked until fallback fills it from
// the timetable.
void send(const std::optional<Res<online::Server>>& line, std::vector<std::uint8_t> frame) {
    if (line && (*line)->line) (*line)->line->send(std::move(frame));
}

// Clears Asking itself because settle runs only while playing and would not do it after the game
// is left.
void reset(ResMut<Times> times, ResMut<Asking> asking) {
    *times = Times{};
    asking->on = false;
}

}  // namespace

// Toggles the window. The checks come first so that an H typed into a text field, or pressed while
// another window claims it, changes nothing.
void key(std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys, std::optional<Res<hud::Typing>> typing,
         std::optional<Res<menu::Menu>> options, std::optional<Res<windows::Open>> open, ResMut<ui::Panes> panes,
         ResMut<Times> times, ResMut<Asking> asking, std::optional<Res<hud::Stats>> stats, std::optional<Res<windows::Hero>> hero,
         std::optional<Res<online::Server>> line, std::optional<Res<engine::time::Time<>>> clock) {
    if (!keys || !(*keys)->just_pressed(engine::input::KeyCode::KeyH)) return;
    if (typing && ((*typing)->chat || (*typing)->field)) return;
    if (options && (*options)->game_open) return;
    // H belongs to the vault's extension while the vault is open.
    if (open && (*open)->shop && (*open)->shop->name == "vault") return;
    // Closing leaves the entries and Asking alone: replies and fallback do not look at the pane,
    // so outstanding questions are still finished.
    if (panes.read().is_open(PANE)) {
        panes->close(PANE);
        engine::log::info("event_times: H, closed");
        return;
    }
    panes->open(PANE, {200, 150}, {240, 140});
    const double now = clock_now(clock);
    // Each opening of the window discards the earlier answers and asks all three events again. The
    // stamp is what fallback measures its wait from.
    for (Entry& e : times->entries) e = {1, now};
    // Missing stats give class code 0 and level 0, hence level codes 0 and 0; the questions are
    // sent all the same.
    const std::uint8_t code =
        stats ? windows::class_code(**stats, hero ? std::span((*hero)->classes) : std::span<const std::pair<std::string, std::uint8_t>>{}) : 0;
    const auto [vadur, zuzid] = level_codes(stats ? (*stats)->level : 0, code);
    // The second byte is the frame's length, 5, and the fourth names the event as in WIRE and
    // reply: 1, 2, 4. The third question carries a fixed 1 in place of a level code.
    send(line, {0xC1, 0x05, 0x91, 0x01, vadur});
    send(line, {0xC1, 0x05, 0x91, 0x02, zuzid});
    send(line, {0xC1, 0x05, 0x91, 0x04, 0x01});
    // Set at once rather than left to settle, which runs in Last, so that Asking is already on for
    // systems that follow in this frame.
    asking->on = true;
    engine::log::info("event_times: H, asking the opening state (level {}, {}, {})", vadur, zuzid, 1);
}

void replies(MessageReader<online::NetEvent> events, ResMut<Times> times, std::optional<Res<engine::time::Time<>>> clock) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const auto r = reply(raw->frame);
        if (!r) continue;
        // Only an entry still waiting takes an answer. Repeated answers, answers nobody here asked
        // for and those arriving after the fallback are ignored.
        if (times.read().entries[std::size_t(r->first)].state != 1) continue;
        engine::log::info("event_times: {} reply {}", NAMES[std::size_t(r->first)], debug(r->second));
        store(times->entries[std::size_t(r->first)], r->second, clock_now(clock));
    }
}

// Runs after replies in the chain, so an answer that arrives in the frame where the wait ends
// still wins over the timetable.
void fallback(ResMut<Times> times, std::optional<Res<engine::time::Time<>>> clock, std::optional<Res<WallClock>> wall) {
    const double now = clock_now(clock);
    for (std::size_t k = 0; k < 3; ++k) {
        const Entry& e = times.read().entries[k];
        if (e.state != 1 || now - e.time < WAIT_SECS) continue;
        // Two clocks meet here: the timetable needs Unix time, while the entries use the engine
        // clock. Only the minutes cross over, and store adds them to the engine's now.
        const std::uint64_t s = wall && (*wall)->secs ? *(*wall)->secs : vorn::unix_now().secs;
        const Open o = scheduled(Kind(k), s);
        engine::log::info("event_times: no reply for {} in {} s, the 1x timetable says {}", NAMES[k], 3, debug(o));
        store(times->entries[k], o, now);
    }
}

// Keeps the labels last drawn in kept and paints only when they differ, so a running countdown is
// redrawn when its minute text changes, not every frame. An empty kept means the pane is not
// drawn.
void build(ui::Canvas canvas, Res<Times> times, Res<ui::Panes> panes, std::optional<Res<engine::time::Time<>>> clock,
           Local<std::optional<std::array<Label, 3>>> kept) {
    if (!panes->is_open(PANE)) {
        if (!*kept) return;
        // Forgetting the labels makes the next opening paint again even if the texts are the same,
        // and limits the empty paint to the first frame after closing.
        kept->reset();
        (void)canvas.paint(PANE);
        return;
    }
    const double now = clock_now(clock);
    std::array<Label, 3> rows;
    for (std::size_t k = 0; k < 3; ++k) rows[k] = label(times->entries[k], now);
    if (*kept == rows) return;
    *kept = rows;
    ui::Paint p = canvas.paint(PANE);
    // The same rectangle key passes when it opens the pane; the rows and the button below are
    // placed within it, so they move together.
    p.frame_on({200, 150, 240, 140}, "Event times");
    for (std::size_t k = 0; k < 3; ++k) {
        const float y = 186 + 22 * float(k);
        p.text(NAMES[k], {214, y, 110}, ui::WHITE, ui::LEFT, 7);
        p.text(rows[k].text, {290, y, 136}, rows[k].colour, ui::RIGHT, 7);
    }
    if (auto close = p.picture_button("newui_exit_00.OZT", {302, 252, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{PANE}).insert(ui::Clicks{});
}

// Turns Asking off once no entry is in state 1. Running in Last keeps it on for the whole Update
// in which the final answer arrives, so the event maps still see that answer as the window's.
void settle(Res<Times> times, ResMut<Asking> asking) {
    bool any = false;
    for (const Entry& e : times->entries) any = any || e.state == 1;
    if (asking.read().on != any) asking->on = any;
}

void EventTimesPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // Resources already present are kept, so values inserted before the plug-in is built survive.
    if (!app.world().has_resource<Times>()) app.init_resource<Times>();
    if (!app.world().has_resource<Asking>()) app.init_resource<Asking>();
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    app.add_message<online::NetEvent>();
    // The order lets this frame's pumped events fill the entries before fallback judges the wait
    // and the window draws the result.
    app.add_systems(Update, chain(key, replies, fallback, event_times::build).after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Last, systems(settle).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace event_times
