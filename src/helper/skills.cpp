// The helper's skill, support and potion rules: the attack's skill list, the greyed slots,
// what a skill lacks, whom to heal, which mate a party buff is due on, the supported party
// members, monsters' life shares and the mana potion.
#include "helper/skills.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "items/names.hpp"
#include "net/net.hpp"

namespace helper {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr std::uint8_t RIGHT_HAND = 0, LEFT_HAND = 1, WEAPONS = 4;
// Arrows and bolts share the weapons' group, and their numbers fall in the gaps of the ranges
// below: 7 and 15 are in neither list, so ammunition is never taken for a bow or crossbow.
constexpr std::uint16_t ARROWS = 15, BOLTS = 7;

// Both ends of a range are included.
bool in(std::uint16_t v, std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> ranges) {
    return std::ranges::any_of(ranges, [&](auto r) { return v >= r.first && v <= r.second; });
}
bool bow_skill(std::uint16_t s) { return s == 24 || s == 51 || s == 52; }
bool bow(const items::Item& i) { return i.group == WEAPONS && in(i.number, {{0, 6}, {17, 17}, {20, 24}}); }
bool crossbow(const items::Item& i) { return i.group == WEAPONS && in(i.number, {{8, 14}, {16, 16}, {18, 19}}); }

// Returns a pointer into the inventory's own map, or null for an empty slot; it must not be kept
// once the inventory may change.
const items::Item* at(const inventory::Inventory& inv, std::uint8_t slot) {
    const auto it = inv.items.find(slot);
    return it == inv.items.end() ? nullptr : &it->second;
}
bool is(const items::Item* i, std::uint16_t number) { return i && i->group == WEAPONS && i->number == number; }
// Looks only at slots from BAG on, so a worn stack is not counted here; weapon_lack checks the
// hands itself.
bool in_bag(const inventory::Inventory& inv, std::uint16_t number) {
    return std::ranges::any_of(inv.items, [&](const auto& e) {
        return e.first >= inventory::BAG && inv.usable(e.first) && is(&e.second, number);
    });
}

// What the bow skills lack of their weapon.
std::optional<Lack> weapon_lack(const inventory::Inventory& inv) {
    // The hands mirror each other: a bow sits in the left with arrows in the right, a crossbow in
    // the right with bolts in the left.
    const items::Item* left = at(inv, LEFT_HAND);
    const items::Item* right = at(inv, RIGHT_HAND);
    if (left && bow(*left)) {
        // A held stack at durability 0 counts as used up, but a stack in the bag is then enough
        // for the skill to pass.
        const bool held = is(right, ARROWS) && right->durability > 0;
        return held || in_bag(inv, ARROWS) ? std::nullopt : std::optional(Lack::NoArrows);
    }
    if (right && crossbow(*right)) {
        const bool held = is(left, BOLTS) && left->durability > 0;
        return held || in_bag(inv, BOLTS) ? std::nullopt : std::optional(Lack::NoBolts);
    }
    return Lack::NoBow;
}

std::int32_t circle(std::uint8_t hunt_range) { return std::int32_t(std::ceil(float(hunt_range) * 1.4142135f)); }

}  // namespace

// [SECTION] Skill choice

std::vector<std::uint16_t> pick_skill(const Config& c, std::uint32_t t, std::array<std::uint32_t, 2> n) {
    // The setting starts counting at two monsters: near 0 needs 2 of them and near 3 needs 5. The
    // count is of attackers or of those in range, depending on cond_attacked.
    const auto cond = [&](std::size_t s) { return c.cond[s] && n[c.cond_attacked[s] ? 1 : 0] >= std::uint32_t(c.near[s]) + 2; };
    // With every at 10 this holds at seconds 10, 20, 30. Second 0 is left out, as it would divide
    // evenly by any interval, and the zero interval is tested before the modulo to avoid dividing
    // by zero.
    const auto delay = [&](std::size_t s) { return t != 0 && c.delay[s] && c.every[s] != 0 && t % c.every[s] == 0; };
    std::vector<std::uint16_t> out;
    // Slot 1 goes before slot 2, and the break lets at most one activation skill in per attack.
    for (std::size_t s : {1u, 2u})
        if (c.skills[s] != 0 && (delay(s) || cond(s))) {
            out.push_back(c.skills[s]);
            break;
        }
    if (c.skills[0] != 0 && (out.empty() || out.back() != c.skills[0])) out.push_back(c.skills[0]);
    return out;
}

std::vector<std::uint16_t> greyed_slots(const Config& c, const std::vector<std::uint16_t>& known, const skills::Skills& sk) {
    std::vector<std::uint16_t> out;
    // Two slots may hold the same skill, so the result is searched before adding; the order of the
    // slots is kept.
    for (std::uint16_t s : c.skills)
        if (s != 0 && std::ranges::find(known, s) != known.end() && sk.is_greyed(s) && std::ranges::find(out, s) == out.end())
            out.push_back(s);
    return out;
}

