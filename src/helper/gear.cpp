// The weapon swap (skill slots that follow the weapon's skill once the hero no longer knows the
// old one) and the raven's orders (sent while the helper runs, at most three times 3 s apart
// until the server's state confirms them, forgotten after a warp or a respawn).
#include "helper/gear.hpp"

#include <fmt/format.h>

#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "items/item_info/info.hpp"
#include "net/net.hpp"
#include "tooltip/names.hpp"

namespace helper {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr float SWAP_WAIT = 5.0f;   // seconds an old weapon skill may stay known before it counts as the hero's own
constexpr float RAVEN_GAP = 3.0f;   // seconds between two sends of the same order
constexpr std::uint8_t RAVEN_TRIES = 3;
// Stands for "no target" in orders below 3, so two equal orders of that kind also compare equal by
// target.
constexpr std::uint16_t NO_TARGET = 0xFFFF;

std::optional<std::uint16_t> skill_in(const inventory::Inventory& inv, std::uint8_t slot) {
    const auto it = inv.items.find(slot);
    if (it == inv.items.end()) return std::nullopt;
    const items::Item& i = it->second;
    if (i.group > 5 || !i.skill) return std::nullopt;
    const auto info = item_info::info(i.group, i.number);
    if (!info || info->skill == 0 || info->skill == 66) return std::nullopt;
    return info->skill;
}

std::string slot_label(std::size_t slot) {
    return slot == 0 ? std::string("basic skill") : fmt::format("activation skill {}", slot);
}

}  // namespace

// The left hand is asked whenever the right one yields no skill, also when the right hand holds an
// item.
std::optional<std::uint16_t> weapon_skill_of(const inventory::Inventory& inv) {
    if (auto s = skill_in(inv, 0)) return s;
    return skill_in(inv, 1);
}

std::vector<std::size_t> swap_skill_slots(Config& c, std::uint16_t from, std::uint16_t to) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < c.skills.size(); ++i)
        if (c.skills[i] == from) {
            c.skills[i] = to;
            changed.push_back(i);
        }
    return changed;
}

// Works in two stages over several frames. A change of the weapon's skill is noted with the old
// skill and the time; the slots are rewritten only once the skill list no longer knows the old
// skill. Until then every call returns early and leaves the settings alone.
void weapon_swap(std::optional<Res<engine::time::Time<>>> time, std::optional<Res<inventory::Inventory>> inventory,
                 std::optional<Res<skills::Skills>> skills, ResMut<Setup> setup, ResMut<Helper> helper) {
    if (!inventory) return;
    const float now = engine::time::now_of(time);
    const std::optional<std::uint16_t> in_hand = weapon_skill_of(**inventory);
    const Helper& h = helper.read();
    // The comparison goes through read(), and the mutable access is taken only on a real change,
    // so Helper is not marked changed every frame.
    if (in_hand != h.weapon_skill) {
        Helper& w = *helper;
        // Going from no skill to one leaves nothing to replace, so a swap already pending stays. A
        // further change from one skill to another replaces the pending pair and restarts the
        // wait.
        if (w.weapon_skill) w.swap_pending = std::pair{*w.weapon_skill, now};
        w.weapon_skill = in_hand;
    }
    if (!helper.read().swap_pending) return;
    const auto [old, since] = *helper.read().swap_pending;
    if (skills && (*skills)->is_known(old)) {
        // Still known after 5 s, the old skill counts as the hero's own and the slots keep it.
        if (now - since >= SWAP_WAIT) helper->swap_pending.reset();
        return;
    }
    helper->swap_pending.reset();
    const std::uint16_t now_skill = helper.read().weapon_skill.value_or(0);
    // Reached when a weapon is taken off and put back: the pending skill is then the one in hand
    // again.
    if (now_skill == old) return;
    // The swap is tried on a copy first, so Setup is touched mutably only when some slot really
    // holds the old skill.
    Config probe = setup.read().config;
    if (swap_skill_slots(probe, old, now_skill).empty()) return;
    for (std::size_t slot : swap_skill_slots(setup->config, old, now_skill))
        log::info("helper: weapon changed, {} {} ({}) -> {} ({})", slot_label(slot), tooltip::skill_name(old), old,
                  now_skill == 0 ? std::string("a plain swing") : tooltip::skill_name(now_skill), now_skill);
}

