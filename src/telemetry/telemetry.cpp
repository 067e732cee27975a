// telemetry::TelemetryPlugin: the usage line's session record, what each frame adds to it, the
// periodic, suspend and exit lines, and the line a previous run could not deliver.
#include "telemetry/telemetry.hpp"

#include "bugreport/bugreport.hpp"
#include "bugreport/census.hpp"
#include "bugreport/send.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "engine/window/lifecycle.hpp"
#include "engine/window/window.hpp"
#include "vocab/freeze/record.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "web/web.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <future>
#include <random>

namespace telemetry {

using namespace engine::ecs;
using RealTime = engine::time::Time<engine::time::Real>;

namespace {

// Gathers figures about the run in the Session resource and reports them as one line. watch feeds
// it network events and frame times; period and at_exit combine it with facts() in line_of and
// pass the result to send. send stores the line before posting and deletes it only after a 2xx
// answer, which lets pending pick up an undelivered line at the next start. The counters run on
// from line to line, so a later line of the same run carries totals that include the earlier ones.
constexpr std::string_view RECORD = "telemetry.txt";

float interval_of(std::optional<std::string_view> v) {
    if (!v) return 300;
    float f = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), f);
    // The number must use up the whole text: "60s" stops at the s and falls back to 300 without a
    // warning, and so do "inf" and "nan", which from_chars accepts.
    if (ec != std::errc{} || p != v->data() + v->size() || !std::isfinite(f)) return 300;
    // Zero or less would send a line every frame.
    if (f <= 0) {
        engine::log::warn("telemetry: VORN_TELEMETRY_EVERY of {} is no interval; a line every 300 s", *v);
        return 300;
    }
    return f;
}

std::string new_id() {
    std::random_device rd;
    const std::uint64_t key = (std::uint64_t(rd()) << 32) ^ rd();
    const auto ns = std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    // splitmix64 of the keyed time: every run its own id.
    std::uint64_t z = ns ^ key;
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Padding with zeros keeps the id at 16 digits when the top bits of z are zero.
    return fmt::format("{:016x}", z);
}

bool allowed(const std::optional<Res<menu::Menu>>& menu) {
    // Asked again before each line, so a changed menu setting counts from the next one. A quiet
    // run sends nothing whatever the setting says; SEND decides only while there is no menu
    // resource.
    return !quiet() && (menu ? (*menu)->stats : bugreport::SEND.load());
}

std::string maps_of(const std::map<std::uint16_t, double>& by_map) {
    std::vector<std::pair<std::uint16_t, std::uint64_t>> rows;
    for (const auto& [m, s] : by_map)
        if (s >= 1.0) rows.emplace_back(m, std::uint64_t(s));
    // Longest stay first. The rows arrive in ascending map number and the sort is stable, so ties
    // keep that order. Stays of 12.9 s on map 3, 40.2 s on map 5 and 0.4 s on map 7 give
    // "5:40,3:12".
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (std::size_t i = 0; i < rows.size() && i < 15; ++i) out += fmt::format("{}{}:{}", i ? "," : "", rows[i].first, rows[i].second);
    return out;
}

std::string whole(double v) { return fmt::format("{:.0f}", std::nearbyint(v)); }
std::string tenths(double v) { return fmt::format("{:.1f}", v); }

}  // namespace

// [SECTION] Session

Session Session::make() {
    Session s;
    s.id = new_id();
    s.interval = interval_of(env::text("VORN_TELEMETRY_EVERY"));
    return s;
}

void Session::frame(double secs, float since_start) {
    if (!entered) {
        entered = true;
        entered_after = since_start;
    }
    world_secs += secs;
    const double ms = std::floor(secs * 1000.0);
    // A frame of 16.7 ms lands in bin 16. The clamp keeps the index inside the 1001 bins, so a
    // stall of 3 s counts in bin 1000.
    ++histogram[std::size_t(std::clamp(ms, 0.0, 1000.0))];
    ++world_frames;
    frame_secs += secs;
    // Time before the first known map counts in world_secs but under no map, so the map times can
    // add up to less than the total.
    if (map) by_map[*map] += secs;
}

bool quiet() {
    return (env::present("VORN_OFFSCREEN") || env::present("VORN_USER")) && !env::present("VORN_TELEMETRY");
}

std::string reason_of(std::string_view status) {
    std::string_view t = status;
    while (t.starts_with("offline:")) t.remove_prefix(8);
    t = text::trim(t);
    std::string out;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            // A run of digits becomes a single #, so "after 5s" and "after 30s" end up as the same
            // reason.
            if (out.empty() || out.back() != '#') out += '#';
        } else {
            out += c;
        }
    }
    return bugreport::clean_value(out, 60);
}

