// The tick's support casts: Heal (with the mana potion it may need first), the summon's and the
// party's buffs, summoning again and the hero's own buffs recast before they run out or on a
// timer. Each cast asked ends the run, so at most one goes per run.
#include "helper/support.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "helper/run.hpp"
#include "net/net.hpp"
#include "vocab/hud/buffs.hpp"

namespace helper {

namespace log = engine::log;

namespace {

constexpr inventory::Kind MANA_FOR_HEAL[] = {{14, 6}, {14, 5}, {14, 4}};
constexpr float SUMMON_GAP = 2.0f;  // seconds between a buff or summon and the next summon or recast

void cast_on_hero(Run& r, std::uint16_t skill) {
    // The attack is dropped even when there is no skill state to put the request in.
    r.p.attack.reset();
    if (!r.sk) return;
    r.sk->request = std::pair{std::uint32_t(skill), skills::Aim::me()};
    r.sk->aim = skills::Aim::me();
}

void cast_on_player(Run& r, std::uint16_t skill, std::uint16_t target) {
    r.p.attack.reset();
    if (!r.sk) return;
    r.sk->request = std::pair{std::uint32_t(skill), skills::Aim::player(target)};
    r.sk->aim = skills::Aim::player(target);
}

// The buff's length as the HUD works it out for the hero's own cast; 60 s when unknown.
float length_of(const Run& r, std::uint8_t buff, std::uint16_t skill) {
    const hud::BuffLength l = hud::buff_secs(buff, skill, 1, r.stats.stats);
    return l.known ? float(l.secs) : 60.0f;
}

// The key of skill and target is the one due and own_due look up. A skill without an effect leaves
// no timer.
void timed(Run& r, std::uint16_t skill, std::uint16_t target) {
    if (const auto b = effects::skill_effect(skill)) r.h.buff_timers[{skill, target}] = {r.now, length_of(r, *b, skill)};
}

// Drinks only when mana is below Heal's cost, the state in which can_go refuses Heal. A Heal that
// is not usable or not wanted costs no potion.
void mana_for_heal(Run& r) {
    if (!heal_wanted(r.c) || !r.sk || !r.sk->usable(HEAL_SKILL) || !r.caster.book || !r.inv || !r.drinks) return;
    const skills::SkillData* rec = r.caster.book->get(HEAL_SKILL);
    if (!rec || r.stats.mana >= rec->mana) return;
    const inventory::Found f = r.inv->pick(MANA_FOR_HEAL, std::nullopt);
    if (!f.found || !inventory::Drinks::allow(*r.drinks, *r.inv, f.slot, r.stats, 0.5f)) return;
    log::debug("helper: mana potion, slot {}, for Heal", f.slot);
    if (r.line) r.line->consume(f.slot);
}

// Skill 27 goes before 28 within each slot list, whatever their places, and the party's list goes
// before the hero's own. With party slots 28, 0, 0 and own slots 27, 28, 0 the order is 28, then
// 27.
std::optional<std::pair<std::uint16_t, std::uint16_t>> summon_buff(Run& r, const Mate& creature) {
    std::vector<std::uint16_t> order;
    const auto take = [&](const std::array<std::uint16_t, 3>& slots) {
        for (std::uint16_t want : {std::uint16_t(27), std::uint16_t(28)})
            if (std::ranges::find(slots, want) != slots.end() && std::ranges::find(order, want) == order.end())
                order.push_back(want);
    };
    if (r.c.party_buff) take(r.c.party_buffs);
    take(r.c.buffs);
    for (std::uint16_t s : order)
        if (can_go(r.caster, s) && due(r.c, r.h, r.buffs, s, creature.id, r.now)) {
            log::debug("helper: buff summon {} on {} (buff party {})", s, creature.id, r.c.party_buff);
            return std::pair{s, creature.id};
        }
    return std::nullopt;
}

// 16.2: a buff on the summon or a party member; true when one was asked.
bool buffs_on_others(Run& r, const std::optional<Mate>& creature) {
    // Outside support_only a running attack is not interrupted for a buff.
    if (r.queued() || !(r.c.party_buff || creature) || !(r.support_only || !r.p.attack)) return false;
    std::vector<Mate> mates;
    if (r.c.party_buff)
        for (const Member& m : r.supported)
            mates.push_back({std::uint32_t(m.member->share) * 10, m.member->max_life, m.actor->id});
    std::optional<std::pair<std::uint16_t, std::uint16_t>> chosen;
    // The summon is served first; party members get their turn only when no buff is due on it.
    if (creature) chosen = summon_buff(r, *creature);
    if (!chosen) {
        chosen = support(r.c, mates, r.caster, r.h, r.buffs);
        if (chosen) {
            const auto m = std::ranges::find(mates, chosen->second, &Mate::id);
            log::debug("helper: support {} on {} (life {}, {}, {} of the party in reach)", chosen->first, chosen->second,
                       m != mates.end() ? m->life : 100, r.support_only ? "EE" : "AE", r.supported.size());
        }
    }
    if (!chosen) return false;
    const auto [skill, target] = *chosen;
    // Only a skill of the Buff kind is aimed at the other player. Any other kind is cast on the
    // hero, while the timer below is still kept under the chosen target.
    if (target != HERO && skills::how(skill, r.caster.book) == skills::How::Buff) cast_on_player(r, skill, target);
    else cast_on_hero(r, skill);
    timed(r, skill, target);
    r.h.last_cast = r.now;
    // Marks the queued cast as one heal_step may cancel in favour of Heal.
    r.h.casting_support = true;
    return true;
}

}  // namespace

bool heal_wanted(const Config& c) {
    // While party buffs are on, ee or Heal in a party slot is enough; with them off, both are
    // ignored.
    if (c.party_buff)
        return c.ee || c.heal || c.party_heal || std::ranges::find(c.party_buffs, HEAL_SKILL) != c.party_buffs.end();
    return c.heal || c.party_heal;
}

// The result is the reason for the log, or none when the buff is not due. It views string
// literals, so it can be kept.
std::optional<std::string_view> own_due(const Config& c, const Helper& h, const hud::BuffClock* clock, std::uint16_t s,
                                        float now) {
    const auto b = effects::skill_effect(s);
    if (!b) return std::nullopt;
    if (!clock) return "missing";
    const auto it = clock->clocks.find(*b);
    if (it == clock->clocks.end()) return "missing";
    double since = it->second.started;
    // The clock may still show the old start after a recast. Started at 100 with 60 seconds and
    // recast at 155, the buff would look due again at 158; counting from 155 puts its end at 215.
    if (const auto t = h.buff_timers.find({s, HERO}); t != h.buff_timers.end()) since = std::max(since, double(t->second.first));
    if (c.recast_early) {
        // A clock without a length never triggers an early recast.
        if (it->second.secs && since + double(*it->second.secs) - double(now) <= 3.0) return "before it runs out";
        return std::nullopt;
    }
    if (c.recast_every != 0 && double(now) - since >= double(c.recast_every)) return "on the timer";
    return std::nullopt;
}

bool heal_step(Run& r) {
    mana_for_heal(r);
    // buffs_on_others takes its mates from this list, so it must be filled before buff_step runs.
    // It comes after the potion, which does not need it.
    if (r.party) r.supported = supported(in_view(*r.party, r.actors), r.c, r.stats.name, r.hero(), r.h.home);
    // A queued cast blocks Heal unless it is a support buff, which may be replaced.
    if ((r.queued() && !r.h.casting_support) || !can_go(r.caster, HEAL_SKILL)) return false;
    // For one second after a self-heal the hero counts as having full life, so the same wound is
    // not healed twice and a party member can be chosen meanwhile.
    const std::uint32_t p = r.now > r.h.last_self_heal + 1.0f ? r.life : 100;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> members;
    for (const Member& m : r.supported) members.emplace_back(m.actor->id, m.member->share);
    const auto [heal, target] = heal_pick(r.c, p, members);
    if (!heal) return false;
    // The waiting cast and its walk are cleared first, so that neither lingers beside the new
    // request.
    if (r.queued()) {
        log::debug("helper: the waiting buff gives way to Heal");
        cancel_cast(r.sk);
        cancel_walk(r.p);
    }
    if (target == HERO) {
        log::debug("helper: heal {} on us at life {}%", HEAL_SKILL, r.life);
        cast_on_hero(r, HEAL_SKILL);
        r.h.last_self_heal = r.now;
    } else {
        const auto m = std::ranges::find_if(r.supported, [&](const Member& e) { return e.actor->id == target; });
        log::debug("helper: heal party {} ({}) at life {}%", m != r.supported.end() ? m->member->name : "", target,
                   m != r.supported.end() ? std::uint32_t(m->member->share) * 10 : 0);
        cast_on_player(r, HEAL_SKILL, target);
    }
    // Without this reset the next run would take the queued Heal for a buff and cancel it.
    r.h.casting_support = false;
    return true;
}

bool buff_step(Run& r) {
    std::optional<Mate> creature;
    // Only the first creature in the list is looked after. Its maximum life is unknown here and
    // set to 0, which summon_buff does not read.
    if (r.c.buff_summon && r.summon && !r.summon->list.empty()) creature = Mate{100, 0, r.summon->list.front().first};
    if (buffs_on_others(r, creature)) return true;
    // The gap holds back only summoning and the hero's own buffs; buffs on others have been tried
    // above without it.
    if (r.queued() || !(r.now > r.h.last_cast + SUMMON_GAP)) return false;
    const bool out = r.summon && !r.summon->list.empty();
    // Summoning waits until no creature is out, so a living one is not replaced.
    if (r.c.auto_summon && r.c.summon != 0 && can_go(r.caster, r.c.summon) && !out) {
        log::debug("helper: auto summon {}, none out", r.c.summon);
        cast_on_hero(r, r.c.summon);
        r.h.last_cast = r.now;
        return true;
    }
    // Slots are tried in order and the first one due ends the run; the others wait for a later run
    // and the gap.
    for (std::uint16_t s : r.c.buffs) {
        if (s == 0 || never_cast(s) || !can_go(r.caster, s)) continue;
        const auto why = own_due(r.c, r.h, r.clock, s, r.now);
        if (!why) continue;
        log::debug("helper: recast {} on us ({}), life {}%", s, *why, r.life);
        cast_on_hero(r, s);
        // own_due counts from this timer when the clock has not caught up with the recast.
        timed(r, s, HERO);
        r.h.last_cast = r.now;
        return true;
    }
    return false;
}

}  // namespace helper
