// The game-server bridge: the plug-in's table of systems first, then each system.
// Index:
//   [SECTION] Plug-in
//   [SECTION] Pure parts
//   [SECTION] connect and pump
//   [SECTION] Line watch: keep_alive and dead_line
//   [SECTION] Leaving: leave_on_exit and dev_leave
#include "online/plugin.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <thread>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "net/addr.hpp"
#include "net/frames.hpp"
#include "net/ids.hpp"
#include "online/online.hpp"
#include "server_host/server_host.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/bridge.hpp"
#include "vocab/world/world.hpp"

namespace online {

using engine::ecs::Local;
using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Mut;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::ecs::World;
using RealTime = engine::time::Time<engine::time::Real>;
using engine::window::PrimaryWindow;
using engine::window::Window;
using engine::window::WindowCloseRequested;

void connect(World& world);
void pump(Res<Server> server, std::optional<Res<RealTime>> real, Res<Setup> setup, MessageWriter<NetEvent> out,
          ResMut<world::Fetching> fetching, std::optional<Res<world::Map>> map,
          Query<Mut<Window>, With<PrimaryWindow>> windows, Local<struct Pump> st);
void keep_alive(Res<RealTime> real, std::optional<Res<Server>> server, Res<Setup> setup,
                MessageReader<NetEvent> events, Local<struct KeepAlive> st);
void dead_line(Res<RealTime> real, std::optional<Res<Server>> server, Res<Setup> setup, Local<struct DeadLine> st);
void leave_on_exit(std::optional<Res<Server>> server, MessageReader<WindowCloseRequested> closes,
                   MessageReader<engine::app::AppExit> exits);
void dev_leave(World& world, Local<struct DevLeave> st);
void recycle_frames(World& world);

// [SECTION] Plug-in

void OnlinePlugin::build(engine::App& app) const {
    Setup setup;
    setup.address = address;
    setup.net = settings;
    if (auto hex = env::text("VORN_IDENTITY_KEY")) {
        // A key that cannot be read leaves the one from the plug-in's settings in place.
        if (auto key = net::identity_key_from_hex(*hex)) {
            setup.net.identity_key = *key;
            engine::log::info("online: server identity key from VORN_IDENTITY_KEY");
        } else {
            engine::log::warn("online: VORN_IDENTITY_KEY is not a 130-digit hex key starting 04: ignored");
        }
    }
    // A lag set on the plug-in wins over the environment. The function needs its namespace here
    // because the member of the same name hides it.
    setup.lag = lag ? *lag : online::lag();
    app.add_message<NetEvent>()
        .add_message<WindowCloseRequested>()
        .add_message<engine::app::AppExit>()
        .init_resource<world::Fetching>()
        .init_resource<net::World>()
        .insert_resource(std::move(setup))
        .add_systems(engine::app::Startup, connect)
        .add_systems(engine::app::First,
                     engine::ecs::systems(recycle_frames).before(engine::app::sets::MessageUpdate))
        .add_systems(engine::app::PreUpdate, engine::ecs::systems(pump).in_set(sets::Pump))
        .add_systems(engine::app::Update, keep_alive, dead_line)
        .add_systems(engine::app::Last, leave_on_exit);
    // Without the variable the system is not even added, so a normal run has no cost from it.
    if (env::present("VORN_LEAVE")) app.add_systems(engine::app::Last, dev_leave);
}

// [SECTION] Pure parts

namespace {

constexpr std::uint16_t HERO = net::HERO_ID;
constexpr std::string_view TITLE = "Kessa Zuvivaz";

// A raw C3 1C 0F frame with byte 4 equal to 1: the server moved the hero to another map.
bool zone_move_frame(const net::Event& e) {
    auto* raw = std::get_if<net::Event::Raw>(&e);
    if (!raw) return false;
    const auto& f = raw->frame;
    return f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x1C && f[3] == 0x0F && f[4] == 1;
}

// A non-negative decimal number of seconds with an optional fraction.
std::optional<double> seconds(std::string_view s) {
    // from_chars takes no leading plus, so one is removed. The digit check then turns away "-1",
    // ".5", "inf" and "nan". The fixed format stops before an exponent, so "1e3" fails because
    // "e3" is left over.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string title_for(std::string_view status) {
    std::string_view shown = (status.size() > 6 && status.starts_with("offline")) ? "offline" : status;
    return fmt::format("{} - {}", TITLE, shown);
}

std::chrono::milliseconds lag_from(std::optional<std::string_view> value) {
    if (!value) return std::chrono::milliseconds{0};
    auto ms = text::parse_uint<std::uint32_t>(*value);
    return std::chrono::milliseconds{ms.value_or(0)};
}

std::chrono::milliseconds lag() {
    // The static runs this once, so the log line appears once and later changes to the variable
    // have no effect.
    static const std::chrono::milliseconds delay = [] {
        auto v = env::text("VORN_LAG_MS");
        auto d = lag_from(v ? std::optional<std::string_view>(*v) : std::nullopt);
        if (d.count() > 0) engine::log::info("online: every server packet held back {} ms (VORN_LAG_MS)", d.count());
        return d;
    }();
    return delay;
}

// Only the first space splits, so "5 freeze 2" gives 5 seconds and the mode "freeze 2". Trimming
// comes first, which makes "5 " a text without a space and therefore none.
std::optional<Leave> leave_from(std::string_view value) {
    std::string_view v = text::trim(value);
    auto space = v.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto after = seconds(v.substr(0, space));
    if (!after) return std::nullopt;
    return Leave{*after, std::string(text::trim(v.substr(space + 1)))};
}

// A Hit without a target means the hero. The two raw frames store their id differently: 18 has it
// high byte first at bytes 7 and 8, while 11 has it low byte first at 4 and 5 with the top bit
// masked off, so 34 92 reads as 0x1234. The size checks must precede those reads.
bool aimed_at_corpse(const net::Event& e) {
    if (auto* a = std::get_if<net::Event::Action>(&e)) return a->target == HERO;
    if (auto* h = std::get_if<net::Event::Hit>(&e)) return !h->target;
    if (auto* raw = std::get_if<net::Event::Raw>(&e)) {
        const auto& f = raw->frame;
        if (f.size() < 3 || f[0] != 0xC1) return false;
        if (f[2] == 0x18 && f.size() >= 9) return net::id_be(f, 7) == HERO;
        if (f[2] == 0x11 && f.size() >= 6) return (((f[5] << 8) | f[4]) & 0x7FFF) == HERO;
    }
    return false;
}

// Moves the bytes out and leaves the messages with emptied frames, so it may only be given entries
// that nobody will read again.
void recycle(std::span<engine::ecs::Messages<NetEvent>::Entry> dying, const net::Shared& line) {
    for (auto& m : dying)
        if (auto* raw = std::get_if<net::Event::Raw>(&m.value.event)) line.give_frame(std::move(raw->frame));
}

// [SECTION] connect and pump

void connect(World& world) {
    // Needs Setup and net::World, which build() puts in place before Startup runs. An address
    // given to the plug-in wins over the one derived from the world offset.
    const Setup& setup = world.resource<Setup>();
    std::string address = setup.address ? *setup.address : server_host(world.resource<net::World>().offset);
    world.insert_resource(Server{net::Net::connect(address, setup.net)});
}

// What pump keeps between frames.
// A frame takes at most this many events from the line, far above what the game sends in a
// frame: a flood waits in the line, which slows its server, instead of stretching the frame
// (and the answer to a window close) without end.
constexpr std::size_t MAX_EVENTS_PER_FRAME = 2048;

struct Pump {
    std::optional<net::Event> held;  // waits for the world; everything behind it waits too
    bool corpse = false;             // the hero is dead
    bool flooded = false;            // the last frame left events in the line (said once a flood)
    std::deque<std::pair<engine::time::Instant, net::Event>> delayed;  // VORN_LAG_MS only
};

namespace {

// Updates the corpse flag and the window title for one event; false when it is dropped.
bool pass(const net::Event& e, Pump& st, Query<Mut<Window>, With<PrimaryWindow>>& windows) {
    // The flag is brought up to date before the filter below uses it. So a hit that follows the
    // hero's death in the same frame is dropped, and an action that follows his respawn gets
    // through. Life above zero also ends the corpse state, in case neither a respawn nor a world
    // entry was seen.
    if (std::holds_alternative<net::Event::EnteredWorld>(e) || std::holds_alternative<net::Event::Respawn>(e))
        st.corpse = false;
    if (auto* lm = std::get_if<net::Event::LifeMana>(&e); lm && lm->life != 0) st.corpse = false;
    if (auto* d = std::get_if<net::Event::Death>(&e); d && !d->victim) st.corpse = true;

    if (st.corpse && aimed_at_corpse(e)) {
        if (auto* h = std::get_if<net::Event::Hit>(&e))
            engine::log::info("online: a hit of {} on our corpse dropped", h->amount);
        return false;
    }
    if (auto* s = std::get_if<net::Event::Status>(&e)) {
        engine::log::info("server: {}", s->text);
        for (auto w : windows) w->title = title_for(s->text);
    }
    if (auto* v = std::get_if<net::Event::InView>(&e); v && v->name && v->look_as)
        engine::log::info("server: player {} ({}) wears a transformation ring: monster {}", *v->name, v->id,
                          *v->look_as);
    return true;
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// The lag switch holds events back, but never more of them than the channel holds: the rest
// stay in the channel, where a full queue slows the server down.
void hold_back(Pump& st, engine::sync::Receiver<net::Event>& events, Clock::duration delay, Clock::time_point now) {
    // A channel without a capacity sets no limit here. With a capacity of 100, up to 100 events
    // wait in the lag queue while the channel can fill with 100 more.
    const std::size_t most = events.capacity().value_or(std::numeric_limits<std::size_t>::max());
    while (st.delayed.size() < most) {
        auto e = events.try_recv();
        if (!e) break;
        // Each event gets the same delay on top of its frame's time, so the queue stays in order
        // of due time and next_event needs to look at the front only.
        st.delayed.emplace_back(now + delay, std::move(*e));
    }
}

// The next event due: the one held for the world first, then the line's (or the lag queue's).
std::optional<net::Event> next_event(Pump& st, engine::sync::Receiver<net::Event>& events, bool lagged,
                                     Clock::time_point now) {
    // Takes the held event out and empties the slot in one step; pump puts it back if the world is
    // still not ready for it.
    if (st.held) return std::exchange(st.held, std::nullopt);
    if (!lagged) {
        auto e = events.try_recv();
        return e ? std::optional(std::move(*e)) : std::nullopt;
    }
    if (st.delayed.empty() || st.delayed.front().first > now) return std::nullopt;
    net::Event e = std::move(st.delayed.front().second);
    st.delayed.pop_front();
    return e;
}

// While a map-changing event is held, the world shows that map's fetch screen.
void show_fetch(const Pump& st, ResMut<world::Fetching>& fetching, std::uint16_t current_map) {
    // Starts from the present value and writes only on a difference, so frames in which nothing
    // changes do not mark the resource as changed.
    world::Fetching wanted = fetching.read();
    wanted.on = false;
    if (st.held)
        if (auto [bound, to] = world::bound_for(*st.held, current_map); bound) wanted = world::Fetching{true, to};
    fetching.set_if_neq(wanted);
}

}  // namespace

// Moves events from the line into NetEvent messages in the order they came. Each one passes two
// gates: the world must be ready for it, or it is held and the loop stops; then pass() may drop it
// because of the corpse.
void pump(Res<Server> server, std::optional<Res<RealTime>> real, Res<Setup> setup, MessageWriter<NetEvent> out,
          ResMut<world::Fetching> fetching, std::optional<Res<world::Map>> map,
          Query<Mut<Window>, With<PrimaryWindow>> windows, Local<Pump> st) {
    if (!server->line) return;
    net::Net& line = server.get().get();
    const std::uint16_t current_map = map ? (*map)->number : 0;
    const auto delay = setup->lag;
    // The frame's own instant serves all events of the frame; the steady clock stands in while the
    // time resource is missing or has not been updated yet.
    const auto now = (real ? real->get().context().last_update : std::nullopt).value_or(Clock::now());
    // Must be read before the loop, since next_event empties the slot. It keeps the hold message
    // below from being logged again on each frame of a long load.
    const bool held_before = st->held.has_value();

    auto events = line.events();
    if (delay.count() > 0) hold_back(*st, *events, delay, now);
    std::size_t taken = 0;
    for (; taken < MAX_EVENTS_PER_FRAME; ++taken) {
        std::optional<net::Event> e = next_event(*st, *events, delay.count() > 0, now);
        if (!e) break;
        if (!world::ready(*e, current_map)) {
            if (!held_before) {
                auto [bound, to] = world::bound_for(*e, current_map);
                engine::log::info("online: map {} held until its files are in", bound ? std::to_string(to) : "none");
            }
            // The zone-move mark stays fresh while the map loads.
            if (zone_move_frame(*e)) line.zone_move();
            // Stopping here keeps the order: events behind a map change belong to the new map and
            // must not overtake it.
            st->held = std::move(e);
            break;
        }
        // pass() looks at the event first because the write moves it away.
        if (pass(*e, *st, windows)) out.write(NetEvent{std::move(*e)});
    }
    // Only the cap lets the loop end at 2048; each break leaves the count lower. Comparing with
    // the previous frame logs a flood that lasts many frames just once.
    const bool flooded = taken == MAX_EVENTS_PER_FRAME;
    if (flooded && !st->flooded)
        engine::log::info("online: over {} server events in a frame; the rest wait for the next frames", taken);
    st->flooded = flooded;
    show_fetch(*st, fetching, current_map);
}

// Runs before the messages' swap drops the older half.
void recycle_frames(World& world) {
    // Both are looked up softly, since the "drop" mode of VORN_LEAVE removes the Server while
    // frames may still run.
    const Server* server = world.try_resource<Server>();
    auto* messages = world.try_resource<engine::ecs::Messages<NetEvent>>();
    if (!server || !server->line || !messages) return;
    recycle(messages->older(), server->line->shared());
}

// [SECTION] Line watch: keep_alive and dead_line

struct KeepAlive {
    std::uint16_t ability = 0;
    std::optional<double> next;  // seconds of real time
};

void keep_alive(Res<RealTime> real, std::optional<Res<Server>> server, Res<Setup> setup,
                MessageReader<NetEvent> events, Local<KeepAlive> st) {
    // Read ahead of the early returns, so an ability value that arrives before the hero is in the
    // world is not lost to the first report.
    for (const NetEvent& e : events.read())
        if (auto* a = std::get_if<net::Event::Ability>(&e.event)) st->ability = a->a;
    if (!server || !server->get().line) return;
    net::Net& line = server->get().get();
    if (!line.in_world()) {
        // Forgetting the due time makes the first report go out at once on the next entry.
        st->next.reset();
        return;
    }
    const double now = real->elapsed_secs_f64();
    if (st->next && now < *st->next) return;
    if (!st->next) engine::log::debug("online: in the world, an alive report (C3 0E) every {} s", setup->alive_every.count());
    // Counts from now and not from the missed due time, so a long stall is followed by one report,
    // not a burst. With 20 s, a report due at 120 but sent at 120.3 puts the next at 140.3.
    st->next = now + setup->alive_every.count();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(real->elapsed()).count();
    // The milliseconds are cut to 32 bits, so the value starts again from 0 after about 49.7 days.
    line.ping(std::uint32_t(std::uint64_t(ms)), st->ability);
}

struct DeadLine {
    std::optional<double> since;  // seconds of real time when the silence was first long
    bool cut = false;
};

// Cuts a silent line in two stages. With the defaults, the first frame that sees 15 s of silence,
// say at 200 s, only notes the time; the cut comes at 203 s if the silence lasts. Because the
// grace starts at that first sight, even a silence that is already much longer gets the full 3 s.
void dead_line(Res<RealTime> real, std::optional<Res<Server>> server, Res<Setup> setup, Local<DeadLine> st) {
    if (!server || !server->get().line) return;
    net::Net& line = server->get().get();
    if (!line.in_world()) {
        st->since.reset();
        st->cut = false;
        return;
    }
    const float silent = line.silence();
    if (silent < setup->dead_after) {
        // One reading below the limit cancels the countdown, and the next long silence starts a
        // new one.
        st->since.reset();
        return;
    }
    // Keeps the cut and its warning to one for each stay in the world; only being out of the world
    // resets it.
    if (st->cut) return;
    const double now = real->elapsed_secs_f64();
    if (!st->since) st->since = now;
    if (now - *st->since < setup->dead_grace) return;
    st->cut = true;
    engine::log::warn("online: line dead: nothing from the server for {} s after a step, swing or cast; closing it",
                      text::shortest(std::round(silent * 10.0f) / 10.0f));
    line.cut();
}

// [SECTION] Leaving: leave_on_exit and dev_leave

void leave_on_exit(std::optional<Res<Server>> server, MessageReader<WindowCloseRequested> closes,
                   MessageReader<engine::app::AppExit> exits) {
    // Both states are taken before the clearing, and the clearing comes before the early return,
    // so that old requests are not acted on in a later frame.
    const bool closed = !closes.empty();
    const bool exited = !exits.empty();
    closes.clear();
    exits.clear();
    if (!server || !server->get().line) return;
    // A window close takes precedence when both arrive together, so leave() is called once with
    // one reason.
    if (closed) server->get()->leave("window closed", true);
    else if (exited) server->get()->leave("app exit", true);
}

struct DevLeave {
    bool parsed = false;
    std::optional<Leave> leave;
    bool fired = false;
};

namespace {

// Splits the mode into words and demands the exact number of them: "cut now" or a freeze without
// valid seconds ends in the warning and does nothing else.
void act(World& world, std::string_view mode) {
    std::vector<std::string_view> words;
    for (std::string_view rest = mode; !(rest = text::trim_start(rest)).empty();) {
        auto end = std::find_if(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        words.emplace_back(rest.data(), std::size_t(end - rest.begin()));
        rest.remove_prefix(words.back().size());
    }
    const std::string_view what = words.empty() ? "" : words[0];
    Server* server = world.try_resource<Server>();
    net::Net* line = server ? server->line.get() : nullptr;

    if (what == "freeze" && words.size() == 2 && seconds(words[1])) {
        // Whole milliseconds, saturated: a huge number of seconds must not overflow the clock.
        const auto ms = num::saturate<std::int64_t>(*seconds(words[1]) * 1000.0);
        // Blocks the thread that runs this system, so the frame does not go on until the time is
        // over.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        engine::log::info("online: VORN_LEAVE freeze over");
    } else if (what == "cut" && words.size() == 1) {
        if (line) line->cut();
    } else if (what == "drop" && words.size() == 1) {
        // Taking the Server away first means that leave_on_exit finds none and does not call
        // leave() for this exit.
        world.remove_resource<Server>();
        world.write_message(engine::app::AppExit{0});
    } else if (what == "kill" && words.size() == 1) {
        // Ends the process on the spot with code 9: no destructors, no exit handlers and no later
        // system get to run.
        std::_Exit(9);
    } else if (what == "mute" && words.size() == 1) {
        if (line) line->mute();
    } else if (what == "close" && words.size() == 1) {
        // Sends the same message that leave_on_exit reads for a window close, so that path is
        // exercised as it stands.
        for (engine::ecs::Entity e : world.query<engine::ecs::Entity, With<PrimaryWindow>>())
            world.write_message(WindowCloseRequested{e});
    } else if (what == "switch" && words.size() == 1) {
        if (line) line->logout(1);
    } else {
        engine::log::warn("online: VORN_LEAVE '{}' unknown (close, drop, kill, freeze <s>, switch, cut, mute)", mode);
    }
}

}  // namespace

// Reads the variable on its first run and then waits for the real-time clock to reach the delay.
// For "5 close" the first frame at or after 5 s acts. A bad value is warned about once, because
// `parsed` is already set.
void dev_leave(World& world, Local<DevLeave> st) {
    if (!st->parsed) {
        st->parsed = true;
        if (auto v = env::text("VORN_LEAVE")) st->leave = leave_from(*v);
        if (!st->leave) engine::log::warn("online: VORN_LEAVE is not '<seconds> <mode>', ignored");
    }
    if (!st->leave || st->fired) return;
    const auto* real = world.try_resource<RealTime>();
    if (!real || real->elapsed_secs_f64() < st->leave->after) return;
    // Set before acting, so the mode runs at most once.
    st->fired = true;
    engine::log::info("online: VORN_LEAVE {}", st->leave->mode);
    act(world, st->leave->mode);
}

}  // namespace online
