// effects::wipe and the two systems that call it.
#include "effects/engine/clear.hpp"

#include "effects/engine/draw.hpp"
#include "effects/engine/geometry.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"

namespace effects {

using namespace engine::ecs;

void wipe(Commands& commands, const Wiped& wiped, Scene& scene, Buffs& buffs, assets::Meshes* meshes) {
    std::size_t n = scene.particles.size() + scene.joints.size();
    for (Entity e : wiped.effects) {
        commands.queue([e](World& w) {
            if (w.alive(e)) w.despawn(e);
        });
        ++n;
    }
    if (n != 0) engine::log::debug("effects: cleared {}", n);
    for (Entity e : wiped.blurred)
        commands.queue([e](World& w) {
            if (w.alive(e)) w.despawn(e);
        });
    // The tints that buff looks replaced come back.
    for (const auto& [e, tint] : buffs.tints) {
        commands.queue([e, tint](World& w) {
            if (!w.alive(e)) return;
            if (tint) w.insert(e, assets::Tint{*tint});
            else w.remove<assets::Tint>(e);
        });
    }
    scene.wipe();
    buffs.tints.clear();
    buffs.lists.clear();
    buffs.stages.clear();  // the ids of a map left behind name other casters on the next
    // A body caught mid-teleport would stay see-through for good.
    for (Entity e : wiped.vanishing) {
        commands.queue([e](World& w) {
            if (!w.alive(e)) return;
            w.remove<Vanish>(e);
            w.remove<assets::Fade>(e);
            w.insert(e, engine::render::Visibility::Inherited);
        });
    }
    // Nothing draws the batches on the screens without effects: they must not keep the
    // last sprites of the game.
    for (auto& [key, entry] : scene.batches) {
        if (!entry.used) continue;
        entry.used = false;
        if (meshes)
            if (auto* m = meshes->try_get_mut(entry.mesh)) *m = degenerate();
    }
}

void clear(Commands commands, EffectEntities effects, Blurred blurred, Vanishing vanishing, ResMut<Scene> scene, ResMut<Buffs> buffs, ResMut<LevelUps> levels,
           std::optional<ResMut<assets::Meshes>> meshes) {
    levels->queue.clear();
    wipe(commands, Wiped{effects, blurred, vanishing}, *scene, *buffs, meshes ? &**meshes : nullptr);
}

void clear_map(Commands commands, EffectEntities effects, Blurred blurred, Vanishing vanishing, ResMut<Scene> scene, ResMut<Buffs> buffs,
               std::optional<ResMut<assets::Meshes>> meshes) {
    std::optional<std::vector<std::uint8_t>> hero;
    if (auto it = buffs->lists.find(HERO); it != buffs->lists.end()) hero = std::move(it->second);
    wipe(commands, Wiped{effects, blurred, vanishing}, *scene, *buffs, meshes ? &**meshes : nullptr);
    if (hero) buffs->lists[HERO] = std::move(*hero);
}

}  // namespace effects
