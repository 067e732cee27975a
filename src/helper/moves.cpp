// Roaming, following and gathering: the roam area's flood fill and the roaming walk, the
// leader followed by sight or by the party list (with its chat lines when it starts and
// stops), the stay with the party in the support mode, the gather waves, and the idle walk
// home. Index:
//   [SECTION] Roaming
//   [SECTION] Following
//   [SECTION] Gathering
//   [SECTION] The tick's steps
#include "helper/moves.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "helper/run.hpp"
#include "i18n/i18n.hpp"
#include "net/net.hpp"

namespace helper {

namespace log = engine::log;

namespace {

// A tile with no attribute value counts as closed, so callers can probe past the map's edge
// without a bounds check of their own.
bool open_tile(const world::Map& map, Tile t) {
    const auto a = attr(map, t.x, t.y);
    return a && *a == 0;
}

// A walk the helper takes: a path that goes somewhere and crosses no safe tile.
bool acceptable(const world::Map& map, const std::deque<Tile>& path) {
    // The empty test has to be there: none_of holds for an empty path, which would then pass as a
    // walk.
    return !path.empty() && std::ranges::none_of(path, [&](Tile t) { return safe(map, t); });
}

}  // namespace

// [SECTION] Roaming

Area area_round(std::uint16_t number, Tile centre, std::int32_t steps, const world::Map& map) {
    auto cells = std::make_shared<std::vector<bool>>(AREA_CELLS, false);
    // Row by row, 256 tiles to a row: tile (3, 2) is cell 3 + 512 = 515. A negative coordinate
    // would wrap to a huge index, so a tile must be known to lie on the map before it gets here.
    const auto at = [](Tile t) { return std::size_t(t.x) + 256 * std::size_t(t.y); };
    std::deque<std::pair<Tile, std::int32_t>> todo;
    // The centre is marked without asking whether it is open, so the fill can start from a blocked
    // tile. A centre off the table leaves the queue empty, and the area has no cells.
    if (centre.x >= 0 && centre.y >= 0 && centre.x <= 255 && centre.y <= 255) {
        (*cells)[at(centre)] = true;
        todo.emplace_back(centre, 0);
    }
    // First in, first out: tiles leave the queue in order of their step count, so each is first
    // reached by its shortest way. With a stack, a tile could be marked from a long detour and the
    // fill would end too early behind it.
    while (!todo.empty()) {
        const auto [t, d] = todo.front();
        todo.pop_front();
        // A tile at the last step belongs to the area but spreads no further; with 0 steps the
        // area is the centre alone.
        if (d >= steps) continue;
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const Tile n{t.x + dx, t.y + dy};
                // The open test must come before the cell lookup, since it is what keeps the index
                // inside the table. Marking a tile when it is queued, not when it is taken out,
                // keeps it from being queued twice.
                if ((dx == 0 && dy == 0) || !open_tile(map, n) || (*cells)[at(n)]) continue;
                (*cells)[at(n)] = true;
                todo.emplace_back(n, d + 1);
            }
    }
    return Area{std::move(cells), centre, steps, number};
}