std::optional<Lack> lack_of(const Caster& c, std::uint16_t skill) {
    // The weapon is checked before the costs, so a bow skill without arrows reports NoArrows even
    // when mana is short too. Without an inventory this check is skipped.
    if (bow_skill(skill) && c.inventory)
        if (auto l = weapon_lack(*c.inventory)) return l;
    const skills::SkillData* rec = c.book ? c.book->get(skill) : nullptr;
    // With no record or no stats the costs can't be judged, and the skill counts as lacking
    // nothing.
    if (!rec || !c.stats) return std::nullopt;
    if (c.stats->mana < rec->mana) return Lack::Mana;
    if (c.stats->ag < rec->ability) return Lack::Ag;
    return std::nullopt;
}

bool can_go(const Caster& c, std::uint16_t skill) {
    // The null test on skills must stay ahead of the next line, which dereferences it.
    if (skill == 0 || never_cast(skill) || !c.skills) return false;
    if (!c.skills->is_known(skill) || c.skills->is_greyed(skill) || c.skills->cooling(skill, c.now)) return false;
    return !lack_of(c, skill);
}

bool only_cooling(const Caster& c, std::uint16_t skill) {
    if (!c.skills || !c.skills->is_known(skill) || c.skills->is_greyed(skill)) return false;
    const auto l = lack_of(c, skill);
    // Only mana and AG rule a skill out here. A missing bow or missing ammunition does not, so
    // such a skill can still be reported as cooling.
    if (l == Lack::Mana || l == Lack::Ag) return false;
    return c.skills->cooling(skill, c.now);
}

// [SECTION] Healing and party buffs

std::pair<bool, std::uint16_t> heal_pick(const Config& c, std::uint32_t life,
                                         const std::vector<std::pair<std::uint16_t, std::uint8_t>>& members) {
    // Heal placed among the party buffs works as a switch: it turns on healing for both the hero
    // and the party, even with heal and party_heal off.
    const bool buff_heals = c.party_buff && std::ranges::find(c.party_buffs, HEAL_SKILL) != c.party_buffs.end();
    const bool party = c.party_heal || buff_heals;
    // The strict comparison keeps the first of equal members: with party_heal_at 6 and shares 5,
    // 3, 3 the second member is chosen.
    std::optional<std::pair<std::uint16_t, std::uint8_t>> worst;
    if (party)
        for (const auto& m : members)
            if (m.second <= c.party_heal_at && (!worst || m.second < worst->second)) worst = m;
    // Life is in percent and heal_at in tenths, so 6 means 60 percent or less. The hero goes first
    // even when a member is worse off.
    if ((c.heal || buff_heals) && life <= 10u * c.heal_at) return {true, HERO};
    if (worst) return {true, worst->first};
    return {false, 0};
}

float life_frac(const std::map<std::uint16_t, std::pair<std::uint8_t, float>>& struck, std::uint16_t id, float now) {
    const auto it = struck.find(id);
    // A report exactly 30 seconds old is already stale, and the object then counts as unhurt.
    if (it == struck.end() || now - it->second.second >= 30.0f) return 1.0f;
    // The reported byte is a share of 250: 125 gives 0.5, and anything above 250 is held to 1.
    return std::min(float(it->second.first) / 250.0f, 1.0f);
}

