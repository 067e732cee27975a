// The census: once a run, a fixed time after the first frame in the world, one line of the
// device, the build, the window, the frame rate in the world and the settings goes to the front.
#include "bugreport/bugreport.hpp"
#include "bugreport/census.hpp"
#include "bugreport/report.hpp"
#include "bugreport/send.hpp"

#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/rtt.hpp"

#include <fmt/core.h>

namespace bugreport {

using namespace engine::ecs;

// The limit counts the characters kept, not bytes, and a removed character doesn't use it up: "a",
// tab, "b" with a limit of 2 gives "ab". next_char moves i past the character it reads, so from
// and i bound its bytes.
std::string clean_value(std::string_view v, std::size_t most) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < v.size() && chars < most;) {
        const std::size_t from = i;
        const char32_t c = text::next_char(v, i);
        // Tab (9) separates the pairs of the census line, so dropping it here keeps a value from
        // starting a pair of its own.
        if (c <= 31 || (c >= 127 && c <= 159)) continue;
        out.append(v.substr(from, i - from));
        ++chars;
    }
    return out;
}

std::string census_line(const CensusFacts& f) {
    Pairs p{{"install", f.install},
            {"platform", f.device.os},
            {"os", f.device.os_version},
            {"maker", f.device.vendor},
            {"model", f.device.model},
            {"arch", f.device.arch},
            {"build", fmt::format("build {} ({}) {}", BUILD, VERSION, f.commit.substr(0, 7))},
            {"gpu", f.gpu},
            {"screen", f.screen},
            {"scale", fmt::format("{:.1f}", f.scale)},
            {"fps", fmt::format("{:.0f}", std::nearbyint(double(f.frames) / std::max(f.world_secs, 1.0)))},
            {"res", std::to_string(f.res)},
            {"cap", std::to_string(f.cap)},
            {"work", f.work ? fmt::format("{:.1f}", *f.work) : std::string()},
            {"world", fmt::format("{:.0f}", std::nearbyint(f.entered_after))},
            {"locale", f.locale},
            {"zone", f.zone}};
    // The indexes follow the order in which census() fills the array: median, p95, stalls.
    if (f.rtt) {
        p.emplace_back("rtt", std::to_string((*f.rtt)[0]));
        p.emplace_back("rtt95", std::to_string((*f.rtt)[1]));
        p.emplace_back("stalls", std::to_string((*f.rtt)[2]));
    }
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i)
        out += fmt::format("{}{}={}", i ? "\t" : "", p[i].first, clean_value(p[i].second, 80));
    return out;
}

// Gives the wait that census() measures from its first counted frame. "30" gives 30, and a
// negative number is accepted too, which makes the line due on that first frame.
float census_delay(std::optional<std::string_view> value) {
    if (!value) return 60;
    float d = 0;
    const std::string_view v = *value;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // The number must fill the whole text: for "30s" the parse stops at the "s" and 60 is used.
    // from_chars also reads "inf", which isfinite turns away, since the wait would never end.
    if (ec != std::errc{} || p != v.data() + v.size() || !std::isfinite(d)) return 60;
    return d;
}

void census(std::optional<Res<CensusClock>> time, std::optional<Res<engine::app::State<login::Screen>>> screen,
            Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows,
            std::optional<Res<menu::Menu>> menu, std::optional<Res<player::Rtt>> rtt,
            std::optional<Res<quality::WorkMs>> work, Local<Run> run) {
    if (run->sent || !screen || (*screen)->current != login::Screen::Playing || quiet()) return;
    // The menu's own setting decides when there is a menu, SEND otherwise. Frames that stop here
    // are not counted, while the delay goes on by the clock.
    if (menu ? !(*menu)->stats : !SEND.load()) return;
    if (!time) return;
    const double now = (*time)->elapsed_secs_f64();
    // The first frame only sets the start. Its delta covers time before the world, so it is left
    // out of world_secs, though the frame itself is counted.
    if (!run->started) {
        run->started = true;
        run->started_at = float(now);
    } else {
        run->world_secs += (*time)->delta_secs_f64();
    }
    ++run->frames;
    if (!run->delay_known) {
        run->delay = census_delay(env::text("VORN_CENSUS_AFTER"));
        run->delay_known = true;
    }
    if (now - run->started_at < run->delay) return;
    // Set before anything is gathered or sent, so a post that fails is not tried again in this
    // run.
    run->sent = true;
    CensusFacts f;
    f.install = install_id();
    f.device = device();
    f.commit = std::string(commit());
    f.gpu = gpu();
    // Only the first match is read; with no window the screen stays empty and the scale 1.
    for (const engine::window::Window& w : windows) {
        f.screen = fmt::format("{}x{}", w.physical_width(), w.physical_height());
        f.scale = w.scale_factor();
        break;
    }
    f.frames = run->frames;
    f.world_secs = run->world_secs;
    if (menu) {
        f.res = (*menu)->scale;
        f.cap = (*menu)->fps;
    }
    if (work) f.work = (*work)->value;  // none before the pacing's first window
    f.entered_after = run->started_at;
    std::tie(f.locale, f.zone) = place();
    if (rtt)
        if (auto s = (*rtt)->summary()) f.rtt = std::array<std::uint32_t, 3>{s->median, s->p95, s->stalls};
    const std::string line = census_line(f);
    engine::log::info("bugreport: census {}", line);
    send("/census", line);
}

}  // namespace bugreport