// Builds a path and changes nothing on the hero; the caller stores the result. The monsters come
// by value because they are sorted here.
std::deque<Tile> wander(const world::Map& map, const player::Player& p, std::vector<Tile> monsters,
                        const std::optional<Area>& area, float now) {
    std::ranges::stable_sort(monsters, {}, [&](Tile t) { return dist(p.tile, t); });
    // At most five path searches are spent on monsters. The area does not limit these walks; it
    // bounds the straight directions tried after them.
    for (std::size_t i = 0; i < std::min<std::size_t>(5, monsters.size()); ++i)
        if (auto path = p.path_to(map, monsters[i].x, monsters[i].y); acceptable(map, path)) return path;

    struct Way {
        Tile far;
        std::int32_t count = 0;
    };
    // With an area of 20 steps a direction is followed for up to 40 tiles, and one of 20 or more
    // is good enough to be taken ahead of longer ones. Without an area both limits are 12.
    const std::int32_t enough = area ? area->steps : 12;
    const std::int32_t most = area ? 2 * area->steps : 12;
    // The seed changes seven times per second of the clock. The clamp at 0 matters because
    // converting a negative float to an unsigned integer is undefined.
    const std::uint32_t seed = std::uint32_t(std::max(0.0f, std::floor(now * 7.0f)));
    std::vector<Way> ways;
    for (std::uint32_t i = 0; i < 8; ++i) {
        // 3 and 8 share no factor, so the eight rounds visit each direction once, whatever the
        // seed. Seed 70 gives the order 6, 1, 4, 7, 2, 5, 0, 3, in eighths of a turn.
        const float angle = float((3 * i + seed) % 8) * 0.7853982f;
        // Rounding turns the 0.707 of a diagonal into a full step of 1 and the tiny remainder on
        // an axis into 0, so each direction moves by whole tiles.
        const std::int32_t sx = std::int32_t(std::round(std::cos(angle))), sy = std::int32_t(std::round(std::sin(angle)));
        Way w;
        for (std::int32_t k = 1; k <= most; ++k) {
            const Tile t{p.tile.x + k * sx, p.tile.y + k * sy};
            if (!open_tile(map, t) || (area && !area->has(t.x, t.y))) break;
            w.far = t;
            w.count = k;
        }
        if (w.count > 0) ways.push_back(w);
    }
    // The first direction in shuffled order that is long enough moves to the front and the others
    // keep their order behind it. If none is, the longest comes first, and the stable sort leaves
    // ties in shuffled order.
    if (const auto first = std::ranges::find_if(ways, [&](const Way& w) { return w.count >= enough; }); first != ways.end())
        std::rotate(ways.begin(), first, first + 1);
    else
        std::ranges::stable_sort(ways, std::greater{}, &Way::count);
    // Directions of one or two tiles are passed over, so a hero in a tight corner goes on to the
    // walk back to the centre, if there is an area.
    for (const Way& w : ways)
        if (w.count >= 3)
            if (auto path = p.path_to(map, w.far.x, w.far.y); acceptable(map, path)) return path;
    if (area)
        if (auto path = p.path_to(map, area->centre.x, area->centre.y); acceptable(map, path)) return path;
    return {};
}

// [SECTION] Following

const party::Member* follow_target(const party::Party& party, std::string_view hero) {
    // The result points into the party's member list, so it is good only while that list stays
    // unchanged.
    if (party.members.size() < 2) return nullptr;
    for (const party::Member& m : party.members)
        if (m.name != hero) return &m;
    return nullptr;
}

// Decides one tick of following from the previous state in `last`, without storing anything. No
// value means not following, and it is also how a running follow ends.
std::optional<Follow> follow(const FollowIn& in) {
    if (!in.on || !in.party || !follow_target(*in.party, in.hero_name)) return std::nullopt;
    Follow f;
    if (!in.last) {
        // A follow starts only on a leader in view and within reach of home; a position from the
        // party list can keep one going but cannot start it.
        if (!in.seen || dist(*in.seen, in.home) > in.reach) return std::nullopt;
        f.aim = *in.seen;
    } else {
        // A jump of more than 3 tiles between two sightings ends the follow. Both ticks must have
        // seen the leader, so a leader coming back into view after a spell on the party list is
        // not taken for one who jumped.
        if (in.last->seen && in.seen && dist(*in.seen, in.last->seen_at) > 3) return std::nullopt;
        f.aim = in.last->aim;
    }
    // Sight wins over the party list. With neither there is nothing to walk to and the follow
    // ends.
    const std::optional<Tile> leader = in.seen ? in.seen : in.listed;
    if (!leader) return std::nullopt;
    // The aim is where the leader stood when the hero was last within 2 tiles, so it stays put
    // while the hero lags behind.
    if (dist(in.hero, *leader) <= 2) f.aim = *leader;
    f.seen = in.seen.has_value();
    // While the leader is out of view this holds the listed tile, but `seen` is then false and the
    // jump test does not read it.
    f.seen_at = in.seen.value_or(*leader);
    f.leader = *leader;
    // Small steps of the leader cause no walk. With the aim at (50, 50), a leader at (52, 50) is 2
    // away and the hero stays; at (53, 50) it is 3 and the walk is on, until the hero is within 2
    // tiles again and the aim moves up.
    f.walk = dist(f.aim, *leader) > 2 || dist(in.hero, *leader) > in.reach;
    return f;
}