void raven_state(RavenHold& hold, std::span<const std::uint8_t> f, bool logged) {
    // Seven bytes are the least that hold the order at 4 and the two target bytes at 5 and 6.
    if (f.size() <= 6 || f[0] != 0xC1 || f[2] != 0xA7 || f[3] != 0x00) return;
    const std::uint8_t order = f[4];
    const std::uint16_t target = bytes::be<std::uint16_t>(f, 5).value_or(NO_TARGET);
    // A state from the server ends the time after a warp in which raven_order ignores the known
    // order.
    hold.reset = false;
    // A confirmation clears the tries but keeps the hold, so sent_at still spaces the next send of
    // that order. The target matters for order 3 only, and its top bit is dropped: 0x812C matches
    // a held 300.
    if (hold.held && order == hold.order && (order != 3 || hold.target == (target & 0x7FFF))) hold.tries = 0;
    if (logged) log::info("helper: raven holds order {} target {}", order, target);
}

std::optional<Order> raven_order(RavenHold& hold, const RavenIn& in) {
    const std::uint8_t dead = in.dead ? 1 : 0;
    // The value 2 means no earlier frame to compare with; this function itself stores only 0 or 1.
    // Since dist rounds up, a step of (6, 0) is 6 and passes, while (6, 1) is 7 and counts as a
    // warp.
    if (hold.last_dead != 2 &&
        (in.map != hold.last_map || dist(in.hero, hold.last_tile) > 6 || (hold.last_dead == 1 && !in.dead))) {
        hold.reset = true;
        hold.held = false;
        hold.tries = 0;
        log::info("helper: the raven's order was reset (warp or respawn)");
    }
    // Stored before any return, so the hero's walk is followed while the helper is stopped and
    // does not look like a warp when it starts.
    hold.last_tile = in.hero;
    hold.last_map = in.map;
    hold.last_dead = dead;
    if (!in.runs || in.dead || !in.config || !in.config->raven || !in.worn || pet::no_orders_on(in.map)) return std::nullopt;
    // After a reset the order in force is taken as 0 until the server reports: a wanted 0 sends
    // nothing, a wanted 2 is sent even if the pet state still says 2.
    const std::uint8_t current = hold.reset ? 0 : in.order;
    const std::uint16_t current_target = hold.reset ? NO_TARGET : in.order_target;
    // Modes above 3 are treated as 3, the one order that needs a target.
    const std::uint8_t wanted = std::min<std::uint8_t>(in.config->raven_mode, 3);
    Order o{wanted, NO_TARGET};
    if (wanted < 3) {
        if (current == wanted) return std::nullopt;
    } else {
        if (!in.target) return std::nullopt;
        if (current == 3 && (current_target & 0x7FFF) == *in.target) return std::nullopt;
        o.target = *in.target;
    }
    if (hold.held && hold.order == o.order && hold.target == o.target) {
        // An unconfirmed order first sent at 10 s goes out again at 13 s and 16 s, then rests
        // until a confirmation, a reset or a different order or target.
        if (hold.tries >= RAVEN_TRIES || in.now - hold.sent_at < RAVEN_GAP) return std::nullopt;
        ++hold.tries;
    } else {
        hold.tries = 1;
    }
    hold.held = true;
    hold.order = o.order;
    hold.target = o.target;
    hold.sent_at = in.now;
    log::info("helper: raven order {} sent (in force {}, try {})", o.order, current, hold.tries);
    return o;
}

void raven(MessageReader<online::NetEvent> events, RavenRead in, Res<Setup> setup, Res<Helper> helper,
           Query<const player::Player> hero, ResMut<RavenHold> hold) {
    const Config& c = setup->config;
    // The hold is edited without marking it and compared with a copy at the end, so only a real
    // difference marks it changed.
    RavenHold& r = hold.bypass_change_detection();
    const RavenHold before = r;
    // Server states come before the rule, so a confirmation arriving this frame already counts
    // when the next send is decided.
    for (const online::NetEvent& e : events.read())
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) raven_state(r, raw->frame, helper->running && c.raven);
    const player::Player* p = hero.try_single();
    if (p && in.map) {
        RavenIn ri;
        ri.now = engine::time::now_of(in.time);
        ri.map = (*in.map)->number;
        ri.hero = p->tile;
        ri.dead = p->dead;
        ri.runs = helper->running;
        ri.worn = in.inventory && pet::raven_worn(**in.inventory);
        ri.config = &c;
        ri.target = helper->target;
        // Without the pet resource RavenIn's defaults apply, order 0 and no target.
        if (in.pets) {
            ri.order = (*in.pets)->raven_mode;
            ri.order_target = (*in.pets)->raven_target;
        }
        if (const auto o = raven_order(r, ri))
            if (net::Net* line = line_of(in.server)) pet::send(*line, o->order, o->target);
    }
    if (!(r == before)) hold.set_changed();
}

}  // namespace helper
