// Target choice and attack: the huntable monsters of the hunting circle, the lock kept or
// left, the threat list, the own Golden Kessa first, switching to a monster that hurts more,
// and the skill cast or plain swing with its waits explained. Index:
//   [SECTION] Filters
//   [SECTION] Rankings
//   [SECTION] The choice
//   [SECTION] The attack
//   [SECTION] Walks given up
#include "helper/target.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "helper/run.hpp"

namespace helper {

namespace log = engine::log;

namespace {

// Without a party nobody counts as a member, so callers may pass null.
bool party_name(const party::Party* party, std::string_view name) { return party && party->find(name); }

std::string skill_text(std::optional<std::uint16_t> s) { return text::debug(s); }

float pct(float frac) { return frac * 100.0f; }

}  // namespace

// [SECTION] Filters

bool special_kind(std::optional<std::uint16_t> kind) {
    // An actor with no kind is never special; the empty optional is tested before it is read.
    return kind && std::ranges::find(SPECIAL_KINDS, *kind) != SPECIAL_KINDS.end();
}

bool own_golden(const actors::Actor& a, std::string_view hero, const party::Party* party) {
    if (a.kind == 700 && !a.owner) return true;
    return (a.kind == 700 || a.kind == 701) && a.owner && (*a.owner == hero || party_name(party, *a.owner));
}

// The tests run from cheap to dear and need no path, so a huntable monster may still be out of
// walking range; callers that care ask reachable() as well.
bool huntable(const Run& r, const actors::Actor& a) {
    if (!a.fighter || a.dead) return false;
    // An owner rules a monster out, except for kinds 700 and 701 when that owner is the hero or a
    // party member. Kind 701 owned by a stranger is refused here, and so is a summon of kind 50
    // owned by the hero himself.
    if (a.owner && (!(a.kind == 700 || a.kind == 701) || !(*a.owner == r.stats.name || party_name(r.party, *a.owner))))
        return false;
    if (safe(r.map, a.tile)) return false;
    // A bar holds only until its stored time. An entry whose time has passed stays in the map but
    // no longer counts, so the monster can be hunted again without anyone erasing it.
    if (r.stuck)
        if (const auto it = r.stuck->barred.find(a.id); it != r.stuck->barred.end() && it->second > r.now) return false;
    return !r.h.area || r.h.area->has(a.tile.x, a.tile.y);
}

// The neighbour test comes first and is not cached, as it costs nothing. Everything else is looked
// up by id in the run's cache, because several steps of the choice ask about the same monster and
// each miss costs a path search.
bool reachable(Run& r, const actors::Actor& a) {
    if (cheb(a.tile, r.hero()) <= 1) return true;
    if (const auto it = r.reachable_cache.find(a.id); it != r.reachable_cache.end()) return it->second;
    const auto path = r.p.path_to(r.map, a.tile.x, a.tile.y);
    // The path may end one tile short of the monster, so its last tile is compared with a margin
    // of 1. The emptiness test must stay in front, since back() on an empty path is undefined.
    const bool ok = !path.empty() && cheb(path.back(), a.tile) <= 1;
    r.reachable_cache[a.id] = ok;
    return ok;
}

// [SECTION] Rankings

float threat_per_s(const Helper& h, std::uint16_t id, float now) {
    // The sum is divided by the full 5 s even when the fight has just begun: a single hit of 100
    // counts as 20 per second until it is 5 s old. The age is tested here too because the list is
    // pruned only about once a second.
    float sum = 0;
    for (const auto& [t, who, damage] : h.hits)
        if (who == id && now - t < 5.0f) sum += float(damage);
    return sum / 5.0f;
}

// The caller's order is the ranking, and this only picks from it. With reach 2 and the entries
// plain at 5 tiles, special at 2, the special one is returned: the plain one is already dropped
// for being out of reach. Null comes back only for an empty list.
const actors::Actor* in_reach_first(const std::vector<Ranked>& list, std::int32_t reach, bool danger) {
    std::vector<const Ranked*> near;
    for (const Ranked& e : list)
        if (e.dist <= reach) near.push_back(&e);
    if (near.empty())
        for (const Ranked& e : list) near.push_back(&e);
    if (near.empty()) return nullptr;
    if (danger) return near.front()->actor;
    for (const Ranked* e : near)
        if (!e->special) return e->actor;
    return near.front()->actor;
}

// The list need not be sorted, as the nearest entry is searched for; the strict comparison keeps
// the earlier of two at the same distance. At exactly 30% life of the current target the golden
// still goes first.
const actors::Actor* golden_first(const std::vector<Ranked>& list, bool current_golden, bool danger, float current_life) {
    if (danger || list.empty() || current_golden || current_life < 0.3f) return nullptr;
    const Ranked* best = &list.front();
    for (const Ranked& e : list)
        if (e.dist < best->dist) best = &e;
    return best->actor;
}

// [SECTION] The choice

namespace {

struct Threat {
    const actors::Actor* actor;
    std::int32_t dist;
    float per_s;
};

// The working state of one choice, built anew for each hunt(). Its actor pointers come from the
// run's list and must not outlive the run; what has to last until the next run is stored in Helper
// by id. choose() fixes the order in which the members are filled, and the later steps read what
// the earlier ones left.
struct Choice {
    Choice(Run& run, const Hold& h) : r(run), hold(h) {}