// [SECTION] Gathering

namespace {

struct Pick {
    std::size_t index = 0;
    bool found = false;
};

// Compares each entry with all the others, so the cost grows with the square of the list. An empty
// list leaves `found` false, which index 0 alone could not tell from a first entry.
Pick densest(const std::vector<std::pair<std::uint16_t, Tile>>& ms, Tile hero) {
    Pick best;
    std::size_t best_n = 0;
    std::int32_t best_d = 0;
    for (std::size_t i = 0; i < ms.size(); ++i) {
        // The monster counts itself, so a lone one scores 1.
        const std::size_t n =
            std::ranges::count_if(ms, [&](const auto& o) { return dist(o.second, ms[i].second) <= 2; });
        const std::int32_t d = dist(hero, ms[i].second);
        // Ties go to the nearer, then to the later entry.
        if (!best.found || n > best_n || (n == best_n && d <= best_d)) best = {i, true}, best_n = n, best_d = d;
    }
    return best;
}

}  // namespace

// Gives the tile of one real entry, not the middle of the pack.
std::optional<Tile> cluster(const std::vector<std::pair<std::uint16_t, Tile>>& ms, Tile hero) {
    const Pick p = densest(ms, hero);
    return p.found ? std::optional(ms[p.index].second) : std::nullopt;
}

std::optional<std::uint16_t> aim(const std::vector<std::pair<std::uint16_t, Tile>>& ms, Tile hero) {
    const Pick p = densest(ms, hero);
    return p.found ? std::optional(ms[p.index].first) : std::nullopt;
}

bool near_stranger(const std::vector<Tile>& tiles, const std::vector<Tile>& strangers) {
    return std::ranges::any_of(tiles, [&](Tile t) {
        return std::ranges::any_of(strangers, [&](Tile s) { return dist(t, s) <= 3; });
    });
}

// The wave's state machine: 0 no wave, 1 walking out, 2 walking home, 3 holding at home. It stores
// nothing; the caller keeps the state and `since`, which is set to the clock on entering 1, 2 or 3
// and times the limits below.
WaveOut wave(std::uint32_t s, const WaveIn& in, float since) {
    // Danger or a special monster drops the wave from any state, before the state is looked at.
    if (in.danger || in.special) return {0, since, 0};
    switch (s) {
        case 0:
            if (in.near < 2 && in.loose < 2) return {0, since, 0};
            // A stack that is full, or that has fewer than 2 monsters left to add, is cast on at
            // once. With 3 near and a target of 5, 4 loose ones start a pull, while a single loose
            // one is not worth the walk.
            if (in.near >= 2 && (in.near >= in.target || in.loose < 2)) return {0, since, 4};
            return {1, in.now, 1};
        case 1:
            if (in.loose > 0 || in.turned) {
                // The way out ends when something turned to the hero or after 12 seconds without
                // that. Until then, a hero who has reached the pack holds and swings instead of
                // walking on.
                if (in.turned || in.now - since > 12.0f) return {2, in.now, 2};
                return {1, since, std::uint8_t(in.reached ? 3 : 1)};
            }
            return {0, since, 0};
        case 2:
            if (in.at_home) return {3, in.now, 3};
            // The walk home has 20 seconds; after that the wave is given up and normal hunting
            // goes on.
            if (in.now - since <= 20.0f) return {2, since, 2};
            return {0, since, 0};
        default:
            // The hold ends on a full stack, on low life or after 8 seconds. Then 2 or more near
            // are enough for the area skill: 3 of a wanted 5 are cast on, a single one is hunted
            // normally.
            if (in.near >= in.target || in.low || in.now - since >= 8.0f)
                return {0, since, std::uint8_t(in.near >= 2 ? 4 : 0)};
            return {3, since, 3};
    }
}

