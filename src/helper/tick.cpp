// helper::work and its steps in their order: the mirror on the hero, the 0.2 s clock, death,
// potions, the player's pause, the map and safe-zone checks, VORN_HELPER_HOME, reach, the
// once-a-second clock and its memories, the walk statistics, the support casts, repair, the
// trade pause, the hunting circle, following, the pick-up, walking home, the gather waves, the
// hunt and the idle walk. Index:
//   [SECTION] Pieces
//   [SECTION] Steps before the hunt
//   [SECTION] Walking home
//   [SECTION] The run and the system
#include "helper/tick.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "endurance/endurance.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "helper/run.hpp"
#include "helper/moves.hpp"
#include "helper/pickup.hpp"
#include "helper/support.hpp"
#include "helper/target.hpp"
#include "founder_pet/founder_pet.hpp"
#include "items/item_info/price.hpp"
#include "net/net.hpp"
#include "vocab/player/stance.hpp"

namespace helper {

using namespace engine::ecs;
namespace log = engine::log;

// [SECTION] Pieces

const actors::Actor* Run::actor(std::uint16_t id) const {
    // Null when the id is not among this run's actors, which is normal for a stored id whose
    // monster has left; callers must test for it.
    for (const actors::Actor* a : actors)
        if (a->id == id) return a;
    return nullptr;
}

// Clears the path alone. The goal and the swing stay, so a caller that gives up the whole errand
// has to reset those itself.
void cancel_walk(player::Player& p) { p.path.clear(); }

// Replaces whatever the hero was doing. The path may come out empty when no way leads there, and
// the goal is set even then; callers that care look at the path afterwards.
void give_walk(Run& r, Tile to) {
    r.p.stop_errands();
    r.p.path = r.p.path_to(r.map, to.x, to.y);
    r.p.goal = to;
}

// Each mode builds on the one before: staying with the party needs party support, which needs
// support-only and at least one member. Switching on the walk home rules out staying, as the hero
// cannot do both.
SupportModes support_modes(const Config& c, const party::Party* party) {
    SupportModes m;
    m.support_only = c.party_buff && c.ee;
    m.party_support = m.support_only && party && !party->members.empty();
    m.stay = m.party_support && !c.home;
    return m;
}

// Rounds up, so a living hero never shows 0: 1 of 1000 gives 1, and 301 of 1000 gives 31. An
// unknown maximum of 0 reads as full life and avoids the division. The 64-bit product keeps large
// life values from overflowing.
std::uint32_t life_pct(const hud::Stats& st) {
    if (st.max_life == 0) return 100;
    return std::uint32_t((std::uint64_t(st.life) * 100 + st.max_life - 1) / st.max_life);
}

// Reads seconds, a space, then x and y parted by a comma: "12.5 130,140" means tile 130,140 at
// 12.5 s. Without the space, or with a bad time, there is no move at all; with a bad or missing
// tile the move comes back without one, and home_env() then uses it up with no effect.
std::optional<HomeMove> home_move_from(std::string_view v) {
    const auto space = v.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    HomeMove m;
    const std::string_view secs = v.substr(0, space);
    const auto [end, ec] = std::from_chars(secs.data(), secs.data() + secs.size(), m.at);
    // The number must fill the whole part before the space, so "12s" is refused. from_chars also
    // accepts "inf" and "nan", which the last test turns away.
    if (ec != std::errc{} || end != secs.data() + secs.size() || !std::isfinite(m.at)) return std::nullopt;
    const std::string_view rest = v.substr(space + 1);
    const auto comma = rest.find(',');
    if (comma == std::string_view::npos) return m;
    const auto x = text::parse_int<std::int32_t>(text::trim(rest.substr(0, comma)));
    const auto y = text::parse_int<std::int32_t>(text::trim(rest.substr(comma + 1)));
    if (x && y) m.to = Tile{*x, *y};
    return m;
}

namespace {

constexpr inventory::Kind HEALING[] = {{14, 3}, {14, 2}, {14, 1}, {14, 0}};

std::string names_of(const party::Party* party) {
    std::vector<std::string_view> names;
    if (party)
        for (const party::Member& m : party->members) names.push_back(m.name);
    return fmt::format("[{}]", fmt::join(names, ", "));
}

// [SECTION] Steps before the hunt

void healing_potion(Run& r) {
    // The setting counts in tenths: a value of 5 drinks at 50% life or less.
    if (!r.c.potion || !r.inv || !r.drinks || r.life > 10u * r.c.potion_at) return;
    const inventory::Found f = r.inv->pick(HEALING, std::nullopt);
    if (!f.found || !inventory::Drinks::allow(*r.drinks, *r.inv, f.slot, r.stats, 0.5f)) return;
    log::info("helper: healing potion, slot {}, life {}%", f.slot, r.life);
    if (r.line) r.line->consume(f.slot);
}

// Step 7: true while the player's pause lasts.
bool paused(Run& r) {
    // Besides the time, the pause waits until the player's walk has ended and the hero stands off
    // the safe tiles, so the new home is never set in the middle of a walk.
    Helper& h = r.h;
    if (!h.paused) return false;
    if (r.now < h.paused_until || !r.p.path.empty() || safe(r.map, r.hero())) return true;
    // The old home survives only if walking home is on and the map is the same. In every other
    // case the hunt starts over around the spot where the hero stands now.
    if (!(r.c.home && r.map.number == h.map)) h.home = r.hero();
    h.paused = false;
    h.away = 0;
    h.returning = false;
    h.farthest = 0;
    h.target.reset();
    h.area.reset();
    // Taking over the present map here, before run_steps() compares the two, is what lets a player
    // change maps during a pause without the helper being stopped.
    h.map = r.map.number;
    log::info("helper: resumed, home {} {}", h.home == r.hero() ? "now" : "kept at", tile_text(h.home));
    return false;
}

void home_env(Run& r, TickLocal& local) {
    if (r.h.home_env_done) return;
    // The variable is read once and kept in the system's local state. The done flag lives in
    // Helper instead.
    if (!local.read) {
        local.read = true;
        if (const auto v = env::text("VORN_HELPER_HOME"); v && !v->empty()) local.home = home_move_from(*v);
    }
    if (!local.home || double(r.now) < local.home->at) return;
    // Set before the tile is looked at, so an entry without one is retired too.
    r.h.home_env_done = true;
    if (!local.home->to) return;
    const Tile old = r.h.home;
    r.h.home = *local.home->to;
    r.h.away = 0;
    r.h.farthest = 0;
    log::debug("helper: home moved to {} from {} (VORN_HELPER_HOME)", tile_text(r.h.home), tile_text(old));
}

// The reach is the larger of the weapon's and the first skill's range: weapon 2 and skill 6 give
// 6. From a reach of 3 the hero may stand 3 tiles from home before the time away counts, otherwise
// 1. Must run before once_a_second(), which reads the slack.
void reach_and_slack(Run& r) {
    r.reach = std::int32_t(player::reach(r.p.look));
    const std::uint16_t basic = r.c.skills[0];
    if (basic != 0 && r.caster.book)
        if (const skills::SkillData* rec = r.caster.book->get(basic)) r.reach = std::max(r.reach, std::int32_t(rec->range));
    r.slack = r.reach >= 3 ? 3 : 1;
}

template <class Map, class Time>
void age(Map& m, float now, float limit, Time time) {
    // Written as a negated comparison, so an entry exactly at the limit goes, and so would one
    // whose time is not a number.
    std::erase_if(m, [&](const auto& e) { return !(now - time(e.second) < limit); });
}

// Adds a fixed step for every run that gets this far. Runs that end earlier, in a pause or on a
// safe tile, do not count, so these seconds are hunting time rather than clock time.
void once_a_second(Run& r) {
    Helper& h = r.h;
    h.second_clock += TICK_SECS;
    if (h.second_clock < 1.0f) return;
    h.second_clock = 0;
    ++h.seconds;
    // Counts seconds away without a break; a single check within the slack starts it again from
    // zero. walk_back_home() compares it with the setting.
    if (dist(r.hero(), h.home) > r.slack) ++h.away;
    else h.away = 0;
    if (h.seconds % 60 == 0) {
        log::debug("helper: walked {} times, {} tiles in the last minute, at {}", h.walks, h.steps, tile_text(r.hero()));
        h.walks = h.steps = 0;
    }
    age(h.attackers, r.now, 5.0f, [](float t) { return t; });
    // Has to follow the ageing of the attackers, because a fight's start time is dropped as soon
    // as its attacker is gone from that map.
    std::erase_if(h.engaged_since, [&](const auto& e) { return !h.attackers.contains(e.first); });
    std::erase_if(h.hits, [&](const auto& e) { return !(r.now - std::get<0>(e) < 5.0f); });
    age(h.struck, r.now, 30.0f, [](const auto& v) { return v.second; });
    if (h.seconds % 5 == 0)
        log::debug("helper: at {} busy {} target {} pickup {} away {} back {} party {}", tile_text(r.hero()), r.queued(),
                   text::debug(r.p.attack), text::debug(r.p.pick ? std::optional(r.p.pick->first) : std::nullopt), h.away,
                   h.returning, names_of(r.party));
}

// Used for the walk's log line only and wider than huntable(): it asks neither whose golden it is
// nor about safe tiles, bars or the roam area.
std::size_t monsters_in_reach(const Run& r) {
    return std::ranges::count_if(r.actors, [&](const actors::Actor* a) {
        const bool own = !a->owner || a->kind == 700 || a->kind == 701;
        return a->fighter && !a->dead && own && dist(r.hero(), a->tile) <= r.reach;
    });
}

void walk_statistics(Run& r) {
    Helper& h = r.h;
    // The first tick knows no earlier tile: a walk then starts where the hero stands.
    const Tile from = h.last_tile.value_or(r.hero());
    // A changed tile counts as walking too, which catches the last step of a path that is already
    // empty. A walk is counted once, when this turns from false to true.
    const bool walking = !r.p.path.empty() || r.hero() != from;
    if (walking && !h.moving) {
        ++h.walks;
        log::info("helper: walk from {}, {} in reach ({}), pickup {}, back {}", tile_text(from), monsters_in_reach(r),
                  r.reach, text::debug(r.p.pick ? std::optional(r.p.pick->first) : std::nullopt), h.returning);
    }
    h.moving = walking;
    if (r.hero() != from) ++h.steps;
    h.last_tile = r.hero();
}

// Arrows in the right hand, bolts in the left, slot 8 and the two kinds of 13/20 in the ring slots are not mended.
bool mended(std::uint8_t slot, const items::Item& i) {
    if (slot == 8) return false;
    if (slot == 0 && i.group == 4 && i.number == 15) return false;
    if (slot == 1 && i.group == 4 && i.number == 7) return false;
    if ((slot == 10 || slot == 11) && i.group == 13 && i.number == 20 && (i.level == 1 || i.level == 2)) return false;
    return true;
}

// Goes through the 12 worn slots, and one run may ask for several repairs.
void repair(Run& r) {
    if (!r.c.repair || !r.inv) return;
    for (std::uint8_t slot = 0; slot < 12; ++slot) {
        const auto it = r.inv->items.find(slot);
        if (it == r.inv->items.end() || !mended(slot, it->second)) continue;
        const items::Item& item = it->second;
        const std::uint16_t max = endurance::max_of(item);
        // Integer division rounds the half down: with a maximum of 21 the item is mended at 10 or
        // less, not at 11. A maximum of 0 means there is nothing to compare and the slot is
        // skipped.
        if (max == 0 || item.durability > max / 2) continue;
        if (const auto tried = r.h.repair_tried.find(slot); tried != r.h.repair_tried.end() && r.now - tried->second < 60.0f)
            continue;
        const std::int64_t cost = item_info::repair_cost(item, true);
        if (std::int64_t(r.stats.zen) >= cost) {
            log::debug("helper: repairing slot {}, {} of {}, {} zen", slot, item.durability, max, cost);
            if (r.line) r.line->send({0xC1, 0x05, 0x34, slot, 0x01});
        } else {
            log::debug("helper: slot {} needs repair, {} of {}, but {} zen is more than the purse's {}", slot, item.durability,
                       max, cost, r.stats.zen);
        }
        // Noted after a request and after a shortage of zen alike. Nothing here changes the item's
        // durability, so without the 60 s wait the same slot would be asked for or logged again on
        // the next run.
        r.h.repair_tried[slot] = r.now;
    }
}

// Step 18: true while a trade holds the helper.
bool trading(Run& r, const trade::Trade* trade) {
    // A trade that is only requested already holds the helper. The stored state is there so that
    // the log speaks on a change and not on every run.
    const bool held = trade && (trade->active || trade->requested);
    if (held != r.h.in_trade) {
        r.h.in_trade = held;
        log::debug("helper: {} trade", held ? "paused for" : "resumes after");
    }
    if (!held) return false;
    cancel_walk(r.p);
    r.p.attack.reset();
    return true;
}

// [SECTION] Walking home

// Step 24.2; true when the run ends on the way home.
bool walk_back_home(Run& r) {
    Helper& h = r.h;
    if (r.queued() || !r.c.home || r.leader) return false;
    const std::uint32_t after = r.c.home_after;
    if (!h.returning) {
        // With a setting of 10 the way home begins at 11 s away. A fight with a living target
        // within reach delays it, but only up to 30 s; at 31 the hero goes anyway. Once returning
        // is set, neither test is made again until he arrives.
        if (h.away <= after) return false;
        const actors::Actor* locked = h.target ? r.actor(*h.target) : nullptr;
        const bool fighting = locked && !locked->dead && dist(r.hero(), locked->tile) <= r.reach;
        if (fighting && h.away <= 3 * after) return false;
    }
    // One tile off counts as arrived. The lock and the combo start afresh, and the false result
    // lets the hunt go on in this same run.
    if (dist(r.hero(), h.home) <= 1) {
        h.returning = false;
        h.away = 0;
        h.combo_step = 0;
        h.target.reset();
        return false;
    }
    // An empty path means the walk has not begun or has ended early; a walk under way is not
    // worked out again.
    if (r.p.path.empty()) {
        give_walk(r, h.home);
        log::debug("helper: back to {} from {}", tile_text(h.home), tile_text(r.hero()));
        // When no way leads home, the present tile becomes the home. The next run then finds the
        // distance to be 0 and ends the return, so the hero does not try forever.
        if (r.p.path.empty()) h.home = r.hero();
    }
    h.returning = true;
    return true;
}

}  // namespace

// [SECTION] The run and the system

namespace {

// Steps 4 to 25 of a run that passed the 0.2 s clock.
void run_steps(Run& r, const trade::Trade* trade, TickLocal& local) {
    // The order carries meaning: each step may end the run, and what comes later can count on the
    // earlier tests. Potions stand before the pause and the safe-tile test, so they are still
    // drunk in both cases.
    Helper& h = r.h;
    // 4: a dead hero ends the helper.
    if (r.p.dead) {
        ask(r.line);
        stop(h, r.sk, r.log, "died");
        return;
    }
    // Worked out once before the potions, so the steps that read it see the life at the start of
    // the run.
    r.life = life_pct(r.stats);
    healing_potion(r);
    if (r.inv && r.drinks) (void)drink_mana(r.c.mana_at, r.stats, *r.inv, *r.drinks, r.line, "helper:", 0.5f);
    if (paused(r)) return;
    if (r.map.number != h.map) {
        ask(r.line);
        stop(h, r.sk, r.log, "another map");
        return;
    }
    if (safe(r.map, r.hero())) return;
    home_env(r, local);
    reach_and_slack(r);
    once_a_second(r);
    if (!r.queued()) h.casting_support = false;
    walk_statistics(r);
    const SupportModes modes = support_modes(r.c, r.party);
    r.support_only = modes.support_only;
    r.party_support = modes.party_support;
    r.stay = modes.stay;
    if (heal_step(r) || buff_step(r)) return;
    repair(r);
    if (trading(r, trade)) return;
    if (const std::int32_t d = dist(r.hero(), h.home); d > h.farthest) {
        h.farthest = d;
        log::debug("helper: farthest {} from home {}", d, tile_text(h.home));
    }
    // The factor is the diagonal of a square, rounded up, so the circle covers the corners of the
    // hunting range: 6 gives 8.49 and so 9. Staying with the party uses a fixed 3 around the hero
    // instead of around the home.
    r.radius = r.stay ? 3 : std::int32_t(std::ceil(float(r.c.hunt_range) * 1.4142135f));
    follow_and_area(r);
    r.centre = r.stay ? r.hero() : h.home;
    if (pick_step(r)) return;
    if (walk_to_leader(r)) return;
    if (walk_back_home(r)) return;
    give_up_far_swing(r);
    // A waiting cast normally ends the run here. The exception is a far walk just stopped, after
    // which a nearer target is chosen at once.
    if (r.queued() && !stop_far_walk(r)) return;
    if (stay_with_party(r)) return;
    const Hold hold = gather(r);
    if (hold.end_run) return;
    if (hunt(r, hold)) return;
    // No monster was chosen, so a cast still waiting has lost its purpose and is dropped before
    // the idle walk.
    cancel_cast(r.sk);
    idle(r);
}

}  // namespace

// Runs on every call but does its work only when the tick clock is full. It gathers the resources
// into one Run, most of them as pointers that are null when the resource is absent, and hands that
// to run_steps().
void work(TickIn in, TickOut out, TickHero hero, ActorQuery actors, DropQuery drops, Local<TickLocal> local,
          MessageWriter<hud::PickupAsked> asked) {
    auto hq = hero.try_single();
    if (!hq || !in.map) return;
    // The clock below is written on every call; going round change detection keeps that from
    // marking the helper as changed. It is marked by hand once a real run begins.
    Helper& h = out.helper.bypass_change_detection();
    const bool on = h.running && !h.paused;
    // Compared first, so the hero is written to only when the value differs.
    if (hq->read().helper_drives != on) (*hq)->helper_drives = on;
    // A paused helper passes this test on purpose, as paused() inside the run is what notices the
    // end of the pause.
    if (!h.running || h.held) return;
    h.tick_clock += in.time ? (*in.time)->delta_secs() : 0.0f;
    if (h.tick_clock < TICK_SECS) return;
    // Set to zero rather than reduced by one step: a long frame gives one run and no burst of runs
    // to catch up.
    h.tick_clock = 0;
    out.helper.set_changed();
    // Static, so that the Run can hold a reference to it when there are no stats.
    static const hud::Stats no_stats;
    Run r(engine::time::now_of(in.time), **in.map, line_of(in.server), in.stats ? **in.stats : no_stats, *out.setup, h, **hq);
    r.sk = out.skills ? &out.skills->bypass_change_detection() : nullptr;
    r.inv = in.inventory ? &**in.inventory : nullptr;
    // Has to come after the skills and the inventory are set, since it copies both pointers.
    r.caster = Caster{r.sk, in.book ? &**in.book : nullptr, &r.stats, r.inv, r.now};
    r.log = out.log ? &**out.log : nullptr;
    r.drinks = out.drinks ? &out.drinks->bypass_change_detection() : nullptr;
    r.party = in.party ? &**in.party : nullptr;
    r.stuck = in.stuck ? &**in.stuck : nullptr;
    r.buffs = in.buffs ? &**in.buffs : nullptr;
    r.clock = in.clock ? &**in.clock : nullptr;
    r.summon = in.summon ? &**in.summon : nullptr;
    for (auto [e, a] : actors) {
        (void)e;
        r.actors.push_back(&a);
    }
    for (auto [e, d] : drops) r.drops.emplace_back(e, &d);
    r.vazav = founder_pet::hero_has(r.p.look);
    run_steps(r, in.trade ? &**in.trade : nullptr, *local);
    // Requests for pick-ups are gathered during the run and sent only here, after the steps are
    // done, however early the run ended.
    for (std::uint16_t id : r.asked) asked.write(hud::PickupAsked{id});
}

}  // namespace helper