    Run& r;
    const Hold& hold;
    std::vector<Ranked> cands;
    std::vector<Threat> threats;
    // The locked monster once lock() has decided to keep it; null means that none was locked or
    // that it was let go.
    const actors::Actor* current = nullptr;
    const actors::Actor* left_swing = nullptr;  // left in step 6 while it was the plain-swing target

    Helper& h() { return r.h; }
    float frac(const actors::Actor& a) const { return life_frac(r.h.struck, a.id, r.now); }
    // The life share of a struck monster is trusted for 30 s after the note was written, the same
    // span after which the once-a-second clock drops the note.
    bool known(const actors::Actor& a) const {
        const auto it = r.h.struck.find(a.id);
        return it != r.h.struck.end() && r.now - it->second.second < 30.0f;
    }
    bool golden(const actors::Actor& a) const { return own_golden(a, r.stats.name, r.party); }

    // Membership is measured from the centre of the circle, rank from the hero. A monster can thus
    // be a candidate while far from the hero. The special flag stays false here; fresh() sets it
    // when it builds its own list.
    void candidates() {
        for (const actors::Actor* a : r.actors)
            if (huntable(r, *a) && dist(r.centre, a->tile) <= r.radius) cands.push_back({a, dist(r.hero(), a->tile), false});
        std::ranges::stable_sort(cands, {}, &Ranked::dist);
    }
    // Another ordinary monster of the circle within the hero's reach (the locked one does not
    // count, or it would be left and taken again every run).
    bool ordinary_in_reach(const actors::Actor* lock) {
        // The path question comes last, so that a search is made only for a monster that passed
        // all the cheaper tests.
        return std::ranges::any_of(cands, [&](const Ranked& e) {
            return e.actor != lock && !special_kind(e.actor->kind) && e.dist <= r.reach && reachable(r, *e.actor);
        });
    }

    // Steps 5 to 7: the lock kept or left.
    void lock() {
        // Needs candidates() to have run, since ordinary_in_reach() reads that list. It ends
        // either with current set and the lock untouched, or with the lock cleared, which also
        // happens when the monster is gone or dead.
        if (!h().target) return;
        const actors::Actor* cur = r.actor(*h().target);
        bool keep = false, far = false;
        if (cur && !cur->dead) {
            // The lock gets a margin beyond the circle so that a monster on its edge is not
            // dropped and taken again. With a radius of 9 it is kept up to 10 tiles from the
            // centre, or up to 13 when it is known to be under half its life. A monster that is
            // attacking the hero is kept at any distance.
            const std::int32_t allowance = r.radius + (known(*cur) && frac(*cur) < 0.5f ? 4 : 1);
            keep = h().attackers.contains(cur->id) || dist(r.centre, cur->tile) <= allowance;
            // A kept lock is still left when the hero would have to walk to it past other prey:
            // with reach 2, a target 5 tiles off gives way to an ordinary monster 2 tiles off. A
            // golden or a target held by the gather waves is exempt.
            if (keep && !hold.target && !golden(*cur) && dist(r.hero(), cur->tile) > r.reach && ordinary_in_reach(cur)) {
                log::debug("helper: left target {} ({}) {} tiles off: others in reach ({})", cur->id, cur->name,
                           dist(r.hero(), cur->tile), r.reach);
                keep = false;
                far = true;
            }
        }
        if (keep) {
            current = cur;
            return;
        }
        if (cur && huntable(r, *cur))
            log::debug("helper: left target {} ({}): {} tiles from the centre, {:.0f}% life", cur->id, cur->name,
                       dist(r.centre, cur->tile), pct(frac(*cur)));
        // Remembered before the lock is cleared, because choose() must later end the swing and the
        // walk that still belong to this monster.
        if (far && r.p.attack == cur->id) left_swing = cur;
        h().target.reset();
    }