// [SECTION] The tick's steps

namespace {

void say_name(Run& r, std::string_view key, std::string_view name) {
    r.say(i18n::fill(i18n::tr(key), {{"name", std::string(name)}}), SAID);
}

// Tells of changes only, by comparing the state before and after the tick. It has to run before
// the new state is stored and home moves, as it prints the old home.
void follow_changes(Run& r, const std::optional<Follow>& was, const std::optional<Follow>& now,
                    const party::Member* member, bool dying, std::optional<Tile> seen) {
    Helper& h = r.h;
    const std::string_view name = member ? std::string_view(member->name) : std::string_view{};
    if (was && !now) {
        // The same jump test as in follow(), which returns no reason for ending. The two limits
        // must stay equal, or the chat line would name the wrong cause.
        if (seen && was->seen && dist(*seen, was->seen_at) > 3) {
            log::debug("helper: follow party leader off, {} teleported to {}", name, tile_text(*seen));
            say_name(r, "helper.name_teleported_away_the_helper", name);
        } else if (dying) {
            log::debug("helper: follow party leader off, {} died, home stays {}", name, tile_text(h.home));
            say_name(r, "helper.name_died_the_helper_hunts", name);
        } else if (member) {
            log::debug("helper: follow party leader off, {} gone (another map or dead by the party list), home stays {}", name,
                       tile_text(h.home));
            say_name(r, "helper.name_left_the_map_the", name);
        } else {
            log::debug("helper: follow party leader off, no party, home stays {}", tile_text(h.home));
        }
    } else if (!was && now) {
        log::debug("helper: follow party leader on, {} at {}", name, tile_text(now->leader));
        say_name(r, "helper.following_name", name);
    } else if (was && now && was->seen && !now->seen) {
        log::debug("helper: {} out of sight, following by the party list, at {}", name, tile_text(now->leader));
    }
}

// Finds the leader in view or on the party list, lets follow() decide, and then moves home along.
// The later steps read `r.leader` to know that a leader is being followed.
void follow_leader(Run& r) {
    Helper& h = r.h;
    const party::Member* member = r.party ? follow_target(*r.party, r.stats.name) : nullptr;
    std::optional<Tile> seen, listed;
    bool dying = false;
    if (r.c.follow && member) {
        const auto a = std::ranges::find_if(r.actors, [&](const actors::Actor* x) { return x->name == member->name; });
        if (a != r.actors.end()) {
            // Seeing the leader ends the spell of asking, so the next loss of sight can start a
            // new one with its own start time.
            h.party_asking = false;
            // A dead leader gives neither a sighting nor a listed tile, so the follow ends in this
            // tick.
            if ((*a)->dead) dying = true;
            else seen = (*a)->tile;
        } else if (h.follow_state) {
            // Asks at most once a second while the leader is out of view. Only the first ask of a
            // spell sets `party_asked_since`; if the repeats moved it too, the wait below would
            // start over each time.
            if (r.now - h.party_asked > 1.0f) {
                if (r.line) r.line->send({0xC1, 0x03, 0x42});
                h.party_asked = r.now;
                if (!h.party_asking) {
                    h.party_asking = true;
                    h.party_asked_since = r.now;
                }
            }
            // Until half a second after the first ask the leader is taken to stand where it was
            // last known, as the list may still be old. After that the list's tile counts, but
            // only on the hero's map; a leader on another map ends the follow.
            if (r.now - h.party_asked_since >= 0.5f) {
                if (member->map == r.map.number) listed = Tile{member->x, member->y};
            } else {
                listed = h.follow_state->leader;
            }
        }
    }
    const std::optional<Follow> was = h.follow_state;
    const std::optional<Follow> now =
        follow({r.c.follow, r.party, r.stats.name, seen, listed, r.hero(), h.home, r.radius + 1, was});
    follow_changes(r, was, now, member, dying, seen);
    if (r.c.follow && !member) {
        // Said once, then kept quiet until there is a member to follow again.
        if (!h.follow_told) {
            h.follow_told = true;
            log::debug("helper: follow party leader: no one to follow (no party), hunting at {}", tile_text(h.home));
            r.say(std::string(i18n::tr("helper.follow_needs_a_party_the")), SAID);
        }
    } else if (member) {
        h.follow_told = false;
    }
    // Stored even when empty: the next tick then has no previous state, and a new start needs the
    // leader in view.
    h.follow_state = now;
    if (!now) return;
    r.leader = now->leader;
    // Home goes with the leader, so what is measured from home moves along. The roam area is
    // dropped because it belongs to a hunt without a leader.
    h.home = now->leader;
    h.returning = false;
    h.away = 0;
    h.area.reset();
}

void roam_area(Run& r) {
    Helper& h = r.h;
    if (!r.c.roam || r.leader) {
        h.area.reset();
        return;
    }
    const std::int32_t steps = std::int32_t(r.c.roam_size) * 10;
    // The fill is costly, so it runs only for a first area, a new map or a new size. A new size on
    // the same map keeps the old centre; otherwise the hero's tile becomes the centre.
    if (!h.area || h.area->map != h.map || h.area->steps != steps) {
        const Tile centre = h.area && h.area->map == h.map ? h.area->centre : r.hero();
        h.area = area_round(h.map, centre, steps, r.map);
        log::debug("helper: roam area {} tiles round {}, {} steps", std::ranges::count(*h.area->cells, true),
                   tile_text(centre), steps);
    }
    h.home = r.hero();
}

}  // namespace

