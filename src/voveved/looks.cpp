// voveved::hide_npcs hides the fortress map's monsters that carry buff 27; voveved::barrier gives
// the Wolf Statue its shield look while the fortress is at war, fading with the shield.
#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "voveved/systems.hpp"

namespace voveved {

using namespace engine::ecs;
namespace log = engine::log;

Barrier barrier_of(std::int32_t shield, float t) {
    const float s = float(shield);
    const float k = shield < 11 ? 1.0f : 0.1f;
    Barrier b;
    b.level = std::clamp(5.0f - s / 20.0f + 3.0f * k * std::sin(t * 1000.0f * 0.004f), 0.0f, 1.0f);
    b.bands = {std::clamp(s / 25.0f - 1.0f, 0.0f, 1.0f), std::clamp(s / 20.0f - 0.5f, 0.0f, 1.0f)};
    return b;
}

void hide_npcs(std::optional<Res<world::Map>> map, std::optional<Res<effects::Buffs>> buffs, Hideable actors) {
    const bool fortress = map && (*map)->number == MAP;
    for (auto [a, vis] : actors) {
        const actors::Actor& actor = a.read();
        // Monsters and NPCs only: a player's look block never carries the monster marker.
        const bool hide = fortress && actor.kind && actor.class_ == 0 && buffs && (*buffs)->has(actor.id, HIDING_BUFF);
        if (hide == actor.hidden) continue;
        log::info("voveved: {} ({}) {}", actor.name, actor.id, hide ? "hidden" : "back");
        a->hidden = hide;
        *vis = hide ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
    }
}

void barrier(Res<Voveved> v, std::optional<Res<world::Map>> map, Clock clock, Statues statues, Local<bool> was_up) {
    const bool up = map && (*map)->number == MAP && v->occupation == 2;
    const Barrier b = barrier_of(v->shield, clock ? (*clock)->elapsed_secs() : 0.0f);
    for (auto [a, anim] : statues) {
        if (a.kind != STATUE) continue;
        if (up != *was_up) {
            log::info("voveved: statue barrier {} (shield {} %)", up ? "up" : "down", v->shield);
            *was_up = up;
        }
        for (assets::PartMeshes& pm : anim->parts) {
            pm.part.barrier_on = up ? 1.0f : 0.0f;
            pm.part.barrier_level = b.level;
            pm.part.barrier_bands = b.bands;
        }
    }
}

}  // namespace voveved
