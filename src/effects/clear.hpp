// Wiping the effect world: on leaving the playing screen (effects::clear) every effect entity
// goes and the scene, the buffs and the level queue are emptied; after a map switch
// (effects::clear_map) the same, but the hero keeps his buffs. The batches stay, blanked.
#pragma once

#include <optional>

#include "assets/loader.hpp"
#include "effects/fx.hpp"
#include "effects/queue.hpp"
#include "effects/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

using EffectEntities = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<Fx>, engine::ecs::With<FxModel>, engine::ecs::With<Pending>>>;

// Despawns every effect entity, empties the scene (but its batches and model meshes) and the
// buffs, blanks the batch meshes, and logs how many effects went.
void wipe(engine::ecs::Commands& commands, const EffectEntities& effects, Scene& scene, Buffs& buffs,
          assets::Meshes* meshes);

// On leaving the playing screen and when the showcase ends.
void clear(engine::ecs::Commands commands, EffectEntities effects, engine::ecs::ResMut<Scene> scene,
           engine::ecs::ResMut<Buffs> buffs, engine::ecs::ResMut<LevelUps> levels,
           std::optional<engine::ecs::ResMut<assets::Meshes>> meshes);

// Update, in a frame with a map switch, before the clock.
void clear_map(engine::ecs::Commands commands, EffectEntities effects, engine::ecs::ResMut<Scene> scene,
               engine::ecs::ResMut<Buffs> buffs, std::optional<engine::ecs::ResMut<assets::Meshes>> meshes);

}  // namespace effects
