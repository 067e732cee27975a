// effects::gold_quiver: the quiver on a character's back turns gold while the infinity-arrow
// buff lasts and plain again when it ends. The quiver parts themselves remember their state, so
// the system keeps none and writes a model only when it has to change.
#include <algorithm>

#include "effects/looks/weapon_lights.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;

bool is_quiver(const assets::Part& part) {
    const auto& kind = part.shine.kind;
    return kind && kind->group == 4 && (kind->index == 7 || kind->index == 15);
}

namespace {

bool lit(const assets::Part& part) { return part.tint_amount == 1.0f; }

// Whether a quiver of the model is not yet lit as `gold` says.
bool stale(const assets::Animated& animated, bool gold) {
    return std::ranges::any_of(animated.parts,
                               [gold](const assets::PartMeshes& pm) { return is_quiver(pm.part) && lit(pm.part) != gold; });
}

}  // namespace

bool set_quiver(assets::Animated& animated, bool gold) {
    if (!stale(animated, gold)) return false;
    for (assets::PartMeshes& pm : animated.parts) {
        if (!is_quiver(pm.part)) continue;
        pm.part.tints.clear();
        if (gold) pm.part.tints.push_back(gold_quiver_tint::GOLD);
        pm.part.tint_amount = gold ? 1.0f : 0.0f;
    }
    return true;
}

void gold_quiver(Res<Buffs> buffs, Quivers characters) {
    for (auto [animated, actor] : characters) {
        const std::uint16_t id = actor ? actor->id : HERO;
        const bool gold = buffs->has(id, gold_quiver_tint::INFINITY_ARROW);
        // Read first, so a model that already matches is not marked changed.
        if (!stale(animated.read(), gold)) continue;
        set_quiver(*animated, gold);
        log::debug("effects: {}'s quiver {} (infinity arrow)", id, gold ? "lit gold" : "plain again");
    }
}

}  // namespace effects
