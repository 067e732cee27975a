// Animated map objects. Copies that would look alike (same type, speed, phase, and light seen
// from the model) share one set of posed meshes: each set has a live mesh per part, re-posed
// near the hero, and a still copy at the start pose. Every copy is an instance whose children
// show the set's meshes with a material that carries the copy's own light.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "vorn/bmd.hpp"
#include "vocab/ambience/curtain.hpp"
#include "vocab/world/map.hpp"
#include "worlds/objects.hpp"

namespace world {

struct Looks;

// [SECTION] Components and records

// How one part's vertex colours and texture coordinates are made.
struct Tint {
    std::uint8_t mode = 0;  // 0 plain, 1 shaded, 2 fire, 3 chrome, 4 tinted chrome
    bool shifted = false;   // mode 4: texture coordinates from the normals shifted by (0.2, 0.5)
    glm::vec3 colour{1.0f}; // mode 1: the cap; mode 4: the tint
    friend bool operator==(const Tint&, const Tint&) = default;
};

// One drawn pass of one mesh of a shared set.
struct AnimPart {
    std::filesystem::path texture;
    assets::MeshHandle live;   // re-posed while the hero is near
    assets::MeshHandle still;  // the start pose, never changed
    Tint tint;
    std::uint8_t kind = 0;     // mesh role: 1 draws with the glow material
    bool flag = false;         // shine flag
};

// One shared animated set, on an entity of its own.
struct SharedAnim {
    struct Part {
        std::uint32_t mesh = 0;  // mesh index in the model
        assets::MeshHandle live;
        Tint tint;
    };
    std::vector<Part> parts;
    std::vector<glm::vec2> spots;  // x, y of every copy
    std::shared_ptr<const vorn::Bmd> model;
    std::uint64_t action = 0;
    float fps = 0;
    float frame = 0;
    float clock = 0;              // seconds toward the next 0.04 s tick
    glm::vec3 light{0.0f};        // the light vector in the model's frame
    std::uint32_t loops = 0;
    bool idles = false;           // may switch to action 1 at a loop's end
    std::vector<glm::mat4> bones; // posing buffer kept across frames
};

// On each part child of an animated object: the mesh it shows near the hero and far away.
struct Wake {
    assets::MeshHandle live;
    assets::MeshHandle still;
    glm::vec2 spot{0.0f};
};

// [SECTION] Rules

// The animation speed per 25 Hz tick of an object; none sends it straight to the static road.
std::optional<float> road_speed(std::uint32_t world, std::int16_t type, float scale);

// Vertex colours from normals: the shade s = max((n . L) x 0.8 + 0.4, 0.2) capped by C per
// channel, or (tinted) C x s capped at 1. `out` is as long as `normals`.
void colors(std::span<const glm::vec3> normals, glm::vec3 light, glm::vec3 colour, bool tinted,
            std::span<glm::vec4> out);

// Position hash into 4 groups: trunc(|0.013 x + 0.031 y|) & 3.
std::uint32_t phase_of(float x, float y);
// The scale to the nearest quarter octave.
float quantised_scale(float scale);
// The fixed world light (1.3, 0, 2) seen from the model's frame: quantised turn and scale.
glm::vec3 light_vector(glm::vec3 angles, float scale);
// round(8 L) per axis.
std::array<std::int32_t, 3> light_key(glm::vec3 light);
// Each channel min(c, 1) x 16 rounded, negative to 0.
std::array<std::uint8_t, 3> colour_key(glm::vec3 colour);
// The cap of a type's light average (sum, count): 1 / clamp(avg, 0.4329, 1); 2.31 without one.
glm::vec3 light_cap(std::optional<std::pair<glm::vec3, std::uint32_t>> average);
// Keys of an action that one loop plays, at least 1; an action the model lacks counts 1.
std::size_t loop_count(const vorn::Bmd& model, std::size_t action);
// The sled dog's choice at the end of loop `loops`: action 1 about once in 32.
std::uint64_t idle_action(std::uint32_t loops);

// [SECTION] The animated road of the map build

// Materials the build makes up front from the chrome texture; any may be absent.
struct LayerMats {
    std::optional<assets::MaterialHandle> fire;    // world folder 5
    std::optional<assets::MaterialHandle> chrome;  // maps with chrome objects
    std::optional<assets::MaterialHandle> chrome_copy;
};

// Per object type: the sum of its copies' light and their count.
using TypeLights = std::unordered_map<std::int16_t, std::pair<glm::vec3, std::uint32_t>>;

// The animated road of one build: groups copies into shared sets and places their instances.
class AnimRoad {
public:
    AnimRoad(engine::ecs::Commands& commands, assets::Loader& loader, const Map& map, const LayerMats& layers,
             Looks& looks, const TypeLights& averages);

    // Places `o` (object colour `colour`) as an animated instance; false when its model does
    // not animate (the object takes the static road).
    bool place(const vorn::MapObj& o, float speed, const std::optional<worlds::Look>& look, glm::vec3 colour);

    // Spawns the sets with their spots and logs the sets line.
    void finish();

    std::size_t instances = 0;
    std::size_t faders = 0;  // instances that fade while in the way (world::Fader)
    std::size_t fire = 0;    // children drawn with the fire layer
    std::size_t chrome = 0;  // children drawn with a chrome material
    std::vector<assets::MaterialHandle> chrome_colours;  // the chrome colour copies, in order made

private:
    using SetKey = std::tuple<std::int16_t, std::uint32_t, std::uint32_t, std::array<std::int32_t, 3>>;
    struct Set {
        SharedAnim anim;
        std::vector<AnimPart> parts;
    };
    using MatKey = std::tuple<std::string, bool, std::array<std::uint8_t, 3>,
                              std::optional<std::pair<std::int16_t, std::uint8_t>>>;

    Set* make_set(const vorn::MapObj& o, float speed, const std::optional<worlds::Look>& look,
                  std::shared_ptr<const vorn::Bmd> model, std::size_t keys, std::uint32_t phase, glm::vec3 light,
                  glm::vec3 cap);
    assets::MaterialHandle part_material(const vorn::MapObj& o, const AnimPart& part,
                                         const std::optional<worlds::Look>& look, glm::vec3 colour, bool& curtain);

    engine::ecs::Commands& commands_;
    assets::Loader& loader_;
    const Map& map_;
    const LayerMats& layers_;
    Looks& looks_;
    const TypeLights& averages_;
    std::map<SetKey, Set> sets_;
    std::vector<const Set*> order_;  // sets in the order made
    std::map<std::array<std::uint8_t, 3>, assets::MaterialHandle> chrome_cache_;
    std::map<MatKey, assets::MaterialHandle> materials_;
};

// The look variant of a look-driven mesh: rule 2 by place, rule 1 (with a turn value) by the
// eighth of a turn of az, else 0.
std::uint8_t look_variant(const worlds::Look& look, float x, float y, float az);

}  // namespace world
