// The tick's pick-up step and its diagnosis: candidates by their tries, range, circle and the
// settings; the racing, near and calm passes; a walk to a drop kept or given up under
// pressure; and one log line per drop whose verdict changed or that left view.
#include "helper/pickup.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "helper/run.hpp"
#include "i18n/i18n.hpp"
#include "net/net.hpp"

namespace helper {

namespace log = engine::log;

namespace {

constexpr std::int32_t NEAR = 3;  // tiles: picked without walking, and the near pass's reach
// From this many tries on a drop is no longer a candidate; tries_wait() covers the counts below
// it.
constexpr std::uint8_t MOST_TRIES = 8;

Tile tile_of(const drops::Drop& d) { return {d.tile.x, d.tile.y}; }

// The number of tries and the time of the last one; no value for a drop not tried yet.
std::optional<std::pair<std::uint8_t, float>> tries_of(const Helper& h, engine::ecs::Entity e) {
    const auto it = h.pick_tries.find(e);
    if (it == h.pick_tries.end()) return std::nullopt;
    return it->second;
}

// The test shared by the passes. The hero's distance and the circle round the centre both limit a
// drop, the circle with one tile to spare.
bool candidate(const Helper& h, const DropSeen& d, const Config& c, const PickView& v) {
    if (d.second->ours) return false;
    if (const auto t = tries_of(h, d.first); t && (tries_wait(t->first, v.now - t->second) || t->first >= MOST_TRIES))
        return false;
    const Tile at = tile_of(*d.second);
    return dist(v.hero, at) <= pick_radius(c) && dist(v.centre, at) <= v.radius + 1 && c.wanted(d.second->item);
}

// The first of the nearest candidates that `keep` lets through.
template <class Keep>
std::optional<DropSeen> nearest(const Helper& h, const std::vector<DropSeen>& drops, const Config& c, const PickView& v,
                                Keep keep) {
    std::optional<DropSeen> best;
    std::int32_t best_d = 0;
    for (const DropSeen& d : drops) {
        if (!candidate(h, d, c, v) || !keep(d)) continue;
        const std::int32_t dd = dist(v.hero, tile_of(*d.second));
        // Strictly less, so the earlier of two equally near drops stays.
        if (!best || dd < best_d) best = d, best_d = dd;
    }
    return best;
}

std::optional<DropSeen> racing_pass(const Helper& h, const std::vector<DropSeen>& drops, const Config& c, const PickView& v,
                                    bool pressure) {
    auto found = nearest(h, drops, c, v, [&](const DropSeen& d) { return races(c, v.vazav, d.second->item); });
    // Looking at the nearest one is enough: if it is beyond reach without walking, so are the
    // other racing drops.
    if (found && pressure && dist(v.hero, tile_of(*found->second)) > NEAR) found.reset();
    return found;
}

}  // namespace

// The factor is the square root of 2, which takes in the corners of the square: a range of 3 gives
// 4.24, rounded up to 5.
std::int32_t pick_radius(const Config& c) { return std::int32_t(std::ceil(float(c.pick_range) * 1.4142135f)); }

// After each of the first two tries a drop rests for 2 seconds, after the third to the seventh for
// 8.
bool tries_wait(std::uint8_t n, float age) { return (n <= 2 && age <= 2.0f) || (n >= 3 && n <= 7 && age <= 8.0f); }

// The first rule that fits gives the text, so their order decides what is reported; 10 stands when
// none does. The limits repeat those of candidate() and the passes and have to change with them.
std::string_view verdict(const Helper& h, const DropSeen& drop, const Config& c, const PickView& v) {
    const drops::Drop& d = *drop.second;
    const std::int32_t far = dist(v.hero, tile_of(d));
    const bool unworthy = !d.item || !c.worth_racing(d.item);
    std::size_t rule = 10;
    if (d.ours) rule = 0;
    else if (far > pick_radius(c)) rule = 1;
    else if (!c.wanted(d.item)) rule = 2;
    else if (dist(v.centre, tile_of(d)) > v.radius + 1) rule = 3;
    else if (v.vazav && far >= 9 && unworthy) rule = 4;
    else if (v.vazav && far >= 4 && far <= 8 && unworthy) rule = 5;
    else if (const auto t = tries_of(h, drop.first); t && t->first >= MOST_TRIES) rule = 6;
    else if (t && tries_wait(t->first, v.now - t->second)) rule = 7;
    else if (v.walking_to == d.id) rule = 8;
    else if (v.fighting && far > NEAR) rule = 9;
    return VERDICTS[rule];
}

// Names the first setting that takes the item, with a leading space because it is put straight
// after the verdict. Empty when none does.
std::string reason(const Config& c, const std::optional<items::Item>& item) {
    const auto around = [](std::string_view r) { return fmt::format(" [{}]", r); };
    if (c.pick_all) return around("pick all");
    if (!item) return c.zen ? around("zen") : "";
    if (c.jewel && jewel_kind(item->group, item->number)) return around("jewel");
    if (c.set && is_ancient(*item)) return around("ancient");
    if (c.exc && (item->excellent & 0x3F)) return around("excellent");
    if (c.extra && names_match(c.names, *item)) return around("named");
    if (row_takes(c, *item))
        if (const auto row = row_of(item->group, item->number))
            return around(fmt::format("row {}", i18n::tr(row_key(*row))));
    return "";
}

// Compares this tick's verdicts with the last ones, so a drop lying unchanged is logged once. The
// id is kept beside the text because a drop that has left view can no longer be asked for it.
void diagnose(Helper& h, const std::vector<DropSeen>& drops, const Config& c, const PickView& v) {
    std::map<engine::ecs::Entity, std::pair<std::uint16_t, std::string>> now;
    for (const DropSeen& d : drops) {
        const std::string_view said = verdict(h, d, c, v);
        const auto old = h.verdicts.find(d.first);
        if (old == h.verdicts.end() || old->second.second != said) {
            const Tile at = tile_of(*d.second);
            log::info("helper: drop {} at {} ({} from {}): {}{}", d.second->id, tile_text(at), dist(v.hero, at),
                      tile_text(v.hero), said, reason(c, d.second->item));
        }
        now[d.first] = {d.second->id, std::string(said)};
    }
    for (const auto& [e, old] : h.verdicts)
        if (!now.contains(e)) log::info("helper: drop {} gone (last: {})", old.first, old.second);
    h.verdicts = std::move(now);
}

// Racing drops come first, even in a fight; then those in reach without walking; and only in calm
// a walk to an ordinary one.
std::optional<DropSeen> choose_drop(const Helper& h, const std::vector<DropSeen>& drops, const Config& c, const PickView& v,
                                    const Calm& calm) {
    if (auto raced = racing_pass(h, drops, c, v, calm.pressure)) return raced;
    std::optional<DropSeen> low;
    // Among drops within reach the lowest id wins, not the nearest.
    for (const DropSeen& d : drops)
        if (candidate(h, d, c, v) && dist(v.hero, tile_of(*d.second)) <= NEAR && (!low || d.second->id < low->second->id))
            low = d;
    if (low) return low;
    if (!calm.quiet || calm.pressure || calm.waving) return std::nullopt;
    return nearest(h, drops, c, v,
                   [&](const DropSeen& d) { return !v.vazav || (d.second->item && c.worth_racing(d.second->item)); });
}

bool pick_step(Run& r) {
    Helper& h = r.h;
    PickView v{r.hero(), r.centre, r.radius, r.now, r.queued() || r.p.attack.has_value(),
               r.p.pick ? std::optional(r.p.pick->first) : std::nullopt, r.vazav};
    // Runs before anything is chosen, so the verdicts describe the state this tick began with.
    diagnose(h, r.drops, r.c, v);
    // Tries of drops gone from view are never looked at again; a long hunt would pile them up.
    std::erase_if(h.pick_tries, [&](const auto& e) {
        return std::ranges::none_of(r.drops, [&](const DropSeen& d) { return d.first == e.first; });
    });
    const std::size_t biting = std::ranges::count_if(h.attackers, [&](const auto& e) { return r.now - e.second <= 3.0f; });
    // Two attackers within the last 3 seconds, or life under 40. A maximum of 0 leaves the life
    // test out.
    const bool pressure = biting >= 2 || (r.stats.max_life != 0 && r.life < 40);
    if (r.p.pick) {
        const auto [id, at] = *r.p.pick;
        if (pressure && dist(r.hero(), at) >= 4) {
            log::debug("helper: under pressure, the walk to {} at {} stops", id, tile_text(at));
            cancel_walk(r.p);
            r.p.pick.reset();
            r.p.goal.reset();
        } else {
            const auto walked = std::ranges::find_if(r.drops, [&](const DropSeen& d) { return d.second->id == id; });
            const bool worth = walked != r.drops.end() && races(r.c, r.vazav, walked->second->item);
            // A walk under way goes on unless a racing drop turns up while the present one is not
            // racing itself.
            if (!racing_pass(h, r.drops, r.c, v, pressure) || worth) return true;
        }
    }
    // While the wave walks out or home, ordinary drops do not pull the hero aside.
    const Calm calm{!r.queued() && !r.p.attack, pressure, h.wave == 1 || h.wave == 2};
    const auto chosen = choose_drop(h, r.drops, r.c, v, calm);
    if (!chosen) return false;
    const drops::Drop& d = *chosen->second;
    auto& tries = h.pick_tries[chosen->first];
    // A new entry starts at 0, so the first try counts 1. The cap at 255 keeps the byte from
    // wrapping to 0, which would make a given-up drop a candidate again.
    tries = {std::uint8_t(std::min<int>(tries.first + 1, 255)), r.now};
    const Tile at = tile_of(d);
    // A drop farther off stops the cast and the attack and is noted as the walk's aim; a near one
    // is asked for right away and the fight is left alone.
    if (dist(r.hero(), at) > NEAR) {
        cancel_cast(r.sk);
        r.p.attack.reset();
        r.p.pick = std::pair{d.id, at};
        log::debug("helper: picking up {} at {} (try {}{})", d.id, tile_text(at), tries.first,
                   precious(d.item) ? ", precious: the fight waits" : "");
    } else {
        r.asked.push_back(d.id);
        if (r.line) r.line->pickup(d.id);
        log::debug("helper: picking up {} at {} from {} (try {}, without walking)", d.id, tile_text(at), tile_text(r.hero()),
                   tries.first);
    }
    return true;
}

}  // namespace helper
