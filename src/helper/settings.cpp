// The settings' developer overrides read at each start (helper::start_env, with the pick-up
// rows of dev_obtaining and the activation skills and raven of dev_lord), the default buff
// choice (defaults) and the cost re-sending while running (price_sync).
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "helper/run.hpp"
#include "i18n/i18n.hpp"

namespace helper {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// The results are views into the caller's text, so that text must outlive them; dev_obtaining
// keeps its names string in a local for this reason.
std::vector<std::string_view> pieces(std::string_view v) {
    std::vector<std::string_view> out;
    for (std::string_view p : text::split(v, ',')) out.push_back(text::trim(p));
    return out;
}

// One gear row from a VORN_HELPER_ROWS entry "label[:level[:flags]]"; none when the label
// names no row.
struct RowEntry {
    Row row;
    Gear gear;
};
// The label is matched as a lower-case prefix of the translated row name, so which labels work
// depends on the language in use. When a prefix fits several rows, the lowest index wins, because
// the loop stops at its first match.
std::optional<RowEntry> row_entry(std::string_view entry) {
    const auto parts = text::split(entry, ':');
    const std::string label = text::to_lower(text::trim(parts[0]));
    // An empty label is a prefix of any name and would silently pick the first row, so it is
    // refused before the search.
    if (label.empty()) return std::nullopt;
    std::optional<Row> row;
    for (std::size_t i = 0; i < ROWS && !row; ++i)
        if (text::to_lower(i18n::tr(row_key(Row(i)))).starts_with(label)) row = Row(i);
    if (!row) return std::nullopt;
    // An unreadable level counts as 0 and a large one is held to 15, so "label:20" gives 15 and a
    // bare "label" gives 0.
    const std::uint8_t level =
        parts.size() > 1 ? std::min<std::uint8_t>(text::parse_uint<std::uint8_t>(parts[1]).value_or(0), 15) : 0;
    const std::string_view flags = parts.size() > 2 ? parts[2] : std::string_view{};
    // The letters may stand in any order and are case-sensitive, as only the label was lowered;
    // other letters are ignored.
    const bool s = flags.find('s') != std::string_view::npos, l = flags.find('l') != std::string_view::npos,
               o = flags.find('o') != std::string_view::npos;
    // Each row takes only the conditions its window offers.
    switch (*row) {
        case Row::Weapons: return RowEntry{*row, Gear{true, s, l, o, level}};
        case Row::ArmourShields:
        case Row::Wings: return RowEntry{*row, Gear{true, false, l, o, level}};
        // This row drops the level and two of the flags: an entry ending in ":9:slo" still yields
        // level 0 with only the o condition set.
        case Row::RingsPendants: return RowEntry{*row, Gear{true, false, false, o, 0}};
    }
    return std::nullopt;
}

// "skill[:seconds]" of VORN_HELPER_ACTS.
struct Act {
    // The timed flag keeps "50" apart from "50:0", since secs is 0 in both.
    std::uint16_t skill = 0;
    bool timed = false;
    std::uint16_t secs = 0;
};
// "50:10" gives skill 50 timed at 10 seconds and "50" gives it untimed. Seconds that can't be read
// reject the whole entry instead of turning it into an untimed one.
std::optional<Act> act_entry(std::string_view entry) {
    const auto colon = entry.find(':');
    const auto skill = text::parse_uint<std::uint16_t>(text::trim(entry.substr(0, colon)));
    if (!skill) return std::nullopt;
    if (colon == std::string_view::npos) return Act{*skill, false, 0};
    const auto secs = text::parse_uint<std::uint16_t>(text::trim(entry.substr(colon + 1)));
    if (!secs) return std::nullopt;
    return Act{*skill, true, *secs};
}

// Records the rate for the config and area_basic as they stand at the call. price_sync compares
// against this value, so a config change that is not followed by a call here shows up there as a
// new rate.
void reprice(Setup& s) { s.price = s.config.rate(s.area_basic); }

}  // namespace

// Unset and unreadable both give none. Callers that must tell them apart test env::text first, so
// a value without a number can switch an option on and leave its configured number alone.
std::optional<std::uint32_t> env_number(std::string_view name) {
    const auto v = env::text(name);
    if (!v) return std::nullopt;
    return text::parse_uint<std::uint32_t>(*v);
}

