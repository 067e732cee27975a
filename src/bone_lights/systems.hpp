// The bone lights' two systems: attaching an actor's lights once, and placing, turning,
// scaling and colouring every light each frame. Private to the module and its tests.
#pragma once

#include <optional>

#include "assets/loader.hpp"
#include "bone_lights/bone_lights.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/rotation.hpp"

namespace bone_lights {

using engine::ecs::Query;
using engine::render::GlobalTransform;
using engine::render::Transform;

void attach(engine::ecs::Commands commands,
            Query<engine::ecs::Entity, const actors::Actor, engine::ecs::With<assets::Animated>, engine::ecs::Without<Lit>> fresh,
            assets::Loader loader, engine::ecs::Local<std::optional<assets::MeshHandle>> quad);
void shine(engine::ecs::Res<engine::time::Time<>> time, Query<const GlobalTransform, engine::ecs::With<player::OrbitCam>> cams,
           Query<const BoneLight, engine::ecs::Mut<Transform>, engine::ecs::Mut<engine::render::Visibility>,
                 const engine::render::MeshMaterial3d, const engine::ecs::ChildOf, engine::ecs::Without<assets::Animated>>
               lights,
           Query<const assets::Animated, const GlobalTransform, const Transform, engine::ecs::Opt<const assets::Fade>> parents,
           engine::ecs::ResMut<assets::Materials> materials, engine::ecs::Local<std::vector<glm::mat4>> pose);

}  // namespace bone_lights