bool due(const Config& c, const Helper& h, const effects::Buffs* buffs, std::uint16_t skill, std::uint16_t mate, float now) {
    const auto buff = effects::skill_effect(skill);
    if (!buff) return false;
    const bool has = buffs && buffs->has(mate, *buff);
    const auto it = h.buff_timers.find({skill, mate});
    // Without a timer only the visible effect counts, so a buff someone else cast holds this one
    // back.
    if (it == h.buff_timers.end()) return !has;
    const auto [cast, length] = it->second;
    const float left = cast + length - now;
    // A 100 second buff is renewed with less than 10 seconds left and a 30 second one with less
    // than 5. This holds even while the mate still shows the buff.
    if (left < std::max(0.1f * length, 5.0f)) return true;
    // Here length - left is simply the time since the cast.
    if (!c.recast_early && c.recast_every != 0 && length - left >= float(c.recast_every)) return true;
    // The 3 seconds give the effect time to show up; without them a fresh cast would look lost and
    // be repeated at once.
    return !has && now - cast > 3.0f;
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> support(const Config& c, const std::vector<Mate>& mates,
                                                               const Caster& caster, const Helper& h,
                                                               const effects::Buffs* buffs) {
    if (mates.empty() || !caster.skills) return std::nullopt;
    // Skills form the outer loop, so an earlier slot due on anyone beats a later one due on a
    // weaker mate.
    for (std::uint16_t s : c.party_buffs) {
        // Heal is skipped because heal_pick decides it by life, not by a buff's timer.
        if (s == 0 || s == HEAL_SKILL || never_cast(s)) continue;
        if (!caster.skills->is_known(s) || caster.skills->is_greyed(s) || caster.skills->cooling(s, caster.now)) continue;
        if (const auto l = lack_of(caster, s)) continue;
        const Mate* best = nullptr;
        for (const Mate& m : mates)
            if (due(c, h, buffs, s, m.id, caster.now) && (!best || m.max_life < best->max_life)) best = &m;
        if (best) return std::pair{s, best->id};
    }
    return std::nullopt;
}

std::vector<Member> in_view(const party::Party& party, const std::vector<const actors::Actor*>& actors) {
    std::vector<Member> out;
    // Members and actors are matched by name alone, and the break keeps one actor per member. The
    // result borrows pointers from both inputs, which must outlive it.
    for (const party::Member& m : party.members)
        for (const actors::Actor* a : actors)
            if (a->look && !a->dead && a->name == m.name) {
                out.push_back({&m, a});
                break;
            }
    return out;
}

std::vector<Member> supported(const std::vector<Member>& seen, const Config& c, std::string_view hero_name, Tile hero,
                              Tile home) {
    std::vector<Member> out;
    for (const Member& m : seen) {
        if (m.member->name == hero_name || dist(hero, m.actor->tile) > 10) continue;
        // With a hunting range of 6 a member may stand up to 9 + 1 = 10 tiles from home.
        if (c.home && dist(home, m.actor->tile) > circle(c.hunt_range) + 1) continue;
        out.push_back(m);
    }
    return out;
}

// [SECTION] Mana potions

bool drink_mana(std::uint8_t tenths, const hud::Stats& st, const inventory::Inventory& inv, inventory::Drinks& drinks,
                net::Net* line, std::string_view prefix, float gap) {
    // Zero tenths means switched off, and a maximum of 0 would divide by zero in the next line.
    if (tenths == 0 || st.max_mana == 0) return false;
    // Rounded up, so a share just over the threshold does not count as under it: at 3 tenths, 300
    // of 1000 gives 30 and drinks, 301 gives 31 and does not. The 64-bit product can't overflow.
    const std::uint64_t share = (std::uint64_t(st.mana) * 100 + st.max_mana - 1) / st.max_mana;
    if (share > 10u * tenths) return false;
    // One point above the threshold: 1000 maximum mana at 3 tenths asks for 301.
    const std::uint32_t need = std::uint32_t(std::uint64_t(st.max_mana) * tenths / 10 + 1);
    const auto slot = inv.mana_for(need, st);
    if (!slot || !inventory::Drinks::allow(drinks, inv, *slot, st, gap)) return false;
    const auto it = inv.items.find(*slot);
    log::info("{} mana potion, slot {} ({}), mana {}%", prefix, *slot, it != inv.items.end() ? items::name(it->second) : "",
              share);
    // Without a line nothing is sent, yet the result is still true.
    if (line) line->consume(*slot);
    return true;
}

std::optional<std::uint8_t> mana_at_from(std::optional<std::string_view> v) {
    if (!v) return std::nullopt;
    const auto n = text::parse_uint<std::uint8_t>(*v);
    if (!n) return std::nullopt;
    return std::min<std::uint8_t>(*n, 10);
}

void manual_mana(ManaIn in, Res<Setup> setup, Res<Helper> helper, std::optional<ResMut<inventory::Drinks>> drinks,
                 Query<const player::Player> hero, Local<std::optional<std::optional<std::uint8_t>>> dev) {
    // The outer optional tells whether the variable was read, the inner one whether it held a
    // usable level, so an unset variable is not looked up again on each call.
    if (!*dev) {
        const auto v = env::text("VORN_MANA_AT");
        *dev = mana_at_from(v ? std::optional<std::string_view>(*v) : std::nullopt);
    }
    const player::Player* p = hero.try_single();
    if (!p || p->dead || helper->running || !drinks || !in.stats || !in.inventory) return;
    if (!in.menu || !(*in.menu)->drink_mana) return;
    // A readable 0 in the variable overrides the settings' level and turns the potion off through
    // drink_mana's first test.
    const std::uint8_t tenths = (**dev).value_or(setup->config.mana_at);
    (void)drink_mana(tenths, **in.stats, **in.inventory, drinks->bypass_change_detection(), line_of(in.server),
                     "inventory: auto", 1.5f);
}

}  // namespace helper