// The order matters: roam_area() reads the `r.leader` that follow_leader() sets.
void follow_and_area(Run& r) {
    follow_leader(r);
    roam_area(r);
}

bool walk_to_leader(Run& r) {
    const std::optional<Follow>& f = r.h.follow_state;
    if (!f || !f->walk || r.queued()) return false;
    // A walk already heading within 2 tiles of the leader is kept, which spares a path search each
    // tick while the leader moves a little.
    if (!r.p.path.empty() && r.p.goal && dist(*r.p.goal, f->leader) <= 2) return false;
    std::deque<Tile> path = r.p.path_to(r.map, f->leader.x, f->leader.y);
    // A path of just the leader's own tile means the hero is already beside it.
    if (path.empty() || (path.size() == 1 && path.front() == f->leader)) return false;
    r.p.stop_errands();
    r.p.path = std::move(path);
    r.p.goal = f->leader;
    log::debug("helper: following the leader to {} from {}", tile_text(f->leader), tile_text(r.hero()));
    return true;
}

// True also while an earlier path is still being walked, so the run ends each tick until the hero
// is less than 5 tiles from the nearest member.
bool stay_with_party(Run& r) {
    if (!r.stay || r.p.attack || !r.party) return false;
    // Points into `seen` below, so that vector has to outlive its use.
    const Member* nearest = nullptr;
    const std::vector<Member> seen = in_view(*r.party, r.actors);
    for (const Member& m : seen)
        if (m.member->name != r.stats.name && (!nearest || dist(r.hero(), m.actor->tile) < dist(r.hero(), nearest->actor->tile)))
            nearest = &m;
    if (!nearest || dist(r.hero(), nearest->actor->tile) < 5) return false;
    if (r.p.path.empty()) {
        r.p.path = r.p.path_to(r.map, nearest->actor->tile.x, nearest->actor->tile.y);
        log::debug("helper: support back to {} at {}", nearest->member->name, tile_text(nearest->actor->tile));
    }
    return true;
}