// Places are kept: "16,x,28" becomes 16, 0, 28, where 0 means an empty slot that the casting loops
// skip. Entries after the third are ignored.
std::array<std::uint16_t, 3> skill_list(std::string_view value) {
    std::array<std::uint16_t, 3> out{};
    const auto p = pieces(value);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, p.size()); ++i) out[i] = text::parse_uint<std::uint16_t>(p[i]).value_or(0);
    return out;
}

// Turns percent into the tenths that heal_pick compares with, rounding down within 1 to 9: 45
// gives 4, 5 gives 1 and 100 gives 9. An unreadable entry falls back to 6, that is 60 percent.
std::uint8_t heal_tenths(std::string_view entry) {
    const auto v = text::parse_uint<std::uint8_t>(text::trim(entry));
    if (!v) return 6;
    return *v > 9 ? std::min<std::uint8_t>(*v / 10, 9) : 1;
}

void dev_obtaining(Config& c) {
    if (env::present("VORN_HELPER_PICK_ALL")) {
        c.pick_all = true;
        log::info("helper: pick all near items (VORN_HELPER_PICK_ALL)");
    }
    if (const auto v = env::text("VORN_HELPER_LEAST")) {
        if (const auto level = text::parse_uint<std::uint8_t>(*v)) {
            // Only indexes 0 to 2 are written, each losing its earlier conditions; any other row
            // stays as configured.
            for (std::size_t i = 0; i < 3; ++i) c.gear[i] = Gear{true, false, false, false, std::min<std::uint8_t>(*level, 15)};
            log::info("helper: gear rows least +{} (VORN_HELPER_LEAST), {}", std::min<std::uint8_t>(*level, 15), rows_line(c));
        }
    }
    if (const auto v = env::raw("VORN_HELPER_ROWS")) {
        // The list replaces all rows, including those VORN_HELPER_LEAST has just set, so a row
        // that is not named ends up with an empty Gear. If two entries name the same row, the
        // later one wins.
        c.gear = {};
        for (std::string_view e : pieces(*v))
            if (const auto r = row_entry(e)) c.gear[std::size_t(r->row)] = r->gear;
        log::info("helper: gear rows (VORN_HELPER_ROWS), {}", rows_line(c));
    }
    if (const auto v = env::raw("VORN_HELPER_NAMES")) {
        c.extra = true;
        // The configured names are dropped, not added to. Empty pieces take no place, and names
        // beyond MOST_NAMES are left out.
        c.names.clear();
        const std::string names = text::lossy(*v);  // outlives the pieces that view it
        for (std::string_view p : pieces(names))
            if (!p.empty() && c.names.size() < MOST_NAMES) c.names.emplace_back(p);
        log::info("helper: named items on (VORN_HELPER_NAMES): {}", text::debug(c.names));
    }
}

// Returns true when at least one activation skill or the raven order was taken from the
// environment; a variable that is set but unreadable does not count.
bool dev_lord(Setup& setup) {
    Config& c = setup.config;
    bool applied = false;
    if (const auto v = env::text("VORN_HELPER_ACTS")) {
        // Slot 0 is the basic skill, which VORN_HELPER_SKILL sets, so activation skills fill slots
        // 1 and 2. A rejected entry uses up no slot: "x,50:10" puts skill 50 in slot 1.
        std::size_t k = 1;
        for (std::string_view e : text::split(*v, ',')) {
            if (k > 2) break;
            const auto act = act_entry(e);
            if (!act) continue;
            c.skills[k] = act->skill;
            c.cond_attacked[k] = false;
            // With near at 0 and cond_attacked off, pick_skill lets an untimed skill go once at
            // least 0 + 2 monsters are in the hunting range.
            c.near[k] = 0;
            // Exactly one of delay and cond is set, so an old trigger can't fire beside the new
            // one. The value in every may stay behind for an untimed skill, as pick_skill reads it
            // only with delay on.
            c.delay[k] = act->timed;
            c.cond[k] = !act->timed;
            if (act->timed) c.every[k] = act->secs;
            ++k;
            applied = true;
        }
    }
    if (const auto v = env::text("VORN_HELPER_RAVEN")) {
        if (const auto n = text::parse_uint<std::uint8_t>(*v)) {
            c.raven = true;
            c.raven_mode = std::min<std::uint8_t>(*n, 3);
            applied = true;
        }
    }
    if (applied)
        log::info("helper: skills {} delay {} every {} cond {}, raven {} order {} (VORN_HELPER_ACTS, VORN_HELPER_RAVEN)",
                  text::debug(c.skills), text::debug(c.delay), text::debug(c.every), text::debug(c.cond), c.raven,
                  c.raven_mode);
    return applied;
}

