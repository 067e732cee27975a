// The panda's systems: fly (owners, spawning, flight, choice, asks, sprites and rings every
// frame while playing) and clear (all pandas go when the playing screen is left).
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "assets/loader.hpp"
#include "drops/drops.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "founder_pet/founder_pet.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/hits.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace founder_pet {

namespace ecs = engine::ecs;
using engine::render::GlobalTransform;
using engine::render::Transform;

// What fly reads of the world around the pandas.
struct World {
    std::optional<ecs::Res<world::Map>> map;
    std::optional<ecs::Res<online::Server>> server;
    std::optional<ecs::Res<inventory::Inventory>> bag;
    std::optional<ecs::Res<helper::Setup>> setup;
    static World from_params(std::optional<ecs::Res<world::Map>> map, std::optional<ecs::Res<online::Server>> server,
                             std::optional<ecs::Res<inventory::Inventory>> bag,
                             std::optional<ecs::Res<helper::Setup>> setup) {
        return {map, server, bag, setup};
    }
};

// Who may own a panda, and the drops in view.
struct People {
    ecs::Query<ecs::Entity, const player::Player, const Transform, ecs::Without<actors::Actor>> hero;
    ecs::Query<ecs::Entity, const actors::Actor, const Transform> actors;
    ecs::Query<ecs::Entity, const drops::Drop> drops;
    static People from_params(
        ecs::Query<ecs::Entity, const player::Player, const Transform, ecs::Without<actors::Actor>> hero,
        ecs::Query<ecs::Entity, const actors::Actor, const Transform> actors,
        ecs::Query<ecs::Entity, const drops::Drop> drops) {
        return {hero, actors, drops};
    }
};

using Pandas = ecs::Query<ecs::Entity, ecs::Mut<Vazav>, ecs::Mut<Transform>>;
using Sprites = ecs::Query<ecs::Mut<Transform>, const engine::render::MeshMaterial3d, ecs::With<Sprite>, ecs::Without<Vazav>>;
using Rings = ecs::Query<ecs::Mut<Transform>, ecs::With<Ring>, ecs::Without<Sprite>, ecs::Without<Vazav>>;
using Cams = ecs::Query<const GlobalTransform, ecs::With<player::OrbitCam>>;
using Figures = ecs::Query<const assets::Animated>;
using MeshesOf = ecs::Query<const engine::render::Mesh3d>;

// The figures fly draws with: the glow sprites, the rings, the camera, the posed figures.
struct Looks {
    Sprites sprites;
    Rings rings;
    Cams cams;
    ecs::Query<const GlobalTransform> globals;
    Figures figures;
    MeshesOf meshes;
    static Looks from_params(Sprites sprites, Rings rings, Cams cams, ecs::Query<const GlobalTransform> globals,
                             Figures figures, MeshesOf meshes) {
        return {sprites, rings, cams, globals, figures, meshes};
    }
};

// What fly keeps between frames.
struct FlyLocal {
    std::uint32_t rng = 0;
    std::vector<std::pair<std::uint16_t, ecs::Entity>> reported;  // drops logged as not wanted
    std::optional<assets::MeshHandle> quad, torus;
    std::vector<glm::mat4> pose;
};

void fly(ecs::Commands commands, std::optional<assets::Loader> loader, ecs::Res<engine::time::Time<>> time, World world,
         People people, Pandas pandas, Looks looks, ecs::MessageWriter<hud::PickupAsked> asked, ecs::Local<FlyLocal> local);
void clear(ecs::Commands commands, ecs::Query<ecs::Entity, const Vazav> pandas, std::optional<assets::Loader> loader,
           Figures figures, MeshesOf meshes, ecs::Query<const engine::render::MeshMaterial3d> materials);

// A torus of tube radius `tube` and ring radius `ring` around the y axis.
engine::render::Mesh torus(float tube, float ring, std::uint32_t around = 24, std::uint32_t across = 8);

}  // namespace founder_pet