    // Attackers are not held to the hunting circle, so one that hits from outside it can be chosen
    // too. The order is hardest hitter first, the nearer one on equal damage; switched() relies on
    // it to find the strongest rival in front.
    void threat_list() {
        for (const auto& [id, at] : h().attackers) {
            (void)at;
            const actors::Actor* a = r.actor(id);
            if (a && huntable(r, *a) && reachable(r, *a))
                threats.push_back({a, dist(r.hero(), a->tile), threat_per_s(h(), id, r.now)});
        }
        std::ranges::stable_sort(threats, [](const Threat& a, const Threat& b) {
            return a.per_s != b.per_s ? a.per_s > b.per_s : a.dist < b.dist;
        });
    }

    const actors::Actor* golden_pick() {
        std::vector<Ranked> golds;
        for (const Ranked& e : cands)
            if (golden(*e.actor) && reachable(r, *e.actor)) golds.push_back(e);
        // With no current target its life counts as full, so the rule that spares a nearly dead
        // target does not stop the golden.
        const actors::Actor* g =
            golden_first(golds, current && golden(*current), r.danger(), current ? frac(*current) : 1.0f);
        if (g && std::optional(g->id) != h().target)
            log::debug("helper: Golden Kessa {} ({}) {} tiles off goes first{}", g->id, g->name, dist(r.hero(), g->tile),
                       current ? fmt::format(", over {} ({})", current->id, current->name) : "");
        return g;
    }

    // Picks a target when none is locked. The order of the entries is the priority: one nearly
    // dead monster, then the attackers by damage, then the circle's monsters by distance. The same
    // monster may be entered twice, which changes nothing, since the first fitting entry wins. An
    // attacker out of reach still loses to a candidate within it.
    const actors::Actor* fresh() {
        std::vector<Ranked> entries;
        const auto flag = [&](const actors::Actor& a) { return special_kind(a.kind) && std::optional(a.id) != h().target; };
        std::vector<Ranked> near;
        for (const actors::Actor* a : r.actors)
            if (huntable(r, *a)) near.push_back({a, dist(r.hero(), a->tile), false});
        std::ranges::stable_sort(near, {}, &Ranked::dist);
        // The nearest monster known to be under 30% life is finished first, up to 4 tiles outside
        // the circle; that is why the search runs over all actors and not over the candidates. Its
        // special flag is false, so a wounded boss is not passed over for an ordinary monster.
        for (const Ranked& e : near)
            if (known(*e.actor) && frac(*e.actor) < 0.3f && dist(r.centre, e.actor->tile) <= r.radius + 4 &&
                reachable(r, *e.actor)) {
                entries.push_back({e.actor, e.dist, false});
                break;
            }
        for (const Threat& t : threats) entries.push_back({t.actor, t.dist, flag(*t.actor)});
        for (const Ranked& e : cands)
            if (reachable(r, *e.actor)) entries.push_back({e.actor, e.dist, flag(*e.actor)});
        return in_reach_first(entries, r.reach, r.danger());
    }