namespace {

using Placed = std::vector<std::pair<std::uint16_t, Tile>>;

// One tick's picture for the gather wave. The steps build on each other: strangers() feeds
// collect(), which fills the lists, and pull_path() needs `loose` filled.
struct Gathering {
    Run& r;
    std::vector<const actors::Actor*> cands, all;  // gather candidates; every circle candidate
    // `near` holds the monsters within 3 tiles of the hero, `loose` those farther off that a walk
    // inside the circle can reach.
    Placed near, loose;
    std::optional<Tile> spot;
    std::deque<Tile> pull;

    // A stranger at the same distance as the hero does not claim the monster.
    bool stranger_nearer(const std::vector<Tile>& strangers, Tile m) const {
        return std::ranges::any_of(strangers, [&](Tile s) { return dist(s, m) < dist(r.hero(), m); });
    }

    std::vector<Tile> strangers() const {
        std::vector<Tile> out;
        for (const actors::Actor* a : r.actors)
            if (!a->fighter && !a->kind && !a->owner && !a->dead && a->name != r.stats.name &&
                !(r.party && r.party->find(a->name)))
                out.push_back(a->tile);
        return out;
    }

    void collect(const std::vector<Tile>& strangers) {
        for (const actors::Actor* a : r.actors)
            if (huntable(r, *a) && dist(r.centre, a->tile) <= r.radius) all.push_back(a);
        // Nearest first, and the lists filled from this one keep that order; wave_action() relies
        // on it when it takes the first match.
        std::ranges::stable_sort(all, {}, [&](const actors::Actor* a) { return dist(r.hero(), a->tile); });
        // Special monsters and those nearer to a stranger stay in `all`, because wave_in() still
        // looks for special ones there.
        for (const actors::Actor* a : all)
            if (!special_kind(a->kind) && !stranger_nearer(strangers, a->tile)) cands.push_back(a);
        for (const actors::Actor* a : cands) {
            if (dist(r.hero(), a->tile) <= 3) {
                near.emplace_back(a->id, a->tile);
                continue;
            }
            // A path may end short of the monster, so its last tile must be next to it or on it.
            // One tile outside the circle rules the monster out.
            const auto path = r.p.path_to(r.map, a->tile.x, a->tile.y);
            if (!path.empty() && cheb(path.back(), a->tile) <= 1 &&
                std::ranges::all_of(path, [&](Tile t) { return dist(r.centre, t) <= r.radius; }))
                loose.emplace_back(a->id, a->tile);
        }
    }

