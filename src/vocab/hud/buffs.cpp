// Buff lengths, dates, time texts and the runs of long buffs with their file lines.
#include "vocab/hud/buffs.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "vocab/effects/effects.hpp"

namespace hud {

namespace {

// It also serves as a grace period: a run stays open until 180 seconds past its stored end, so a
// slightly late report still continues it.
constexpr std::uint64_t NEAR_SECS = 180;     // two ends this close are the same run
constexpr std::uint64_t WEEK_SECS = 604800;  // runs that ended this long ago are forgotten

// Whether the hero's `skill` is the one that puts `type` on its target.
bool cast_gives(std::uint16_t skill, std::uint8_t type) { return effects::skill_effect(skill) == type; }

std::uint64_t distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

}  // namespace

// [SECTION] Lengths

BuffLength buff_secs(std::uint8_t type, std::uint16_t skill, std::uint8_t caster, const std::array<std::uint16_t, 5>& s) {
    const std::uint32_t energy = s[3];
    const bool ours = caster == 1;
    switch (type) {
        case 1:
        // Integer arithmetic drops the fraction: 1000 energy gives 60 + 15 = 75 seconds, 100
        // energy gives 61. Anyone else's cast, or another skill, falls back to the flat 60.
        case 2: return {true, ours && cast_gives(skill, type) ? 60 + energy * 15 / 1000 : 60};
        case 3: return {true, 3600};
        case 4: return {true, ours && skill == 16 ? 60 + num::saturate<std::uint32_t>(float(energy) / 40.0f) : 60};
        case 5: return {true, ours && skill == 64 ? num::saturate<std::uint32_t>(float(energy) * 0.1f + 60.0f) : 60};
        case 6: return {true, 600};
        case 8: {
            if (!ours || skill != 48) return {true, 60};
            // Sums the first four stats and leaves out the fifth. The cap of 180 seconds is
            // reached at a sum of 2000; a sum of 1000 gives 120.
            const float sum = float(std::uint32_t(s[0]) + s[1] + s[2] + s[3]);
            return {true, num::saturate<std::uint32_t>(std::min(sum * 0.06f + 60.0f, 180.0f))};
        }
        case 10: return {true, 120};
        case 11: return {true, 60};
        case 55:
            // The length of this type hangs on the skill alone, so with no skill seen yet it stays
            // unknown instead of getting a default.
            if (caster == 2) return {false, 0};
            if (skill == 1) return {true, 20};
            if (skill == 38) return {true, 10};
            return {false, 0};
        case 56:
        case 58: return {true, 10};
        case 57: return {true, 7};
        case 61: return {true, 2};
        default: return {false, 0};
    }
}

bool lasting(std::uint8_t type, bool long_counts, std::uint32_t secs) {
    constexpr std::uint8_t LONG[] = {41, 44, 45, 46, 47, 48, 49, 89, 90, 121};
    // The listed types count whatever their length. For others the limit is strict: exactly 3600
    // seconds, as buff_secs gives type 3, is not lasting.
    return std::ranges::find(LONG, type) != std::end(LONG) || (long_counts && secs > 3600);
}

// [SECTION] Dates

Ymd utc_ymd(std::uint64_t unix) {
    // Civil from days, proleptic Gregorian.
    const std::int64_t z = std::int64_t(unix / 86400) + 719468;
    // Days now count from 1 March of year 0, in eras of 400 years (146097 days). Plain division is
    // enough because an unsigned input never makes z negative.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Day of a year that starts on 1 March, which puts the leap day last, so month lengths need no
    // leap-year case. Unix 0 gives yoe 369 and doy 306.
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year:
    // for Unix 0, 369 + 1600 + 1 = 1970.
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return {y, std::uint32_t(m), std::uint32_t(d), std::uint32_t(unix % 86400 / 3600), std::uint32_t(unix % 3600 / 60)};
}

Ymd local_ymd(std::uint64_t unix) {
    // Clamped before the cast so that a huge value does not turn into a negative time.
    const std::time_t t = static_cast<std::time_t>(std::min<std::uint64_t>(unix, std::uint64_t(INT64_MAX)));
    std::tm tm{};
    if (t < 0 || !localtime_r(&t, &tm)) return utc_ymd(unix);
    return {std::int64_t(tm.tm_year) + 1900, std::uint32_t(tm.tm_mon + 1), std::uint32_t(tm.tm_mday),
            std::uint32_t(tm.tm_hour), std::uint32_t(tm.tm_min)};
}

std::string date_text(std::uint64_t unix) {
    const Ymd d = local_ymd(unix);
    return fmt::format("{}-{:02}-{:02} {:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute);
}

std::string time_text(std::uint32_t secs, const std::array<std::string, 4>& u, bool show_seconds) {
    const std::uint32_t h = secs / 3600, m = secs % 3600 / 60, s = secs % 60;
    // From one day up the units and the seconds are left out: 183840 gives "2d 03:04". The hours
    // need % 24 here because h holds the total.
    if (secs >= 86400) return fmt::format("{}d {:02}:{:02}", secs / 86400, secs / 3600 % 24, m);
    if (secs >= 3600) return fmt::format("{} {} {} {} {} {}", h, u[0], m, u[1], s, u[2]);
    if (secs >= 60) return fmt::format("{} {} {} {}", m, u[1], s, u[2]);
    if (show_seconds) return fmt::format("{} {}", s, u[2]);
    return u[3];
}

// [SECTION] The runs file

ParsedRuns parse_runs(std::string_view text) {
    ParsedRuns out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        std::vector<std::string_view> f;
        // Empty fields are kept, so the field count shows the line's true shape; an empty line
        // gives one empty field.
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            f.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        const auto type = f.size() == 6 ? text::parse_uint<std::uint8_t>(f[2]) : std::nullopt;
        const auto ends = f.size() == 6 ? text::parse_uint<std::uint64_t>(f[4]) : std::nullopt;
        if (!type || !ends) {
            // Adds 0 or 1: blank lines are passed over without counting as skipped.
            out.skipped += !line.empty();
            continue;
        }
        // Start and uses may fail to read, as with the "-" that runs_text writes, and are then
        // absent. The file puts the end before the uses, Run puts it after.
        out.list.push_back({std::string(f[0]), std::string(f[1]), *type,
                            {text::parse_uint<std::uint64_t>(f[3]), text::parse_uint<std::uint32_t>(f[5]), *ends}});
    }
    return out;
}

// Names are written as they stand, so entries must already hold field_text's form, as Runs::seen
// stores them.
std::string runs_text(const std::vector<RunEntry>& list) {
    std::string out;
    const auto opt = [](const auto& v) { return v ? std::to_string(*v) : std::string("-"); };
    for (const RunEntry& e : list)
        out += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\n", e.host, e.hero, e.type, opt(e.run.since), e.run.ends, opt(e.run.uses));
    return out;
}

std::string field_text(std::string_view s) {
    std::string out(s);
    std::ranges::replace_if(out, [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

// Adding half a minute before the division rounds to nearest: 1000 becomes 1020, 989 becomes 960.
std::uint64_t run_end(std::uint64_t now_unix, std::uint64_t secs) { return (now_unix + secs + 30) / 60 * 60; }

// [SECTION] Runs

const Run* Runs::find(std::string_view hero, std::uint8_t type) const {
    // Entries hold cleaned names, so the lookup must clean its own too. The returned pointer goes
    // into the list and may dangle once seen() adds or erases entries.
    const std::string h = field_text(host), n = field_text(hero);
    for (const RunEntry& e : list)
        if (e.host == h && e.hero == n && e.type == type) return &e.run;
    return nullptr;
}

bool Runs::seen(const Seen& s) {
    const std::string h = field_text(host), n = field_text(s.hero);
    const std::uint64_t now = s.now_unix;
    const std::uint64_t ends = run_end(now, s.secs);
    // A buff met at login or already on started unseen, so its start and uses stay unknown;
    // otherwise this report is the first use.
    const Run fresh = s.login || s.was_on ? Run{std::nullopt, std::nullopt, ends} : Run{now, 1, ends};
    bool changed = false;
    auto same = std::ranges::find_if(list, [&](const RunEntry& e) { return e.host == h && e.hero == n && e.type == s.type; });
    if (same != list.end()) {
        Run r = same->run;
        if (r.ends + NEAR_SECS <= now) {
            r = fresh;
        } else if (distance(ends, r.ends) > NEAR_SECS) {
            // The end moved by more than 180 seconds. A later end counts as another application:
            // uses 1 with end 4620, then 3600 seconds left at 2000, gives end 5580 and uses 2. An
            // earlier end or a login makes the count unknown, and an unknown count stays so.
            if (s.login || ends < r.ends) r.uses.reset();
            else if (r.uses) ++*r.uses;
            r.ends = ends;
        } else {
            r.ends = ends;
        }
        // Small drift that rounds to the same minute leaves the run equal, and the file need not
        // be written.
        changed = !(r == same->run);
        same->run = r;
    } else {
        // The same buff seen on another character of this server keeps its start and uses.
        auto other = std::ranges::find_if(
            list, [&](const RunEntry& e) { return e.host == h && e.type == s.type && distance(e.run.ends, ends) <= NEAR_SECS; });
        Run r = fresh;
        if (other != list.end() && other->run.ends + NEAR_SECS > now) r = {other->run.since, other->run.uses, ends};
        list.push_back({h, n, s.type, r});
        changed = true;
    }
    if (!changed) return false;
    // Pruning waits for a real change and comes after the last use of the iterators above, which
    // erasing would invalidate.
    std::erase_if(list, [&](const RunEntry& e) { return e.run.ends + WEEK_SECS <= now; });
    while (list.size() > MAX_RUNS)
        list.erase(std::ranges::min_element(list, {}, [](const RunEntry& e) { return e.run.ends; }));
    return true;
}

}  // namespace hud
