// effects::tints: buff 55 tints a body green, 56 bright blue, both bright green. The tint a
// model had before is kept in Buffs::tints and put back once the buffs are gone.
#include <fmt/format.h>

#include <unordered_map>

#include "effects/looks/looks.hpp"
#include "effects/looks/model_looks.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;

std::string vec_text(glm::vec3 v) { return fmt::format("[{}, {}, {}]", v.x, v.y, v.z); }

std::optional<glm::vec3> buff_tint(bool green, bool blue) {
    if (!green && !blue) return std::nullopt;
    const float k = blue ? 2.0f : 1.0f;
    const glm::vec2 xy = green && blue ? glm::vec2(1.0f, 0.8f) : green ? glm::vec2(1.0f, 0.5f) : glm::vec2(0.5f, 1.0f);
    return glm::vec3(0.3f * k, xy.x * k, xy.y * k);
}

void tints(Commands commands, ResMut<Buffs> buffs_mut, std::optional<Res<actors::Actors>> actors, TintHero hero,
           Tintable tintable) {
    const Buffs& read = buffs_mut.read();
    const auto h = hero.try_single();
    const std::optional<Entity> hero_e = h ? std::optional<Entity>(*h) : std::nullopt;
    std::unordered_map<Entity, glm::vec3> wanted;
    for (const auto& [id, list] : read.lists) {
        const auto tint = buff_tint(read.has(id, TINT_GREEN), read.has(id, TINT_BLUE));
        if (!tint) continue;
        if (const auto e = object_entity(id, hero_e, actors ? &actors->get() : nullptr)) wanted[*e] = *tint;
    }
    // Reading first keeps the resource unchanged on the many frames with nothing to do.
    if (wanted.empty() && read.tints.empty()) return;
    Buffs& buffs = *buffs_mut;
    for (auto it = buffs.tints.begin(); it != buffs.tints.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        log::debug("effects: tint off {}", it->first);
        commands.queue([e = it->first, saved = it->second](World& w) {
            if (!w.alive(e)) return;
            if (saved) w.insert(e, assets::Tint{*saved});
            else w.remove<assets::Tint>(e);
        });
        it = buffs.tints.erase(it);
    }
    for (const auto& [e, tint] : wanted) {
        const auto got = tintable.try_get(e);
        if (!got) continue;  // no animated model: nothing to tint
        const assets::Tint* now = *got;
        const std::optional<glm::vec3> current = now ? std::optional(now->colour) : std::nullopt;
        buffs.tints.try_emplace(e, current);
        if (current && *current == tint) continue;
        log::debug("effects: tint {} on {}", vec_text(tint), e);
        commands.queue([e, tint](World& w) {
            if (w.alive(e)) w.insert(e, assets::Tint{tint});
        });
    }
}

}  // namespace effects
