// assets::fades: blended, depth-written copies of a fading model's materials while its opacity
// is below 1, its own materials back when the fade is over or removed.
#pragma once

#include <optional>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/components.hpp"

namespace assets {

// The depth-written copy of a standard material: made once (alpha mode blend, depth bias 200
// lower, the DepthWritten kind) and remembered both ways in the cache. None for a material
// that does not resolve or already blends or adds.
std::optional<MaterialHandle> depth_written(Materials& materials, Cache& cache, MaterialHandle source);

// PostUpdate, after animate: swaps the mesh materials of models whose fade starts, ends or is
// removed, logging how many meshes changed.
void fades(engine::ecs::Commands commands, engine::ecs::ResMut<Materials> materials, engine::ecs::ResMut<Cache> cache,
           engine::ecs::Query<engine::ecs::Entity, const Animated, engine::ecs::Opt<const Fade>> models,
           engine::ecs::RemovedComponents<Fade> removed, engine::ecs::Query<const engine::render::MeshMaterial3d> meshes);

}  // namespace assets