    // Step 11: a monster that hits twice as hard takes over after 2 s.
    const actors::Actor* switched(bool& did) {
        // Threats are sorted by damage, so the first one that is not the target is the strongest
        // rival. Needs a non-null current, which choose() ensures.
        const auto next = std::ranges::find_if(threats, [&](const Threat& t) { return t.actor != current; });
        if (next == threats.end()) return current;
        const float since = r.now - h().target_since;
        const float mine = threat_per_s(h(), current->id, r.now);
        // With the target dealing 10 per second, a rival needs at least 20. The test for more than
        // zero matters when the target deals nothing, as 0 is twice 0 and any idle attacker would
        // win. A target under 30% life is finished first.
        const bool ratio = next->per_s >= 2 * mine && frac(*current) >= 0.3f && next->per_s > 0;
        bool go = since >= 2 && ratio;
        // An ordinary target is not given up for a special rival unless the hero is in danger. The
        // refused id is kept so that the log names the same rival once and not on every run.
        if (special_kind(next->actor->kind) && !special_kind(current->kind)) {
            if (go && !r.danger()) {
                if (h().refused != next->actor->id)
                    log::debug("helper: keeps {} ({}), not switching to {} ({}): a golden, boss or event monster", current->id,
                               current->name, next->actor->id, next->actor->name);
                h().refused = next->actor->id;
                go = false;
            }
        }
        if (!go) return current;
        did = true;
        log::debug("helper: switch {} -> {}: it hits us {:.1f}/s, the target {:.1f}/s", current->id, next->actor->id,
                   next->per_s, mine);
        return next->actor;
    }

    // Choosing the monster that is already locked leaves target_since alone; the 2 s before a
    // switch therefore count from the moment the lock changed. The idle clock is cleared on every
    // choice, new or not.
    void locked_on(const actors::Actor& m, bool after_switch) {
        h().idle_since.reset();
        if (std::optional(m.id) == h().target) return;
        const float per_s = threat_per_s(h(), m.id, r.now);
        if (!after_switch && per_s > 0) {
            const auto engaged = h().engaged_since.find(m.id);
            log::debug("helper: target {} ({}): hits us {:.0f}/s for {:.0f} s, {:.0f}% life", m.id, m.name, per_s,
                       engaged != h().engaged_since.end() ? r.now - engaged->second : 0.0f, pct(frac(m)));
        } else if (!after_switch) {
            log::debug("helper: target {} ({}): nearest, {:.0f}% life", m.id, m.name, pct(frac(m)));
        }
        h().target_since = r.now;
        h().target = m.id;
    }

