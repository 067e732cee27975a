// The last step of the map build: the emitters that the ambient scenery animates (puffers in
// Dodiduze, the sparkler of world folder 11, Lost Tower's flame spots, the bubblers of folder 8)
// and the glow sprites (glints) of every object type that carries them. Placement only: the
// fire module owns how they emit and draw.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "vorn/terrain.hpp"
#include "worlds/objects.hpp"

// The emitter markers the map build hands to the ambient scenery.
namespace fire {
// A smoke vent.
struct Puffer {
    glm::vec3 spread{0.0f};  // half extents of the random start offset
    bool dark = false;       // dark smoke (object type 132)
};
// A spark source.
struct Sparkler {};
// A spot that now and then asks for a map flame.
struct FlameSpot {
    float heading = 0;  // the object's third angle, degrees
};
// A bubble spring.
struct Bubbler {};
// A glow sprite of a map object.
struct Glint {
    const worlds::GlintRow* spec = nullptr;  // the static row of the object tables
    float scale = 64;                        // the texture's width in pixels (64 without texture)
    float phase = 0;                         // the object's third angle, degrees
    std::uint32_t seed = 0;                  // object index x 2654435761, shared by its glints
};
}  // namespace fire

namespace world {

// Where the build puts the emitters, in build order (positions in map units).
struct EmitterPlan {
    std::vector<std::pair<glm::vec3, fire::Puffer>> puffers;
    std::vector<glm::vec3> sparklers;
    std::vector<std::pair<glm::vec3, fire::FlameSpot>> flames;
    std::vector<glm::vec3> bubblers;
    std::vector<std::pair<glm::vec3, fire::Glint>> glints;
};

// The glint rows of a type as pointers into the static table, in table order.
std::vector<const worlds::GlintRow*> glint_specs(std::uint32_t world, std::int16_t type);

// The emitters of world folder `world` over `objects`; models needed for bone points come
// through the loader, and a model that does not load drops only what needed it.
EmitterPlan plan_emitters(assets::Loader& loader, std::uint32_t world, std::span<const vorn::MapObj> objects);

// Spawns the plan under `root` (glints with one shared 1 x 1 quad) and logs the flame-spot and
// glow-sprite lines.
void place_emitters(engine::ecs::Commands& commands, assets::Loader& loader, const EmitterPlan& plan,
                    engine::ecs::Entity root);

}  // namespace world
