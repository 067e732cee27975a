// The small geometry helpers the effect engine's models and sprite batches share: sliding an
// effect model's texture along u, and the blank mesh an empty sprite batch draws. The random
// and homing turns are pure and live in vocab/effects (effects::jitter, effects::home).
#pragma once

#include "engine/asset/assets.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace effects {

using Parts = engine::ecs::Query<const engine::render::MeshMaterial3d>;
using Kids = engine::ecs::Query<const engine::ecs::Children>;

// Slides the texture of every part of `model` (the entity itself and its children that carry a
// material) to u = `offset`: the material's texture transform becomes a pure translation by
// (offset, 0), and the material is marked modified. Parts without a material are left alone.
void scroll(const Parts& parts, const Kids& kids, engine::asset::Assets<engine::render::StandardMaterial>& materials,
            engine::ecs::Entity model, float offset);

// One zero-area triangle at the origin (texture coordinates and colours all zero, indices 0, 1,
// 2): what an empty sprite batch holds, so its mesh always has something valid to draw.
engine::render::Mesh degenerate();
// Makes `mesh` the blank mesh in place, keeping the room of its lists for the next refill.
void blank(engine::render::Mesh& mesh);

}  // namespace effects
