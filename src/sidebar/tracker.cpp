// The hunting tracker: experience, kills, damage and zen counted from the server's events and
// the HUD's loot messages, fights measured from their first hit to a second after their last,
// damage per second over a ring of the last sixteen seconds, and the panel's derived figures.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "sidebar/systems.hpp"

namespace sidebar {

using namespace engine::ecs;

namespace {

// A gap of exactly five seconds still continues the fight; only a longer one ends it.
constexpr double PAUSE = 5.0;   // longer between hits ends a fight
// Ten seconds touch at most eleven whole seconds, which fit in the sixteen slots of the ring. A
// window over fifteen would need a larger ring.
constexpr double WINDOW = 10.0; // seconds dps_now looks back
constexpr std::uint32_t TOP = 400;

std::uint64_t round_away(double v) { return num::saturate<std::uint64_t>(std::round(v)); }

// The current fight's length: first hit to a second after the last, at least one second.
double fight_length(const Tracker& t, double now) {
    // Needs last_hit to be set. A fight from 100 with its last hit at 104 is 5 seconds long when
    // read at 110. The lower bound of one second keeps a single hit from dividing by zero.
    return std::max(std::min(now, *t.last_hit + 1) - t.fight_start, 1.0);
}

}  // namespace

bool Tracker::award(std::uint32_t amount) {
    if (amount == 0) return false;
    gained += amount;
    // Kills are not reported separately: each award above zero counts as one.
    kills += 1;
    return true;
}

void Tracker::hit(double now, std::uint32_t amount) {
    if (!last_hit) fight_start = now;
    else if (now - *last_hit > PAUSE) {
        // Must run before fight_start and last_hit change, as it measures the old fight. After
        // hits at 100 and 104, one at 112 adds 5 seconds and starts a new fight.
        fought += fight_length(*this, now);
        fight_start = now;
    }
    damage += amount;
    const auto sec = num::saturate<std::int64_t>(std::floor(now));
    // Seconds 19 and 35 share slot 3. The stored second tells them apart, so a newer one replaces
    // the old sum instead of adding to it.
    auto& slot = secs[std::size_t(sec & 15)];
    if (slot.first == sec) slot.second += amount;
    else slot = {sec, amount};
    last_hit = now;
}

std::optional<std::uint64_t> Tracker::dps_now(double now) const {
    if (!last_hit) return std::nullopt;
    // The window stops one second after the last hit, so the figure holds between fights instead
    // of sinking towards zero.
    const double end = std::min(now, *last_hit + 1);
    const double begin = std::max(end - WINDOW, fight_start);
    // A window that opens inside a fight skips its partial first second: from 120.5 to 130.5 it
    // sums seconds 121 to 130. One that opens with the fight includes that second, since the first
    // hit is in it.
    const auto lo = num::saturate<std::int64_t>(std::floor(begin)) + (begin > fight_start ? 1 : 0);
    const auto hi = num::saturate<std::int64_t>(std::floor(end));
    std::uint64_t sum = 0;
    for (const auto& [sec, dmg] : secs)
        if (sec >= lo && sec <= hi) sum += dmg;
    return round_away(double(sum) / std::max(end - begin, 1.0));
}

std::optional<std::uint64_t> Tracker::dps_average(double now) const {
    if (!last_hit) return std::nullopt;
    // fought holds finished fights only, so the current one is added: 3000 damage over 5 + 10
    // seconds gives 200.
    return round_away(double(damage) / (fought + fight_length(*this, now)));
}

std::uint64_t exp_total(std::uint32_t n) {
    const std::uint64_t m = n;
    std::uint64_t t = 10 * m * m * (m + 9);
    // The guard also keeps the unsigned subtractions from wrapping at low levels. For 256 the
    // extra term is 1 * 1 * 10000, giving 173,680,400 in all.
    if (m >= 256) t += (m - 255) * (m - 255) * (1000 * m - 246000);
    return t;
}

Figures figures(const Tracker& t, double now, std::uint16_t level, std::uint64_t exp) {
    Figures f;
    f.secs = num::saturate<std::uint64_t>(std::trunc(std::max(now - t.start, 0.0)));
    // Under a minute the rates stay 0, which per_hour shows as "..." and time_to_level as "-".
    // After 90 seconds, 5000 gained gives 200,000 an hour.
    if (f.secs >= 60) {
        f.exp_hour = num::saturate<std::uint64_t>(std::trunc(double(t.gained) * 3600 / double(f.secs)));
        f.zen_hour = num::saturate<std::uint64_t>(std::trunc(double(t.zen) * 3600 / double(f.secs)));
    }
    // Level 0 is included so that level - 1 below cannot wrap.
    f.top = level == 0 || level >= TOP;
    if (!f.top) {
        const std::uint64_t base = exp_total(level - 1u), next = exp_total(level);
        // Level and experience may disagree for a moment; clamping keeps both subtractions from
        // going below zero. At level 1, which runs from 0 to 100, 25 experience leaves 75 and a
        // fraction of 0.25.
        const std::uint64_t c = std::clamp(exp, base, next);
        f.left = next - c;
        f.fraction = float(c - base) / float(std::max<std::uint64_t>(next - base, 1));
    }
    return f;
}

std::string session_time(std::uint64_t s) { return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60); }