namespace {

// VORN_HELPER_ROAM: roaming, with the area's size.
void roam_env(Config& c) {
    if (env::text("VORN_HELPER_ROAM")) {
        c.roam = true;
        // The size is held to 1 to 5, so 0 gives 1 and 9 gives 5; a value that is no number still
        // turns roaming on and keeps the configured size.
        if (const auto n = env_number("VORN_HELPER_ROAM")) c.roam_size = std::uint8_t(std::clamp<std::uint32_t>(*n, 1, 5));
        (void)exclusive(c, {0, 0});
    }
}

// How the helper hunts: no mana swing, gathering, the basic skill.
void hunt_env(Config& c) {
    // Kept in a local because the basic skill below turns the swing back on, and must not do so
    // when this variable is present.
    const bool no_mana_swing = env::present("VORN_HELPER_NO_MANA_SWING");
    if (no_mana_swing) c.swing = false;
    if (env::text("VORN_HELPER_GATHER")) {
        // Gathering excludes the other movement modes. As roam_env has run by now, this also
        // undoes its roaming when both variables are set.
        c.roam = c.home = c.follow = false;
        c.gather = true;
        if (const auto n = env_number("VORN_HELPER_GATHER")) c.stack = std::uint8_t(std::clamp<std::uint32_t>(*n, 2, 8));
    }
    if (const auto v = env::text("VORN_HELPER_SKILL"))
        if (const auto s = text::parse_uint<std::uint16_t>(*v)) {
            c.skills[0] = *s;
            c.swing = !no_mana_swing;
            log::info("helper: basic skill {} (VORN_HELPER_SKILL)", *s);
        }
}

// Repair, following the party leader and the walk home.
void walk_env(Setup& setup) {
    Config& c = setup.config;
    if (env::present("VORN_HELPER_REPAIR")) {
        c.repair = true;
        reprice(setup);
        log::info("helper: repair on (VORN_HELPER_REPAIR)");
    }
    if (env::text("VORN_HELPER_FOLLOW")) {
        c.follow = true;
        (void)exclusive(c, {2, 0});
        // Unlike the roaming size, this has no lower bound: 0 stays 0, and anything above 6
        // becomes 6.
        if (const auto n = env_number("VORN_HELPER_FOLLOW")) c.hunt_range = std::uint8_t(std::min<std::uint32_t>(*n, 6));
        reprice(setup);
        log::info("helper: follow party leader, range {} (VORN_HELPER_FOLLOW)", c.hunt_range);
    }
    if (env::present("VORN_HELPER_HOME")) {
        c.home = true;
        (void)exclusive(c, {1, 0});
        reprice(setup);
        log::info("helper: return home after {} s (VORN_HELPER_HOME)", c.home_after);
    }
}

// Buffs and their recasting, the summon, the party's buffs and heals.
void support_env(Setup& setup) {
    // The blocks overwrite each other's party_buff and heal switches, so their order decides:
    // VORN_HELPER_SUMMON turns party buffs off, VORN_HELPER_EE on, VORN_HELPER_HEAL_ONLY off
    // again, and VORN_HELPER_AE on with both heals off.
    Config& c = setup.config;
    if (const auto v = env::text("VORN_HELPER_BUFFS")) {
        c.buffs = skill_list(*v);
        log::info("helper: buff slots {} (VORN_HELPER_BUFFS)", text::debug(c.buffs));
    }
    if (const auto v = env::text("VORN_HELPER_EVERY"))
        if (const auto s = text::parse_uint<std::uint16_t>(*v)) {
            // own_due and due look at recast_every only while recast_early is off, so the timer
            // would have no effect without this.
            c.recast_early = false;
            c.recast_every = *s;
            log::info("helper: recast every {} s (VORN_HELPER_EVERY)", *s);
        }
    if (const auto v = env::text("VORN_HELPER_SUMMON"))
        if (const auto s = text::parse_uint<std::uint16_t>(*v)) {
            c.summon = *s;
            c.buff_summon = c.auto_summon = true;
            c.party_buff = false;
            reprice(setup);
            log::info("helper: resummon {}, buff summon on, buff party off (VORN_HELPER_SUMMON)", *s);
        }
    if (const auto v = env::text("VORN_HELPER_EE")) {
        c.party_buff = c.ee = true;
        c.party_buffs = skill_list(*v);
        log::info("helper: buff party, EE (VORN_HELPER_EE), party slots {}", text::debug(c.party_buffs));
    }
    if (const auto v = env::text("VORN_HELPER_HEAL")) {
        const auto p = pieces(*v);
        c.heal = c.party_heal = true;
        // "45,80" gives 4 for the hero and 8 for the party. With "45" alone the party gets the
        // fallback of 6.
        c.heal_at = heal_tenths(!p.empty() ? p[0] : std::string_view{});
        c.party_heal_at = heal_tenths(p.size() > 1 ? p[1] : std::string_view{});
        log::info("helper: heal us at {}0%, the party at {}0%, return home {} (VORN_HELPER_HEAL)", c.heal_at, c.party_heal_at,
                  c.home);
    }
    if (env::present("VORN_HELPER_HEAL_ONLY")) {
        c.party_buff = false;
        c.party_heal = true;
        log::info("helper: heal party only, at {}0% (VORN_HELPER_HEAL_ONLY)", c.party_heal_at);
    }
    if (const auto v = env::text("VORN_HELPER_AE")) {
        c.ee = c.heal = c.party_heal = false;
        c.party_buff = true;
        c.party_buffs = skill_list(*v);
        log::info("helper: buff party, AE (VORN_HELPER_AE), party slots {}, heal yourself and heal party off",
                  text::debug(c.party_buffs));
    }
}

}  // namespace