std::uint32_t p95(const std::array<std::uint32_t, 1001>& h) {
    std::uint64_t total = 0;
    for (std::uint32_t c : h) total += c;
    if (total == 0) return 0;
    std::uint64_t run = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        run += h[i];
        // Cross-multiplied to stay in integers. With 100 frames, 90 in bin 16, 6 in bin 33 and 4
        // in bin 50, bin 16 gives 9000, short of 9500, and bin 33 gives 9600, so the result is 33.
        if (run * 100 >= total * 95) return std::uint32_t(i);
    }
    return 1000;
}

// [SECTION] The line

std::string line_of(const Session& s, const LineIn& in) {
    double mean = 0;
    for (float l : s.loads) mean += l;
    if (!s.loads.empty()) mean /= double(s.loads.size());
    std::uint64_t hitches = 0;
    // A hitch is a frame of 250 ms or longer, since bin i holds the frames from i ms up to i + 1.
    for (std::size_t i = 250; i < s.histogram.size(); ++i) hitches += s.histogram[i];
    const std::pair<std::string_view, std::string> pairs[] = {
        {"sid", s.id},
        {"install", in.install},
        {"platform", in.platform},
        {"os", in.os},
        {"model", in.model},
        {"class", "desktop"},
        {"build", std::string(bugreport::BUILD)},
        {"version", std::string(bugreport::VERSION)},
        {"gpu", in.gpu},
        {"screen", in.width || in.height ? fmt::format("{}x{}", in.width, in.height) : std::string()},
        {"server", in.server},
        {"len", whole(in.since_start)},
        {"world", whole(s.world_secs)},
        {"load", s.entered ? tenths(s.entered_after) : std::string()},
        {"maploads", std::to_string(s.loads.size())},
        {"mapload", tenths(mean)},
        {"maps", maps_of(s.by_map)},
        {"fps", s.frame_secs > 0 ? whole(double(s.world_frames) / s.frame_secs) : std::string("0")},
        {"p95", std::to_string(p95(s.histogram))},
        {"hitches", std::to_string(hitches)},
        {"disc", std::to_string(s.disconnections)},
        {"why", s.why},
        {"freezes", std::to_string(in.freezes)},
        {"res", std::to_string(in.res)},
        {"cap", std::to_string(in.cap)},
        {"final", in.final ? "1" : "0"},
    };
    std::string out = "session";
    for (const auto& [k, v] : pairs) {
        // Fifteen map entries with five-digit numbers on both sides take 179 characters including
        // commas, which would not fit in the 80 that the other values get.
        const std::string clean = bugreport::clean_value(v, k == "maps" ? 190 : 80);
        // An empty value drops its whole pair: a run that never reached the world has no load key,
        // and one without a disconnection has no why key.
        if (!clean.empty()) out += fmt::format("\t{}={}", k, clean);
    }
    return out;
}

void send(std::string line, bool wait) {
    // Must come before the post: if the process ends during the request, the line is already
    // stored for the next start.
    bugreport::store_put(RECORD, line);
    // Shared with the background task, because this function may return while the request is still
    // running and the task must still have a promise to fulfil.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    web::background("telemetry", [line = std::move(line), done] {
        auto answer = web::http("POST", "/telemetry", line + "\n");
        if (!answer) {
            engine::log::warn("telemetry: session line not sent ({})", answer.error());
        } else if (answer->status < 200 || answer->status > 299) {
            engine::log::warn("telemetry: session line not sent ({} {})", answer->status, text::trim(answer->body));
        } else {
            bugreport::store_del(RECORD);
            engine::log::info("telemetry: session line sent");
        }
        // Reached after success and failure alike, so a waiting caller goes on as soon as the
        // outcome is known.
        done->set_value();
    });
    // A timeout only stops the waiting; the record stays until a 2xx answer removes it. A future
    // taken from a promise does not block when destroyed, unlike one from std::async, so the path
    // without `wait` returns at once.
    if (wait) (void)finished.wait_for(std::chrono::milliseconds(1500));
}

// [SECTION] Systems

