// hud::ale_tint: an ale (14/9) drunk lights the hero reddish for as long as it lasts, with the
// ale's entry (11) in the buff clocks so the buff row shows it. The drink is read from a rise of
// exactly 20 in both speeds, from an ale stack that shrinks or goes while lit, and from C1 29.
#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "hud/extras.hpp"
#include "net/event.hpp"

namespace hud {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr std::uint8_t ALE_BUFF = 11;
constexpr float ALE_SECS = 80;
constexpr glm::vec3 ALE_LIGHT{0.9f, 0.5f, 0.5f};

void drunk_again(Ale& ale, std::uint8_t slot, float now) {
    log::info("hud: ale drunk again from slot {}, {}s from now", slot, ALE_SECS);
    ale.until = now + ALE_SECS;
}

const std::pair<std::uint8_t, std::uint8_t>* ale_slot(const Ale& ale, std::uint8_t slot) {
    const auto it = std::ranges::find_if(ale.slots, [&](const auto& s) { return s.first == slot; });
    return it == ale.slots.end() ? nullptr : &*it;
}

BuffTime entry(float until, float now, double now64) {
    return {now64, std::uint32_t(std::max(0.0f, std::round(until - now)))};
}

}  // namespace

void ale_events(Ale& ale, std::span<const online::NetEvent> events, float now) {
    for (const online::NetEvent& ne : events) {
        const net::Event& e = ne.event;
        if (const auto* sp = std::get_if<net::Event::Ability>(&e)) {
            if (ale.speeds) {
                const auto [a, m] = *ale.speeds;
                if (sp->a == a + 20 && sp->b == m + 20) ale.until = now + ALE_SECS;
                else if (sp->a + 20 == a && sp->b + 20 == m) ale.until = 0;
            }
            ale.speeds = std::pair{sp->a, sp->b};
        } else if (const auto* d = std::get_if<net::Event::SlotValue>(&e)) {
            const auto slot = std::uint8_t(d->value & 0xFF), durability = std::uint8_t(d->value >> 8);
            if (now < ale.until)
                if (const auto* s = ale_slot(ale, slot); s && durability < s->second) drunk_again(ale, slot, now);
        } else if (const auto* gone = std::get_if<net::Event::SlotCleared>(&e)) {
            if (now < ale.until && ale_slot(ale, gone->byte)) drunk_again(ale, gone->byte, now);
        } else if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
            const auto& f = raw->frame;
            if (f.size() < 3 || f[0] != 0xC1 || f[2] != 0x29) continue;
            if (f.size() < 6) log::info("hud: ale frame too short, dropped: {}", text::debug(std::span<const std::uint8_t>(f)));
            else if (f[3] == 0) ale.until = now + float(f[4]);
        }
    }
}

void ale_tint(MessageReader<online::NetEvent> events, std::optional<Res<engine::time::Time<>>> time,
              std::optional<Res<inventory::Inventory>> inventory, AleHeroes hero, ResMut<BuffClock> clock, Commands commands,
              Local<Ale> ale) {
    const float now = engine::time::now_of(time);
    const double now64 = time ? (*time)->elapsed_secs_f64() : 0.0;
    std::vector<online::NetEvent> list;
    for (const online::NetEvent& e : events.read()) list.push_back(e);
    ale_events(*ale, list, now);
    ale->slots.clear();
    if (inventory)
        for (const auto& [slot, item] : (*inventory)->items)
            if (item.group == 14 && item.number == 9) ale->slots.emplace_back(slot, item.durability);

    std::optional<std::pair<Entity, bool>> the_hero;
    std::size_t heroes = 0;
    for (auto [e, lit] : hero) {
        the_hero = std::pair{e, lit};
        ++heroes;
    }
    if (heroes != 1) return;
    const auto [e, lit] = *the_hero;
    const float until = ale->until;
    if (!lit) {
        if (now >= until) return;
        log::info("hud: ale lights the hero (0.9, 0.5, 0.5) for {}s", until - now);
        commands.entity(e).insert(assets::AbilityLight{ALE_LIGHT});
        clock->clocks[ALE_BUFF] = entry(until, now, now64);
        return;
    }
    if (now < until) {
        const auto c = clock.read().clocks.find(ALE_BUFF);
        const bool off = c == clock.read().clocks.end() ||
                         std::abs(c->second.started + double(c->second.secs.value_or(0)) - double(until)) > 1.0;
        if (off) {
            log::info("hud: ale's time left now {}s", until - now);
            clock->clocks[ALE_BUFF] = entry(until, now, now64);
        }
        return;
    }
    log::info("hud: ale light off");
    commands.entity(e).remove<assets::AbilityLight>();
    clock->clocks.erase(ALE_BUFF);
}

}  // namespace hud
