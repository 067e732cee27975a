// Cloud sprites: the emitter table of the two cloudy worlds, the seeded scatter of the map
// build (place_clouds) with its fade materials (world::CloudFades), and the per-frame system
// that keeps each sprite facing the camera, spinning, bobbing and fading (turn_clouds).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vorn/terrain.hpp"
#include "vocab/world/map.hpp"

namespace world {

// [SECTION] The table

// One kind of cloud emitter of a world folder: the object types that stand for it.
struct CloudEmitter {
    std::uint32_t world;
    std::int16_t first, last;         // type range, inclusive
    bool fixed_kind;                  // kind = `kind` when set, else type - `kind`
    std::int16_t kind;
    std::int16_t many_until;          // types up to this one get `many` clouds, later ones `few`
    std::uint8_t many, few;
    std::array<float, 3> colour;
    bool dark;                        // multiplied in (darkens), else added

    std::int16_t kind_of(std::int16_t type) const { return fixed_kind ? kind : std::int16_t(type - kind); }
    std::uint32_t count_of(std::int16_t type) const { return type <= many_until ? many : few; }
};

std::span<const CloudEmitter> cloud_emitters();
// The entries of one world folder, in table order (empty for most).
std::vector<const CloudEmitter*> cloud_emitters_of(std::uint32_t world);

// [SECTION] Components and resources

// One cloud sprite (its transform is local to the map root).
struct Cloud {
    std::uint32_t kind = 0;          // index into world::CloudFades
    glm::vec3 at{0.0f};              // home position
    float spin = 0;                  // degrees per second, signed
    float angle = 0;                 // start angle, degrees
    float bob = 0;                   // bob phase, milliseconds
    glm::vec3 anchor{0.0f};          // tested for visibility: the emitter object's position
    float seen = -INFINITY;          // elapsed seconds when last seen; -inf until first seen
    float fade = 0;                  // fade level, 0 upwards
};

// Resource: per cloud kind, the materials of fade steps 0 to 10 (step 0 is never shown).
struct CloudFades {
    std::vector<std::vector<assets::MaterialHandle>> kinds;
};

// [SECTION] The build

// The build's 32-bit xorshift generator.
struct CloudRandom {
    std::uint32_t state = 305419896u;
    std::uint32_t draw() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float fraction() { return float(draw() % 10000u) / 10000.0f; }
};

// One scattered cloud: its component and its uniform scale.
struct CloudPlace {
    Cloud cloud;
    float scale = 1;
};

// The clouds of a world folder's emitters around `objects`, in build order.
std::vector<CloudPlace> scatter_clouds(std::uint32_t world, std::span<const vorn::MapObj> objects);

// The fade material of step s (0..10) of an entry, with the plain and the inverted texture.
engine::render::StandardMaterial cloud_fade(const CloudEmitter& e, int step,
                                            std::optional<assets::ImageHandle> plain,
                                            std::optional<assets::ImageHandle> inverted);

// The cloud step of the map build: spawns the sprites under `root` hidden, and inserts
// world::CloudFades when the folder has emitters. The number of clouds.
std::size_t place_clouds(engine::ecs::Commands& commands, assets::Loader& loader, std::uint32_t world,
                         std::span<const vorn::MapObj> objects, engine::ecs::Entity root);

// [SECTION] Turning, pure parts

// The fade after a frame of `dt` seconds at time `t`: in while seen within 2 s (or ever seen
// when `enhanced`), out at 1 / 1.5 per second otherwise; capped at 1.25 when enhanced, else 1.
float next_fade(float fade, float seen, float t, float dt, bool enhanced);
// The fade step shown: fade x 8, truncated.
std::size_t fade_step(float fade);
// Whether a world point is in view: its projection exists, x and y in -1..1, depth in 0..1.
bool in_view(const glm::mat4& projection, const glm::mat4& camera_world, glm::vec3 world);

// [SECTION] The system (Update)

// Turns every cloud towards the camera, spins and bobs it, fades it by whether the camera
// sees its emitter; materials and visibilities are written only when they change.
void turn_clouds(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
                 std::optional<engine::ecs::Res<menu::Menu>> menu,
                 engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                    engine::ecs::With<player::OrbitCam>> cams,
                 engine::ecs::Query<const engine::render::GlobalTransform> globals,
                 std::optional<engine::ecs::Res<CloudFades>> fades,
                 engine::ecs::Query<engine::ecs::Mut<Cloud>, engine::ecs::Mut<engine::render::Transform>,
                                    engine::ecs::Mut<engine::render::Visibility>,
                                    engine::ecs::Mut<engine::render::MeshMaterial3d>> clouds,
                 engine::ecs::Local<bool> told_steps, engine::ecs::Local<std::optional<bool>> told_enhanced);

}  // namespace world
