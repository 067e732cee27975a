// Light that changes while a map is shown: the frame lights that the client appends each frame
// (world::TerrainLights), the map's flickering lamps among them, the light passes that brighten
// and darken the ground, the passes that brighten lit objects, the relit batches that follow
// their lamps, and the fog exemption of glowing materials. Pure steps first, then the systems.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "world/objects.hpp"

namespace world {

// [SECTION] Types

// A light that lasts one frame: where it stands, what it adds at its centre (1.0 = full light)
// and its reach in terrain cells.
struct FrameLight {
    float x = 0, y = 0;  // world units
    glm::vec3 colour{0.0f};
    float range = 0;     // cells
    friend constexpr bool operator==(const FrameLight&, const FrameLight&) = default;
};

// Resource: the frame lights appended during this frame; the ground light takes them at the
// start of the next one.
struct TerrainLights {
    std::vector<FrameLight> lights;
};

// On every light-pass entity of the ground.
struct LitPass {};

// A pass drawn over the map: its entity and the mesh that is refilled in place.
struct PassMesh {
    engine::ecs::Entity entity;
    engine::asset::Handle<engine::render::Mesh> mesh;
};

// Resource: the ground's light passes; a fresh one comes with every map.
struct LightPass {
    std::vector<FrameLight> lights;                // the list applied last
    std::optional<assets::MaterialHandle> water_pass;  // brightening of the water tile, flows with it
    std::optional<PassMesh> darken;
    std::map<std::uint8_t, PassMesh> brighten;     // by tile texture
    bool told_float = false;
    bool told_sum = false;
};

// [SECTION] Pure steps

// The lamps' random base of this moment (T in milliseconds): it changes every 40 ms.
std::uint32_t flicker_seed(float t_ms);
// Lamp i's random number in [0, 1) under that base.
float flicker_random(std::uint32_t seed, std::size_t i);
// What a lamp adds to the light already baked into the ground (live lamps: their whole light),
// at T milliseconds with random number r; may be negative.
float lamp_factor(const Lamp& lamp, float t_ms, float r);
// Frame-light addition past 0.3 is eased so the ground gains at most 0.6 (raw: kept whole).
float ease_light(float add, bool raw);
// The per-cell additions of a list of frame lights over the 256 x 256 grid.
void add_frame_lights(LightAdds& adds, std::span<const FrameLight> lights);
// The colour factors of an object type, as the map build coloured its objects.
glm::vec3 type_factor_of(std::int16_t type);

// [SECTION] Systems

using HeroQuery = engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>>;

// Update: appends the lamps near the hero to the frame lights.
void lamps(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
           std::optional<engine::ecs::Res<menu::Menu>> menu, HeroQuery hero,
           engine::ecs::ResMut<TerrainLights> lights, engine::ecs::Local<bool> told);

// What light_ground keeps between frames so that a rebuild allocates nothing once warm.
struct GroundScratch;
struct GroundScratchBox {
    std::unique_ptr<GroundScratch> s;
    GroundScratchBox();
    ~GroundScratchBox();
};

// PreUpdate: turns the frame lights into the per-cell additions and the ground's light passes
// whenever the list differs from the one applied last.
// The ground's light passes: the record, when there is one, and their entities' transforms.
struct GroundPasses {
    using Transforms = engine::ecs::Query<engine::ecs::Mut<engine::render::Transform>, engine::ecs::With<LitPass>>;
    std::optional<engine::ecs::ResMut<LightPass>> pass;
    Transforms transforms;
    static GroundPasses from_params(std::optional<engine::ecs::ResMut<LightPass>> pass, Transforms transforms) {
        return {pass, transforms};
    }
};
void light_ground(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::ResMut<Map> map,
                  engine::ecs::ResMut<TerrainLights> lights, GroundPasses passes, HeroQuery hero,
                  engine::ecs::Local<GroundScratchBox> scratch);

struct ObjectScratch;
struct ObjectScratchBox {
    std::unique_ptr<ObjectScratch> s;
    ObjectScratchBox();
    ~ObjectScratchBox();
};

// PreUpdate, after light_ground: additive passes over the static objects that stand in frame
// light or that the pointer hovers as a seat.
// The objects' light passes: the static objects and their passes, when built, and the
// passes' transforms.
struct ObjectPasses {
    using Transforms = engine::ecs::Query<engine::ecs::Mut<engine::render::Transform>,
                                          engine::ecs::Without<player::Player>, engine::ecs::Without<LitPass>>;
    std::optional<engine::ecs::ResMut<ObjectLight>> objects;
    Transforms transforms;
    static ObjectPasses from_params(std::optional<engine::ecs::ResMut<ObjectLight>> objects, Transforms transforms) {
        return {objects, transforms};
    }
};
void light_objects(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<Map> map,
                   ObjectPasses passes, HeroQuery hero, std::optional<engine::ecs::Res<player::HoveredOperate>> hovered,
                   engine::ecs::Local<ObjectScratchBox> scratch);

// The tinted materials of relit batches by (material, tint steps); kept for the run.
struct RelitCache {
    std::map<std::pair<std::uint64_t, std::uint32_t>, ObjMat> tints;  // (material id, steps r g b)
};

// Update: darkens the relit batches near the hero to the light at their point, in sixteenths.
void relight(engine::ecs::Res<Map> map, HeroQuery hero, assets::Loader loader,
             engine::ecs::Query<engine::ecs::Mut<Relit>, engine::ecs::Opt<engine::ecs::Mut<engine::render::MeshMaterial3d>>>
                 batches,
             engine::ecs::Local<RelitCache> cache);

// PostUpdate, before the asset events: on a fogged map, materials that add or multiply light
// lose their fog as they enter the store or change.
void unfog_blends(std::optional<engine::ecs::Res<Map>> map,
                  engine::ecs::MessageReader<engine::asset::AssetEvent<engine::render::StandardMaterial>> events,
                  engine::ecs::ResMut<assets::Materials> materials);

}  // namespace world