    // The order matters: lock() reads the candidates, and the picks read the kept lock and the
    // threats. An own golden goes before a target held by the gather waves, that before a new
    // pick, and a switch is weighed only for a kept lock.
    const actors::Actor* choose() {
        // In support-only mode nothing is hunted, so a swing at the locked monster is ended before
        // the lock is cleared; afterwards the two ids could no longer be compared.
        if (r.support_only) {
            if (h().target && r.p.attack == h().target) r.p.attack.reset();
            h().target.reset();
        }
        candidates();
        lock();
        threat_list();
        const actors::Actor* g = golden_pick();
        const actors::Actor* chosen = nullptr;
        bool did_switch = false;
        if (g && !r.support_only) chosen = g;
        else if (r.support_only) chosen = nullptr;
        else if (hold.target) chosen = hold.target;
        else if (!current) chosen = fresh();
        else chosen = switched(did_switch);
        if (chosen) locked_on(*chosen, did_switch);
        // attack() starts a plain swing only while none is set, so the old one has to go first or
        // the hero would keep walking to the monster just left.
        if (left_swing) {
            cancel_walk(r.p);
            r.p.attack.reset();
            r.p.goal.reset();
        }
        return chosen;
    }
};

// [SECTION] The attack

constexpr inventory::Kind MANA_POTIONS[] = {{14, 6}, {14, 5}, {14, 4}};

// Only asked after weapon() has said yes, so the default branch stands for the missing bolts.
std::string_view lack_word(Lack l) {
    switch (l) {
        case Lack::NoBow: return "bow";
        case Lack::NoArrows: return "arrows";
        default: return "bolts";
    }
}

bool weapon(Lack l) { return l == Lack::NoBow || l == Lack::NoArrows || l == Lack::NoBolts; }

// Each greyed skill is logged once, as its number is kept in greyed_told across runs.
void tell_greyed(Run& r) {
    if (!r.sk) return;
    for (std::uint16_t s : greyed_slots(r.c, r.sk->listed(), *r.sk)) {
        if (std::ranges::find(r.h.greyed_told, s) != r.h.greyed_told.end()) continue;
        r.h.greyed_told.push_back(s);
        log::debug("{}", cant_yet(r.caster.book ? r.caster.book->log_name(s) : "skill", 0, r.stats.level));
    }
}

void attacking(Run& r, const actors::Actor& m, std::optional<std::uint16_t> skill) {
    log::debug("helper: attacking {} ({}) at {} from {} ({} tiles) with {}", m.id, m.name, tile_text(m.tile),
               tile_text(r.hero()), dist(r.hero(), m.tile), skill_text(skill));
}

// Ends in one of three ways: a cast is requested, a plain swing is set or kept, or the hero waits
// for mana or AG. in_range is the number of candidates in the whole circle, whether or not a path
// leads to them.
void attack(Run& r, const actors::Actor& m, std::size_t in_range, bool no_skills) {
    Helper& h = r.h;
    const Config& c = r.c;
    tell_greyed(r);
    const bool combo = c.combo && c.skills[0] != 0 && c.skills[1] != 0 && c.skills[2] != 0;
    std::uint32_t attacking_us = 0;
    for (const auto& [id, at] : h.attackers) {
        (void)at;
        if (const actors::Actor* a = r.actor(id); a && huntable(r, *a)) ++attacking_us;
    }
    // A combo offers one skill at a time: step 0, 1 or 2 picks the slot of the same number. It
    // needs all three slots filled; otherwise the settings' conditions pick from the two monster
    // counts.
    std::vector<std::uint16_t> list = combo ? std::vector<std::uint16_t>{c.skills[h.combo_step % 3]}
                                            : pick_skill(c, h.seconds, {std::uint32_t(in_range), attacking_us});
    std::erase_if(list, never_cast);
    // An emptied list means no skill lacks anything and none is cooling, so the code below falls
    // through to the plain swing.
    if (no_skills) list.clear();

    const auto go = std::ranges::find_if(list, [&](std::uint16_t s) { return can_go(r.caster, s); });
    if (r.queued()) cancel_cast(r.sk);
    // The combo moves on only when its skill can go. One that is cooling or lacks mana keeps its
    // place, so the sequence 0, 1, 2, 0 is never shortened.
    if (combo && go != list.end()) h.combo_step = std::uint8_t((h.combo_step + 1) % 3);
    std::optional<Lack> lack;
    std::optional<std::uint16_t> lacking;
    // Keeps the first shortage in list order. It does not stop a later skill that can go: go was
    // found separately and is looked at first.
    for (std::uint16_t s : list)
        if ((lack = lack_of(r.caster, s))) {
            lacking = s;
            break;
        }
    // One flag serves this notice and the one about mana or AG further down, so whichever comes
    // first silences the other while the flag is set.
    if (lack && weapon(*lack) && !h.lack_told) {
        h.lack_told = true;
        log::debug("helper: skill {} can't go: no {} (in hand or bag)", *lacking, lack_word(*lack));
        r.say(lack_text(*lack), REFUSED);
    }
    // Only the first skill of the list is weighed. Drinking does not end the run: a cheaper skill
    // further down can still be cast below.
    if (!list.empty() && r.inv && r.drinks && r.caster.book)
        if (const skills::SkillData* rec = r.caster.book->get(list[0]); rec && rec->mana > r.stats.mana) {
            const inventory::Found f = r.inv->pick(MANA_POTIONS, std::nullopt);
            if (f.found && inventory::Drinks::allow(*r.drinks, *r.inv, f.slot, r.stats, 0.5f)) {
                log::debug("helper: mana potion, slot {}, for {}", f.slot, list[0]);
                if (r.line) r.line->consume(f.slot);
            }
        }
    // The plain swing is cleared so that it does not run beside the cast. Aim and request name the
    // same monster, and a cast is also what ends a spell of waiting for mana.
    if (go != list.end() && r.sk) {
        if (h.starved) {
            h.starved = false;
            log::debug("helper: mana back, casting again");
        }
        r.p.attack.reset();
        r.sk->request = std::pair{std::uint32_t(*go), skills::Aim::monster(m.id)};
        r.sk->aim = skills::Aim::monster(m.id);
        attacking(r, m, *go);
        return;
    }
    // The swing stands in when nothing is lacking, when the weapon or its ammunition is, or when
    // the settings allow it during a shortage of mana or AG.
    if (!lack || weapon(*lack) || c.swing) {
        const bool cooling = std::ranges::any_of(list, [&](std::uint16_t s) { return only_cooling(r.caster, s); });
        // A skill that merely cools down will soon be ready, so no new swing is begun for it. A
        // swing already under way is left running.
        if (!cooling && !r.p.attack) {
            r.p.attack = m.id;
            attacking(r, m, std::nullopt);
        }
        return;
    }
    // Reached only for a shortage of mana or AG with swinging switched off. The hero stops
    // swinging at the target, and starved keeps the explanation to a single time until a cast goes
    // through.
    if (r.p.attack == h.target) r.p.attack.reset();
    if (h.starved) return;
    h.starved = true;
    const skills::SkillData* rec = r.caster.book ? r.caster.book->get(*lacking) : nullptr;
    log::debug("helper: out of {}, no basic attack (waiting for skill {}: mana {}/{} AG {}/{}, it costs mana {} AG {})",
               *lack == Lack::Mana ? "mana" : "AG", *lacking, r.stats.mana, r.stats.max_mana, r.stats.ag, r.stats.max_ag,
               rec ? rec->mana : 0, rec ? rec->ability : 0);
    if (!h.lack_told) {
        h.lack_told = true;
        r.say(lack_text(*lack), REFUSED);
        log::debug("helper: said why it waits for {}", *lacking);
    }
}

}  // namespace

// The choice has already stored the lock in Helper when the attack begins; attack() relies on that
// when it compares the swing with the target.
bool hunt(Run& r, const Hold& hold) {
    Choice choice(r, hold);
    const actors::Actor* m = choice.choose();
    if (!m) return false;
    attack(r, *m, choice.cands.size(), hold.no_skills);
    return true;
}

// [SECTION] Walks given up

void give_up_far_swing(Run& r) {
    // Uses the lock's basic margin: with a radius of 9 the swing ends beyond 10 tiles from the
    // centre. The extra margin for wounded monsters and attackers does not apply here. The lock
    // itself stays and is judged later in lock(). A target missing from the actors is left alone.
    if (!r.p.attack) return;
    const actors::Actor* a = r.actor(*r.p.attack);
    if (!a || dist(r.centre, a->tile) <= r.radius + 1) return;
    log::debug("helper: {} left the circle at {}, given up", a->name, tile_text(a->tile));
    r.p.attack.reset();
    cancel_walk(r.p);
}

bool stop_far_walk(Run& r) {
    Helper& h = r.h;
    if (r.p.path.empty() || !h.target || r.support_only || r.stay) return false;
    // When the gather waves work with an area skill as the basic one, the walk is left to go on.
    if (r.c.gather && area_basic(r.c, r.caster.book)) return false;
    const actors::Actor* m = r.actor(*h.target);
    if (!m || own_golden(*m, r.stats.name, r.party) || dist(r.hero(), m->tile) <= r.reach) return false;
    // Reads the actors directly, because the candidate list is only built inside hunt(). No path
    // is asked for, so a monster within reach counts even if the way to it is blocked.
    const bool others = std::ranges::any_of(r.actors, [&](const actors::Actor* a) {
        return a != m && huntable(r, *a) && !special_kind(a->kind) && dist(r.centre, a->tile) <= r.radius &&
               dist(r.hero(), a->tile) <= r.reach;
    });
    if (!others) return false;
    log::debug("helper: the walk to {} ({}) {} tiles off stops: others in reach ({})", m->id, m->name,
               dist(r.hero(), m->tile), r.reach);
    cancel_walk(r.p);
    r.p.goal.reset();
    // With the lock gone, the hunt later in the same run picks afresh. The true result is what
    // lets run_steps() get that far although a cast is waiting.
    h.target.reset();
    return true;
}

}  // namespace helper
