// Wiping the effect world: on leaving the playing screen (effects::clear) every effect entity
// goes and the scene, the buffs and the level queue are emptied; after a map switch
// (effects::clear_map) the same, but the hero keeps his buffs. The batches stay, blanked.
#pragma once

#include <optional>

#include "assets/loader.hpp"
#include "effects/engine/blur.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

using EffectEntities = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<Fx>, engine::ecs::With<FxModel>, engine::ecs::With<Pending>>>;

// Characters with a weapon trail: the trail goes, the character stays.
using Blurred = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Blur>>;
// Bodies in the middle of a teleport fade.
using Vanishing = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Vanish>>;

// What a wipe reaches besides the scene and the buffs.
struct Wiped {
    const EffectEntities& effects;
    const Blurred& blurred;
    const Vanishing& vanishing;
};

// Despawns every effect entity, empties the scene (but its batches and model meshes) and the
// buff lists and the charge stages, gives back replaced tints, shows fading bodies again,
// blanks the batch meshes, and logs how many effects went.
void wipe(engine::ecs::Commands& commands, const Wiped& wiped, Scene& scene, Buffs& buffs, assets::Meshes* meshes);

// On leaving the playing screen and when the showcase ends.
void clear(engine::ecs::Commands commands, EffectEntities effects, Blurred blurred, Vanishing vanishing,
           engine::ecs::ResMut<Scene> scene,
           engine::ecs::ResMut<Buffs> buffs, engine::ecs::ResMut<LevelUps> levels,
           std::optional<engine::ecs::ResMut<assets::Meshes>> meshes);

// Update, in a frame with a map switch, before the clock.
void clear_map(engine::ecs::Commands commands, EffectEntities effects, Blurred blurred, Vanishing vanishing,
               engine::ecs::ResMut<Scene> scene,
               engine::ecs::ResMut<Buffs> buffs, std::optional<engine::ecs::ResMut<assets::Meshes>> meshes);

}  // namespace effects