// The order matters: later steps overwrite fields that earlier ones set, and the price depends on
// both the config and area_basic.
void start_env(Setup& setup, const skills::SkillBook* book) {
    Config& c = setup.config;
    roam_env(c);
    dev_obtaining(c);
    reprice(setup);
    hunt_env(c);
    // Taken after hunt_env, which may have changed the basic skill, and before walk_env and
    // support_env, whose reprice calls read it.
    setup.area_basic = area_basic(c, book);
    (void)dev_lord(setup);
    walk_env(setup);
    support_env(setup);
    // Taken again because the config has changed since the first time. The price is not touched
    // here; price_sync compares it with the new rate once the helper runs.
    setup.area_basic = area_basic(c, book);
}

// [SECTION] Systems

void defaults(std::optional<Res<skills::Skills>> skills, ResMut<Setup> setup) {
    // Until the skill list has arrived this returns without settling, so the choice is made on a
    // later call and not from an empty list.
    if (setup.read().settled || !skills || (*skills)->listed().empty()) return;
    constexpr std::uint16_t CANDIDATES[] = {16, 27, 28, 48, 64, 77};
    Config& c = setup->config;
    std::size_t n = 0;
    // Takes the first three known skills in the order of the candidates: with 16, 28, 64 and 77
    // known, the slots become 16, 28, 64. With fewer than three known, the remaining slots keep
    // their values.
    for (std::uint16_t s : CANDIDATES)
        if (n < 3 && (*skills)->is_known(s)) c.buffs[n++] = s;
    setup->settled = true;
    log::debug("helper: buff slots {} (no saved settings)", text::debug(c.buffs));
}

// Compares the present rate with the last recorded one and does nothing while they agree, so a
// changed setting is sent once and not on each call.
void price_sync(std::optional<Res<online::Server>> server, ResMut<Helper> helper, ResMut<Setup> setup) {
    if (!helper.read().running) return;
    const std::uint32_t rate = setup.read().config.rate(setup.read().area_basic);
    if (rate == setup.read().price) return;
    send_save(line_of(server), *setup);
    // Recording the rate after the send is what stops the next call from sending again.
    setup->price = rate;
    log::info("helper: price now {} % (sent)", rate);
}

}  // namespace helper
