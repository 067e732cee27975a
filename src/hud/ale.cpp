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
constexpr glm::vec3 ALE_LIGHT{0.9f, 0.5f, 0.5f};

BuffTime entry(float until, float now, double now64) {
    return {now64, std::uint32_t(std::max(0.0f, std::round(until - now)))};
}

}  // namespace

void ale_tint(MessageReader<online::NetEvent> events, std::optional<Res<engine::time::Time<>>> time,
              std::optional<Res<inventory::Inventory>> inventory, AleHeroes hero, ResMut<BuffClock> clock, Commands commands,
              Local<Ale> ale) {
    const float now = engine::time::now_of(time);
    const double now64 = time ? (*time)->elapsed_secs_f64() : 0.0;
    for (const online::NetEvent& e : events.read()) ale_event(*ale, e, now);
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
        log::debug("hud: ale lights the hero (0.9, 0.5, 0.5) for {}s", until - now);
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
