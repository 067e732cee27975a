// gm_map::ask (the request every 1.5 s while a GM's world map is open) and gm_map::receive
// (the answer read into gm_map::GmPlayers, untouched when nothing changed).
#include "gm_map/gm_map.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/app/app.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"

namespace gm_map {

namespace ecs = engine::ecs;

namespace {

constexpr std::string_view MAP_PANE = "map";

using Windows = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;

// Kept between runs of ask and reset whenever the overlay is not wanted, so each reopening of the
// map starts afresh.
struct Asking {
    double next = 0;     // game seconds of the next request
    bool logged = false;  // the "map is up" line since the last clearing
};

bool is_gm(const std::optional<ecs::Res<effects::Buffs>>& buffs) { return buffs && (*buffs)->has(HERO, GM_MARK); }

// Without a Display resource nothing counts as a phone; otherwise the first primary window
// decides, and having no window also gives false.
bool phone(Windows& windows, const std::optional<ecs::Res<hud::Display>>& display) {
    if (!display) return false;
    for (const engine::window::Window& w : windows) return phone_sized(w, **display);
    return false;
}

// Whether the overlay is wanted this frame.
bool wanted(Windows& windows, const std::optional<ecs::Res<hud::Display>>& display, const ui::Panes& panes,
            const std::optional<ecs::Res<effects::Buffs>>& buffs) {
    return !phone(windows, display) && panes.is_open(MAP_PANE) && is_gm(buffs);
}

// Has two states: while the overlay is wanted it sends requests on a timer and returns early;
// otherwise it empties the list and rearms the timer.
void ask(ecs::Res<engine::time::Time<>> time, ecs::Res<ui::Panes> panes, std::optional<ecs::Res<effects::Buffs>> buffs,
         Windows windows, std::optional<ecs::Res<hud::Display>> display, std::optional<ecs::Res<online::Server>> server,
         ecs::ResMut<GmPlayers> players, ecs::Local<Asking> state) {
    if (wanted(windows, display, *panes, buffs)) {
        if (!state->logged) {
            engine::log::info("gm_map: the map is up, asking the server for its players every {} s", EVERY);
            state->logged = true;
        }
        const double now = time->elapsed_secs_f64();
        if (now >= state->next) {
            // Counted from now rather than from the old deadline, so a long frame leads to one
            // request and not a burst. The deadline moves even when there is no line to send on,
            // which puts the next try 1.5 s later.
            state->next = now + EVERY;
            if (server && (*server)->line) (*server)->get().send({0xC1, 0x04, 0x7D, 0x00});
        }
        return;
    }
    // Written only when there are players to drop, so a closed map does not touch the resource
    // every frame.
    if (!players.read().players.empty()) *players = GmPlayers{};
    *state = Asking{};
}

std::string listed(const GmPlayers& p) {
    std::string out;
    for (const Listed& l : p.players) out += fmt::format("{}{} {},{}", out.empty() ? "" : ", ", text::debug_cut(l.name, 40), l.x, l.y);
    return out;
}

void receive(ecs::MessageReader<online::NetEvent> events, ecs::Res<ui::Panes> panes,
             std::optional<ecs::Res<effects::Buffs>> buffs, Windows windows, std::optional<ecs::Res<hud::Display>> display,
             ecs::ResMut<GmPlayers> players) {
    for (const online::NetEvent& e : events.read()) {
        if (const auto* m = std::get_if<net::Event::Moved>(&e.event); m && !m->who && !m->map_flag && is_gm(buffs))
            engine::log::info("gm_map: moved to {},{} (map {})", m->x, m->y, text::debug(m->map));
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const std::optional<GmPlayers> answer = read_answer(raw->frame);
        // An answer can arrive after the map was closed; storing it would refill the list that ask
        // has just emptied.
        if (!answer || !wanted(windows, display, *panes, buffs)) continue;
        const GmPlayers& held = players.read();
        // Players walking about change the list but not its size, so such answers are stored
        // without a log line. A new map or a different count is logged, for example when 3 players
        // become 4.
        if (answer->map == held.map && answer->players.size() == held.players.size()) {
            if (answer->players == held.players) continue;
        } else {
            const auto ai = std::ranges::count_if(answer->players, &Listed::ai);
            engine::log::info("gm_map: map {}: {} players ({} AI): {}", answer->map, answer->players.size(), ai, listed(*answer));
        }
        *players = *answer;
    }
}

// ask runs only while Playing, so it cannot empty the list once that screen is left.
void clear(ecs::ResMut<GmPlayers> players) { *players = GmPlayers{}; }

}  // namespace

std::optional<Listed> decode(std::span<const std::uint8_t> f, std::size_t i) {
    // Entry 2 starts at 9 + 26 = 35 and needs a frame of at least 48 bytes.
    const std::size_t at = 9 + 13 * i;
    if (at + 13 > f.size()) return std::nullopt;
    const auto name = f.subspan(at + 3, 10);
    // A name shorter than ten bytes ends at its first zero; with no zero, find returns the end and
    // all ten bytes are kept.
    const auto end = std::ranges::find(name, std::uint8_t{0});
    return Listed{text::lossy(name.first(std::size_t(end - name.begin()))), f[at], f[at + 1], (f[at + 2] & 1) != 0,
                  (f[at + 2] & 2) != 0, (f[at + 2] & 4) != 0};
}

std::optional<GmPlayers> read_answer(std::span<const std::uint8_t> f) {
    if (f.size() < 9 || f[0] != 0xC2 || f[3] != 0x7D || f[4] != 0x00) return std::nullopt;
    GmPlayers out;
    // Low byte first: 0x05 then 0x01 gives 0x0105, or 261. The count below is read the same way.
    out.map = std::uint16_t(f[5] | f[6] << 8);
    const std::size_t count = std::size_t(f[7] | f[8] << 8);
    // Checked before reserving, so a false count allocates nothing. Three players need 48 bytes;
    // 47 are refused, while surplus bytes are ignored. A count of 0 is a valid, empty answer.
    if (9 + 13 * count > f.size()) {
        engine::log::info("gm_map: players answer of {} bytes cannot hold its {} players, dropped", f.size(), count);
        return std::nullopt;
    }
    out.players.reserve(count);
    // The dereference relies on the size check above: the last entry ends at 9 + 13 * count, so
    // decode cannot return none here.
    for (std::size_t i = 0; i < count; ++i) out.players.push_back(*decode(f, i));
    return out;
}

bool phone_sized(const engine::window::Window& w, const hud::Display& d) {
    if (!d.touch) return false;
    float h = w.height();
    // Upright, the height is capped by a share of the width: a 400 x 800 window gives 225 and
    // counts as a phone, while a 768 x 1024 upright tablet gives 576 and does not.
    if (d.upright) h = std::min(h, std::round(w.width() * (d.upright_tablet ? 0.75f : 0.5625f)));
    return h < 460;
}

void GmMapPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // Inserted only if absent, so a value already placed in the world is kept.
    if (!app.world().has_resource<GmPlayers>()) app.insert_resource(GmPlayers{});
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    app.add_message<online::NetEvent>();
    // The chain runs ask first, so on the frame the map closes the list is emptied before receive
    // looks at late answers.
    app.add_systems(Update, chain(ask, receive).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), clear);
}

}  // namespace gm_map