std::string per_hour(const Figures& f, std::uint64_t rate) { return f.secs < 60 ? "..." : thousands(rate); }

// Cut, not rounded, so 0.9996 shows as 99.9 and not as a full level.
std::string level_percent(float fraction) { return fmt::format("{:.1f} %", std::trunc(fraction * 1000) / 10); }

std::string time_to_level(const Figures& f) {
    if (f.exp_hour == 0) return "-";
    const auto t = num::saturate<std::uint64_t>(std::trunc(double(f.left) * 3600 / double(f.exp_hour)));
    // Rounded up to whole minutes: 7500 seconds become 125 minutes, shown as "~ 2 h 05 m".
    const std::uint64_t m = (t + 59) / 60;
    if (m < 60) return fmt::format("~ {} m", m);
    if (m < 1440) return fmt::format("~ {} h {:02} m", m / 60, m % 60);
    return fmt::format("~ {} d {:02} h", m / 1440, (m / 60) % 24);
}

std::string kills_to_level(const Tracker& t, const Figures& f) {
    if (t.gained == 0 || t.kills == 0) return "-";
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(f.left, std::uint64_t(t.kills), &product)) product = std::numeric_limits<std::uint64_t>::max();
    // Rounded up, as part of a kill still takes a kill: 1000 left with 700 gained in 3 kills gives
    // 5.
    const std::uint64_t k = product / t.gained + (product % t.gained != 0 ? 1 : 0);
    return "~ " + thousands(k);
}

void track(MessageReader<online::NetEvent> events, MessageReader<hud::Looted> looted, Clock clock,
           ResMut<Tracker> tracker) {
    const double now = clock.now();
    for (const online::NetEvent& ne : events.read()) {
        if (const auto* x = std::get_if<net::Event::ExpGained>(&ne.event)) {
            if (!tracker->award(x->exp)) continue;
            engine::log::info("sidebar: xp +{}, session {} in {} kills", x->exp, tracker.read().gained,
                              tracker.read().kills);
        } else if (const auto* h = std::get_if<net::Event::Hit>(&ne.event)) {
            // Skipped hits add no damage and neither start nor prolong a fight.
            if (!h->target || *h->target == 512) continue;
            tracker->hit(now, h->amount);
            const Tracker& t = tracker.read();
            engine::log::debug("sidebar: damage +{}, session {}, dps {} avg {}", h->amount, t.damage,
                              text::debug(t.dps_now(now)), text::debug(t.dps_average(now)));
        }
    }
    for (const hud::Looted& l : looted.read()) {
        tracker->zen += l.zen;
        engine::log::info("sidebar: zen +{}, session {}", l.zen, tracker.read().zen);
    }
}

namespace {

Tracker fresh(double now) {
    // last_hit starts empty, so the next hit opens a new fight and both damage rates show none
    // until then.
    Tracker t;
    t.start = now;
    return t;
}

}  // namespace

void enter_reset(Clock clock, ResMut<Tracker> tracker) { *tracker = fresh(clock.now()); }

void tracker_reset(Query<const engine::ui::Interaction, With<ResetButton>, Changed<engine::ui::Interaction>> buttons,
                   Clock clock, ResMut<Tracker> tracker) {
    for (const engine::ui::Interaction& i : buttons) {
        if (i != engine::ui::Interaction::Pressed) continue;
        *tracker = fresh(clock.now());
        engine::log::info("sidebar: Hunting Tracker reset");
        return;
    }
}

}  // namespace sidebar