    void pull_path() {
        spot = cluster(loose, r.hero());
        if (!spot) return;
        // The walk is cut at the first tile within 3 of the spot: for a pack 8 tiles off in a
        // straight line the hero walks 5.
        for (Tile t : r.p.path_to(r.map, spot->x, spot->y)) {
            if (dist(r.centre, t) > r.radius) break;
            pull.push_back(t);
            if (dist(t, *spot) <= 3) break;
        }
    }
};

void wave_lines(Run& r, const WaveOut& out, const WaveIn& in, const Gathering& g) {
    Helper& h = r.h;
    // `h.wave` still holds the old state here, since gather() stores the new one only afterwards.
    // The same state and action as last time are not logged again.
    if (out.state == h.wave && out.action == h.wave_logged) return;
    if (out.state == 2 && out.action == 2 && h.wave != 2)
        log::debug("helper: gather back: {} on us ({}), walking home to {} from {}", in.near,
                   in.turned ? "one turned to us" : "none turned, given up", tile_text(h.home), tile_text(r.hero()));
    else if (out.state == 3 && h.wave != 3)
        log::debug("helper: gather hold at home {}: stack {} of {}, up to {} s", tile_text(h.home), in.near, in.target, 8);
    else if (out.state == 1 && out.action == 1 && h.wave != 1) {
        // Not just logging: a fresh pull forgets earlier approaches, so that a monster that came
        // closer before it does not send the hero home at once.
        h.approach_at = std::numeric_limits<float>::lowest();
        const std::size_t around =
            g.spot ? std::ranges::count_if(g.loose, [&](const auto& m) { return dist(m.second, *g.spot) <= 2; }) : 0;
        log::debug("helper: gather pull: {} loose in the circle, {} within 2 tiles of {}, walking out from {}", in.loose,
                   around, g.spot ? tile_text(*g.spot) : "-", tile_text(r.hero()));
    } else if (out.action == 4)
        log::debug("helper: gather stack {} of {} ({}): casting the area skill", in.near, in.target,
                   in.near >= in.target ? "full" : "waited");
    else if (out.state == 0 && out.action == 0)
        log::debug("helper: gather wave dropped, hunting as Stand does (danger {}, special {})", in.danger, in.special);
    h.wave_logged = out.action;
}

// Once a second: whether a gathered monster came closer since the last look.
void track_approach(Run& r, const Gathering& g) {
    Helper& h = r.h;
    if (r.now - h.tiles_at < 1.0f) return;
    for (const actors::Actor* a : g.cands) {
        const auto was = std::ranges::find(h.last_tiles, a->id, &std::pair<std::uint16_t, Tile>::first);
        // Both distances are measured from the hero's present tile, so the hero's own steps toward
        // a standing monster do not count as its approach.
        if (was != h.last_tiles.end() && dist(r.hero(), a->tile) < dist(r.hero(), was->second)) h.approach_at = r.now;
    }
    h.last_tiles.clear();
    for (const actors::Actor* a : g.cands) h.last_tiles.emplace_back(a->id, a->tile);
    h.tiles_at = r.now;
}

// What the wave's states read of this tick.
WaveIn wave_in(Run& r, const Gathering& g, std::uint32_t loose) {
    const Helper& h = r.h;
    const auto attacking = [&](const actors::Actor* a) { return h.attackers.contains(a->id); };
    WaveIn in;
    in.near = std::uint32_t(g.near.size());
    in.loose = loose;
    // No more than can be had, and never below 2: 1 near and 2 loose with a stack setting of 5
    // give a target of 3.
    in.target = std::max<std::uint32_t>(2, std::min<std::uint32_t>(in.near + in.loose, r.c.stack));
    in.now = r.now;
    // An approach counts for 2 seconds, which bridges the one-second gaps between looks.
    in.turned = r.now - h.approach_at < 2.0f || std::ranges::any_of(g.cands, attacking);
    in.reached = g.pull.empty() || (g.spot && dist(r.hero(), *g.spot) <= 3);
    in.at_home = dist(r.hero(), h.home) < 2;
    in.danger = r.danger();
    in.low = r.life <= std::uint32_t(r.c.potion_at) * 10 + 20;
    // Searches `all`, because collect() leaves special kinds out of `cands`.
    in.special = std::ranges::any_of(g.all, [&](const actors::Actor* a) {
        return special_kind(a->kind) &&
               (own_golden(*a, r.stats.name, r.party) || dist(r.hero(), a->tile) <= 3 || attacking(a));
    });
    return in;
}

// The wave's action: walk the pull path, back home, fight what came close, or aim at the pack.
Hold wave_action(Run& r, Gathering& g, std::uint8_t action, bool just) {
    Helper& h = r.h;
    Hold hold;
    switch (action) {
        case 1:
            // A new path is given only when none is under way. The goal is read before the move,
            // which takes the tiles out of `pull`.
            if (r.p.path.empty() && !g.pull.empty()) {
                r.p.stop_errands();
                r.p.goal = g.pull.back();
                r.p.path = std::move(g.pull);
            }
            hold.end_run = true;
            break;
        case 2:
            if (dist(r.hero(), h.home) > 1) {
                // The first tick of the way home breaks off the walk outward; later ticks must
                // not, or they would cancel the walk home itself.
                if (just) cancel_walk(r.p);
                if (r.p.path.empty()) {
                    give_walk(r, h.home);
                    // With no way back, the hero's own tile becomes home, so the next tick finds
                    // it at home and the wave can go on to the hold.
                    if (r.p.path.empty()) h.home = r.hero();
                }
                hold.end_run = true;
            }
            break;
        case 3: {
            // The list runs nearest first, so this is the nearest one within 3 tiles. If there is
            // none, the nearest reachable one is taken.
            const auto close = std::ranges::find_if(g.cands, [&](const actors::Actor* a) { return dist(r.hero(), a->tile) <= 3; });
            if (close != g.cands.end()) hold.target = *close;
            else
                for (const actors::Actor* a : g.cands)
                    if (reachable(r, *a)) {
                        hold.target = a;
                        break;
                    }
            hold.no_skills = true;
            break;
        }
        case 4:
            if (const auto id = aim(g.near, r.hero())) hold.target = r.actor(*id);
            break;
        default: break;
    }
    return hold;
}

}  // namespace

