// The cloth's one system: which cloths each model wears, building and removing them, the
// step and the mesh rewrite. Private to the module and its tests.
#pragma once

#include <optional>
#include <unordered_map>

#include "assets/loader.hpp"
#include "assets/shadow.hpp"
#include "cloth/cloth.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace cloth {

using engine::ecs::Mut;
using engine::ecs::Opt;
using engine::ecs::Query;

// Kept by the system for the run.
struct Kept {
    float wind = 0;
    Rng rng;
    std::optional<assets::MaterialHandle> shadow;
    std::unordered_map<assets::ImageHandle, assets::MaterialHandle> cut;
    std::vector<glm::mat4> bones;
    std::vector<LightPoint> lights;
};

using Models = Query<engine::ecs::Entity, Mut<assets::Animated>, const engine::render::Transform, Opt<Mut<Cloth>>,
                     Opt<const assets::Fade>, Opt<const assets::Shadow>, Opt<const player::Player>,
                     Opt<const actors::Actor>, Opt<const actors::HeadTurn>>;
using Shown = Query<Opt<const engine::render::Mesh3d>, Mut<engine::render::Visibility>,
                    engine::ecs::Without<assets::Animated>>;

void cloths(engine::ecs::Commands commands, engine::ecs::Res<engine::time::Time<>> time,
            std::optional<engine::ecs::Res<world::Map>> map, Models models, Shown shown, assets::Loader loader,
            engine::ecs::Res<assets::ShadowApply> apply, engine::ecs::Local<Kept> kept);

// Hides the rigid cape model of a model wearing the cape item, once: returns the meshes hidden.
std::size_t hide_part(assets::Animated& a, Shown& shown);

}  // namespace cloth
