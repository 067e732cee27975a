// The map objects of the map build: the object list (the file's objects less the hidden ones,
// plus those the map adds and the settled hall props), the lamps they carry and the light they
// bake, fire spots, seats, mesh roles and object materials, and the object walk that merges
// static objects into batches per material, gives some objects their own entity and draws item
// props as lit items.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/render/material.hpp"
#include "engine/render/transform.hpp"
#include "vocab/world/map.hpp"
#include "worlds/objects.hpp"

// The fires the ambient scenery burns on map objects; placed by the map build.
namespace fire {
struct Torch {
    glm::vec3 angles{0.0f};  // the object's angles, degrees
};
struct Pyre {
    float rate = 1;   // chance per tick of a blaze
    float scale = 1;  // the object's scale
};
struct Brazier {
    float size = 1;  // the object's scale
};
}  // namespace fire

namespace world {

// [SECTION] Components and resources

// An object with an entity of its own (per-frame systems move it from its home).
struct MapObject {
    engine::render::Transform home;
    glm::vec3 angles{0.0f};
    std::int16_t type = 0;
};

// A batch that fades alone (roofs): its material's alpha mode when fully shown, and how much
// of it shows now (1 shown, 0 faded out).
struct Roof {
    engine::render::AlphaMode kind = engine::render::AlphaMode::Opaque;
    float cutoff = 0.5f;  // for the masked kind
    float opacity = 1;
};

// An object group in reach of a flickering lamp, relit as the lamp changes.
struct Relit {
    assets::MaterialHandle material;
    glm::vec2 point{0.0f};
    glm::vec3 built{1.0f};
    float brightness = 0;
    std::array<std::uint8_t, 3> steps{16, 16, 16};  // the tint in sixteenths; 16 = full colour
};

// One static object whose meshes went plainly into the batches.
struct StaticObj {
    glm::quat rotation{1, 0, 0, 0};
    std::vector<std::uint8_t> meshes;
    glm::vec3 position{0.0f};
    float scale = 1;
    float red = 0, green = 0;
    float blue = 0;
    float brightness = 0;
    std::int16_t type = 0;
};

// One model mesh of an object type, in the model's frame.
struct TypeMesh {
    std::filesystem::path texture;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
};

// Resource: the static objects and the cells they stand in, for relighting by the lamps, with
// the additive passes that frame light draws over them.
struct ObjectLight {
    std::vector<StaticObj> objects;
    std::unordered_map<std::int16_t, std::vector<TypeMesh>> type_meshes;
    std::unordered_map<Cell, std::vector<std::uint32_t>, CellHash> cells;
    std::unordered_map<std::string, std::pair<engine::ecs::Entity, engine::asset::Handle<engine::render::Mesh>>> passes;
    std::uint64_t episode_objects = 0;  // most strongly lit objects since the last summary line
    float episode_gain = 0;             // largest gain since then
};

// One moving look bound to one private material.
struct LookMat {
    worlds::Look look;
    assets::MaterialHandle material;
    std::int32_t rule = -1;
    std::array<float, 4> light{1, 0, 0, 0};
    glm::vec3 colour{1.0f};
    float angle = 0;
    std::uint32_t seed = 0;
    bool curtain = false;
};

// Resource: the moving looks of the current map.
struct Looks {
    std::vector<LookMat> looks;
};

// Resource: the meshes the object walk made for the current map; the next build frees them once
// the old map's entities are gone, so switching maps does not pile up old vertices.
struct MapMeshes {
    std::vector<assets::MeshHandle> meshes;
};

// A sea sheet of world folder 25: the lower (water1) or the upper, shaded one (water2).
struct Sea {
    bool shaded = false;
};

// Resource: the layer materials of the current map, which the per-frame systems animate.
struct Overlays {
    std::vector<assets::MaterialHandle> chrome;  // the chrome material, then its colour copies
    std::optional<assets::MaterialHandle> glaze;
    std::optional<assets::MaterialHandle> fire;
};

// [SECTION] Building blocks

// Degrees about X, then Y, then Z (fixed axes) as a unit quaternion.
glm::quat object_rotation(glm::vec3 degrees);

// The item an item-prop object type is drawn as, or none.
struct PropItem {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = 0;
};
std::optional<PropItem> prop_item(std::int16_t type);
// The fire an object of a world folder carries: a pyre of `value` raised by `lift`, or a
// brazier (which takes the object's scale); none for most objects.
struct ObjFire {
    bool brazier = false;
    float value = 0;
    float lift = 0;
};
std::optional<ObjFire> object_fire(std::uint32_t world, std::int16_t type);
// Whether objects of the type get an entity of their own, which per-frame systems move.
bool own_entity(std::uint32_t world, std::int16_t type);

// Whether and how a model mesh is drawn: role 2 skips it, 1 is the look's special mesh, else
// the texture script's role; and the shine flag.
struct MeshRole {
    std::uint8_t role = 0;
    bool shine = false;
    friend constexpr bool operator==(const MeshRole&, const MeshRole&) = default;
};
MeshRole mesh_role(const std::optional<worlds::Look>& look, std::size_t index, bool visible,
                   std::optional<std::uint16_t> texture, std::string_view name);
// The shine flag of a texture name by itself (letters H, N, R, S after the first "_").
bool shine_name(std::string_view name);

// A map object's material: the standard material, or its alpha-tested copy.
struct ObjMat {
    assets::MaterialHandle material;
    bool tested = false;
    static ObjMat make(assets::Loader& loader, assets::MaterialHandle material, bool allow_alpha_test);
};

// The objects of the map in build order; unknown kinds and objects off the map are dropped
// with one warning each.
std::vector<vorn::MapObj> object_list(const worlds::WorldInfo& info, const vorn::Terrain& terrain,
                                      assets::Loader& loader);

// A fire spot: the light's world position and the object's angles.
struct FireSpot {
    glm::vec3 position{0.0f};
    glm::vec3 angles{0.0f};
};

// Lamps of the objects: bakes the steady part into `light` (256 x 256), lists the lamps that
// change and the fire spots.
std::vector<Lamp> place_lamps(std::span<const vorn::MapObj> objects, std::uint32_t world, std::vector<glm::vec3>& light,
                              std::vector<FireSpot>& fires);

// The seat and lean spots of the objects.
std::vector<Operate> place_seats(std::span<const vorn::MapObj> objects, const worlds::WorldInfo& info);

// What the walk made, for the summary line and tests.
struct WalkCount {
    std::size_t batches = 0;     // static batch meshes
    std::size_t relit = 0;       // relit group meshes
    std::size_t own = 0;         // objects with their own entity
    std::size_t items = 0;       // item props
    std::size_t fires = 0;       // pyres and braziers
    std::size_t skipped = 0;     // objects without meshes
    std::size_t animated = 0;    // animated instances
    std::size_t looks = 0;       // moving looks
    std::size_t screens = 0;     // meshes of objects that fade while in the way (world::Fader)
};

// The object walk: spawns every drawable object of `objects` under the map's root (static
// batches, objects tall enough to hide the hero on their own, relit groups, own entities, item
// props, animated instances and their shared sets, the sea and the layers) and inserts world::ObjectLight, world::Looks and world::Overlays.
WalkCount walk_objects(engine::ecs::Commands& commands, assets::Loader& loader, const Map& map,
                       std::span<const vorn::MapObj> objects);

}  // namespace world