namespace {

LineIn facts(const std::optional<Res<menu::Menu>>& menu, const engine::window::Window* window, bool final,
             double since_start) {
    LineIn in;
    const bugreport::Device d = bugreport::device();
    in.install = bugreport::install_id();
    in.platform = d.os;
    in.os = d.os_version;
    // Trimmed because an empty vendor or model would leave a stray space at one end.
    in.model = std::string(text::trim(fmt::format("{} {}", d.vendor, d.model)));
    in.gpu = bugreport::gpu();
    for (const auto& [k, v] : bugreport::run_pairs())
        if (k == "server") in.server = v;
    if (window) {
        in.width = window->physical_width();
        in.height = window->physical_height();
    }
    // Without a menu the line carries LineIn's defaults, cap 0 and res 100.
    if (menu) {
        in.cap = (*menu)->fps;
        in.res = (*menu)->scale;
    }
    in.final = final;
    in.since_start = since_start;
    in.freezes = freeze::COUNT.load();
    return in;
}

double since_start(const std::optional<Res<RealTime>>& time) { return time ? (*time)->elapsed_secs_f64() : 0.0; }

void watch(MessageReader<online::NetEvent> events, std::optional<Res<engine::app::State<login::Screen>>> screen,
           std::optional<Res<RealTime>> time, ResMut<Session> session) {
    for (const online::NetEvent& e : events.read()) {
        if (const auto* s = std::get_if<net::Event::Status>(&e.event); s && s->text.size() >= 7 && s->text.starts_with("offline")) {
            ++session->disconnections;
            session->why = reason_of(s->text);
        } else if (const auto* w = std::get_if<net::Event::EnteredWorld>(&e.event)) {
            session->map = w->map;
        } else if (const auto* m = std::get_if<net::Event::Moved>(&e.event); m && !m->who && m->map) {
            session->map = *m->map;
        }
    }
    // Comes after the event loop, so a disconnection on another screen is still counted, while
    // frames are counted only during play.
    if (!screen || (*screen)->current != login::Screen::Playing) {
        bugreport::set_map(-1);
        return;
    }
    const double d = time ? (*time)->delta_secs_f64() : 0.0;
    session->frame(d, float(since_start(time)));
    if (session.read().map) bugreport::set_map(*session.read().map);
}

void period(MessageReader<engine::window::AppLifecycle> lifecycle, std::optional<Res<menu::Menu>> menu,
            std::optional<Res<RealTime>> time, Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows,
            ResMut<Session> session) {
    bool suspend = false;
    for (auto e : lifecycle.read()) suspend = suspend || e == engine::window::AppLifecycle::WillSuspend;
    if (!allowed(menu)) return;
    const double now = since_start(time);
    // A suspend skips the wait but not the check for having entered the world. last_sent starts at
    // 0, so with 300 s the first periodic line is due 300 s after the start, or on entering the
    // world if that happens later.
    if (!suspend && now - session.read().last_sent < session.read().interval) return;
    if (!session.read().entered) return;
    // Set before the outcome is known: a failed post is not repeated until the next interval or
    // suspend.
    session->last_sent = float(now);
    const engine::window::Window* window = nullptr;
    for (const auto& w : windows) {
        window = &w;
        break;
    }
    std::string line = line_of(*session, facts(menu, window, false, now));
    engine::log::info("telemetry: {}", line);
    send(std::move(line), false);
}

void at_exit(MessageReader<engine::app::AppExit> exits, std::optional<Res<menu::Menu>> menu, std::optional<Res<RealTime>> time,
             Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows, ResMut<Session> session) {
    if (exits.empty()) return;
    exits.clear();
    const engine::window::Window* window = nullptr;
    for (const auto& w : windows) {
        window = &w;
        break;
    }
    // Unlike period, this does not ask for `entered`, so a run that ends before the world still
    // reports itself. Without a primary window there is no final line.
    if (!window || !allowed(menu)) return;
    std::string line = line_of(*session, facts(menu, window, true, since_start(time)));
    engine::log::info("telemetry: {}", line);
    send(std::move(line), true);
}

void pending(std::optional<Res<menu::Menu>> menu) {
    if (!allowed(menu)) return;
    const auto kept = bugreport::store_get(RECORD);
    const auto line = kept ? kept_line(*kept) : std::nullopt;
    if (!line) return;
    engine::log::info("telemetry: the last session's line goes now");
    // `line` is a view into `kept`, so the text is copied before it goes to the background task.
    // send stores it again, and a further failure keeps it for another start.
    send(std::string(*line), false);
}

}  // namespace

void TelemetryPlugin::build(engine::app::App& app) {
    using namespace engine::app;
    // A Session inserted before this plug-in is built stays in place with its own id and interval.
    if (!app.world().has_resource<Session>()) app.insert_resource(Session::make());
    app.add_message<online::NetEvent>().add_message<engine::window::AppLifecycle>().add_message<AppExit>();
    app.add_systems(Startup, pending);
    app.add_systems(Update, watch, period);
    app.add_systems(Last, at_exit);
}

}  // namespace telemetry
