// The fires on map objects: the sprites the fire systems spawn and animate themselves (not
// through the effect engine), the prebuilt material lists they swap between, and the rules
// every emitter shares: its own 25-a-second tick, its own random draw, the holder entity its
// sprites hang under, the 2400-unit distance rule and the billboards. The markers they read
// are placed by the map build (world/objects.hpp, world/emitters.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/transform.hpp"

namespace fire {

// [SECTION] Sprites

inline constexpr std::size_t GLOW = std::numeric_limits<std::size_t>::max();  // Flame::list of a glow

// A brazier flame, or the brazier's steady glow (list GLOW).
struct Flame {
    std::size_t list = GLOW;
    float life = std::numeric_limits<float>::infinity();  // ticks left
    float scale = 0;
    float shrink = 0;  // size lost per tick
    float rise = 0;    // height gained per tick
    float angle = 0;   // spin about the view axis, degrees
    float alpha = 1;   // brightness level 0..1
};

// A torch sprite from the four-frame sheet.
struct Ember {
    std::size_t list = 0;  // which of Look::torch_frames
    float life = 24;
    float scale = 1;
    float lift = 0;
    glm::vec3 velocity{0.0f};
    std::uint8_t kind = 0;  // 0 animated and shrinking, 1 grows from tiny, 2 and 3 grow and drift
};

// A pyre sprite.
struct Blaze {
    float life = 24;
    float scale = 1;
    glm::vec2 drift{0.0f};
    float rise = 0;
};

struct Puff {
    float life = 0;
    float scale = 0;
    float rise = 0;
    float angle = 0;
    bool dark = false;
};

struct Spark {
    float life = 0;
    float scale = 0;
};

struct Bubble {
    float life = 0;
    float scale = 0;
    float frame = 0;  // ticks of its animation so far
};

// [SECTION] Resources

using Level = std::vector<assets::MaterialHandle>;

struct Look {
    std::array<Level, 3> fires;           // brazier flames, levels 0..=10
    Level smoke_glow;                     // levels 0..=20
    Level smoke_dark;                     // alpha 0..1 in tenths
    std::array<Level, 6> torch_frames;    // by brightness, four frames each
    assets::MeshHandle quad;              // default until made
    glm::vec2 sheet_size{112, 28};        // the torch sheet's pixels
    bool ready = false;                   // the brazier lists are built
    // The smoke's and the torches' lists were made: once, also when their pictures are missing
    // (the loader remembers a missing file, so asking again every frame only costs).
    bool smoke_made = false, torches_made = false;
};
// Each kit is made once (`made`), also when its picture is missing.
struct Pyres {
    Level levels;
    assets::MeshHandle quad;
    float width = 64;
    bool made = false;
};
struct Sparks {
    Level levels;
    assets::MeshHandle quad;
    float width = 64;
    bool made = false;
};
struct Bubbles {
    Level frames;
    assets::MeshHandle quad;
    float width = 64;
    bool made = false;
};

// [SECTION] Shared rules

// The seeds of the systems' random states.
inline constexpr std::uint32_t BURN_SEED = 0x2545F491, KINDLE_SEED = 0x0F1E2E01, PYRE_SEED = 0x7E1F0E00,
                               PUFF_SEED = 0x5EED5A0E, BUBBLE_SEED = 0x00B0BB1E, SPARKLE_SEED = 0x5BA2C1E5,
                               RISE_SEED = 0x0BAD5EED, SPARKS_SEED = 0x1D2E3F40, SPOTS_SEED = 0x0F1A3E24;
inline constexpr float REACH = 2400;  // emitters farther from the hero (on X and Y) stay quiet

std::uint32_t xorshift(std::uint32_t x);
// One draw: the state advances by one xorshift step; (x mod 10000) / 10000.
float draw(std::uint32_t& state);

// An emitter's 25-a-second tick: add a frame, then take whole ticks.
struct Ticker {
    float acc = 0;
    // The number of ticks this frame of `dt` seconds runs.
    int take(float dt);
};

// Whether a marker at `at` emits with the hero at `hero` (every marker when there is none).
bool near(glm::vec3 at, std::optional<glm::vec3> hero);

// The holder an emitter's sprites hang under: one per parent, the last one remembered.
struct Holder {
    std::optional<std::pair<engine::ecs::Entity, engine::ecs::Entity>> kept;  // (parent, holder)
    engine::ecs::Entity under(engine::ecs::Commands& commands, engine::ecs::Entity parent);
};

// An additive, unlit, two-sided material of a texture under the data folder, tinted by
// `colour` (values above 1 brighten); none when the texture does not load.
std::optional<assets::MaterialHandle> additive(assets::Loader& loader, const std::filesystem::path& path,
                                               glm::vec3 colour);
// The additive materials of `path` at grey i/10 for i = a..=b, leaving out failures.
Level levels(assets::Loader& loader, const std::filesystem::path& path, int a, int b);
// The loaded (not raw) pixel size of a data texture.
std::optional<glm::vec2> texture_size(assets::Loader& loader, const std::filesystem::path& path);

// The camera's rotation in the map root's frame (identity without a root transform).
glm::quat shared_billboard(const glm::quat& camera, const std::optional<glm::quat>& root);
// The rotation of a sprite at `at` in its brazier's frame facing `eye` (the camera carried
// into that frame), +Z up, then spun about its own Z by `angle` degrees.
glm::quat facing(glm::vec3 at, glm::vec3 eye, float angle);

// The level index of a value in [0, 1] at ten steps, halves away from zero.
std::size_t level_of(float alpha);

}  // namespace fire