Hold gather(Run& r) {
    Helper& h = r.h;
    if (!r.c.gather || !area_basic(r.c, r.caster.book) || r.leader || r.support_only) {
        if (h.wave != 0) {
            // 255 matches no action, so the first line of the next wave is not held back as a
            // repeat.
            h.wave = 0;
            h.wave_logged = 255;
        }
        return {};
    }
    Gathering g{r, {}, {}, {}, {}, {}, {}};
    const std::vector<Tile> strangers = g.strangers();
    g.collect(strangers);
    g.pull_path();
    std::uint32_t loose = std::uint32_t(g.loose.size());
    // With a stranger near the pull path the loose monsters count as none: no pull starts, and one
    // under way ends unless something has already turned. Those near the hero still count.
    if (near_stranger({g.pull.begin(), g.pull.end()}, strangers)) loose = 0;
    track_approach(r, g);
    const WaveIn in = wave_in(r, g, loose);
    // Kept because `h.wave` is overwritten before wave_action() needs to know whether the state is
    // new.
    const std::uint32_t was = h.wave;
    const WaveOut out = wave(h.wave, in, h.wave_since);
    wave_lines(r, out, in, g);
    const bool just = out.state != was;
    h.wave = out.state;
    h.wave_since = out.since;
    return wave_action(r, g, out.action, just);
}

void idle(Run& r) {
    Helper& h = r.h;
    if (r.c.roam && !r.leader) {
        if (!r.p.path.empty() || r.party_support) return;
        std::vector<Tile> tiles;
        for (const actors::Actor* a : r.actors)
            if (huntable(r, *a)) tiles.push_back(a->tile);
        r.p.path = wander(r.map, r.p, std::move(tiles), h.area, r.now);
        if (!r.p.path.empty())
            log::debug("helper: roaming to {} from {}", tile_text(r.p.path.back()), tile_text(r.hero()));
        return;
    }
    // Behind a leader the hero may stand 2 tiles off and leaves at once; without one it waits 3
    // seconds first.
    const std::int32_t slack = r.leader ? 2 : r.slack;
    if (dist(r.hero(), h.home) <= slack || !r.p.path.empty() || r.party_support) return;
    if (!r.leader) {
        if (!h.idle_since) h.idle_since = r.now;
        if (r.now - *h.idle_since < 3.0f) return;
    }
    r.p.path = r.p.path_to(r.map, h.home.x, h.home.y);
    // The leader's own tile is taken off the end, so the hero stops beside it.
    if (r.leader && !r.p.path.empty() && r.p.path.back() == *r.leader) r.p.path.pop_back();
    r.p.goal = h.home;
    log::debug("helper: nothing in range, home to {} from {}", tile_text(h.home), tile_text(r.hero()));
}

}  // namespace helper
