// The Rirevo boss (monster 275) while he is in view: effects::rirevo::rirevo7 makes his eyes and
// staff glow, fires his two attacks at their frames, stirs the sea and stages his death and
// break-up (rirevo_death.cpp); effects::rirevo::ghosts draws his ghost dark (rirevo_ghosts.cpp).
// The effects they spawn run in the engine's Rirevo kind (engine/kinds/rirevo.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/cache.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "world/water.hpp"

namespace effects::rirevo {

inline constexpr std::uint16_t RIREVO = 275;
inline constexpr std::size_t DIE_ACTION = 6;
inline constexpr std::string_view GHOST_MODEL = "Monster/cundun_gone.bmd";
inline constexpr std::string_view PHOENIX_MODEL = "Skill/phoenix.bmd";
// Most sea-wave drops the boss leaves waiting for the sea: a burst of hostile frames cannot
// make the queue grow without end.
inline constexpr std::size_t MAX_SEA_DROPS = 1024;

// [SECTION] Break-up table

// One of the eight pieces Rirevo breaks into: its model, where it sits in the space of bone 4,
// how far above the ground a settling piece rests, and the mode and index its effect reads.
struct BreakRow {
    std::string_view model;
    glm::vec3 offset;
    float rest_offset;
    std::uint8_t mode, index;
};
inline constexpr BreakRow BREAK_UP[] = {
    {"Monster/cd71h.bmd", {39.0f, -7.5f, -0.5f}, -130, 3, 3},
    {"Monster/cd71a.bmd", {24.0f, -7.5f, 32.5f}, -130, 3, 4},
    {"Monster/cd71b.bmd", {24.0f, -8.5f, -32.5f}, -130, 3, 5},
    {"Monster/cd71c.bmd", {-0.5f, 4.0f, 0.5f}, -130, 2, 6},
    {"Monster/cd71d.bmd", {-2.5f, -22.0f, 54.0f}, -130, 3, 1},
    {"Monster/cd71e.bmd", {-4.5f, -24.5f, -53.0f}, -130, 3, 2},
    {"Monster/cd71f.bmd", {-136.0f, -153.5f, 0.0f}, -10, 4, 2},
    {"Monster/cd71g.bmd", {-135.0f, -153.0f, 0.0f}, -130, 5, 2},
};
static_assert(std::size(BREAK_UP) == 8, "eight pieces");

// [SECTION] State

// A dying Rirevo's progress: effect ticks since met dying, the stage (0 new, 1 staff gone,
// 2 burst done, 3 broken apart) and the die action's frames per tick at entry.
struct Death {
    std::uint32_t ticks = 0;
    std::uint8_t stage = 0;
    float rate = 0;
};

// The boss system's memory between runs, per Rirevo in view. Latch: 0 an attack may fire,
// 1 and 2 the steps of attack 2, 3 done (a newly met Rirevo starts at 3).
struct Boss {
    std::unordered_map<engine::ecs::Entity, std::uint8_t> latches;
    std::unordered_map<engine::ecs::Entity, Death> deaths;
    std::vector<glm::mat4> pose;  // scratch, kept so a steady frame allocates nothing
    bool warned_phoenixes = false;  // the phoenix model is missing: said once, not at every attack
};

// Component on the ghost model: its dark skins and black core, built on its first run.
struct Ghost {
    struct Shell {
        assets::MeshHandle dark;  // the dark skin, a copy of the mesh
        std::size_t mesh = 0;     // the model mesh it copies
        assets::MeshHandle core;  // the shrunken black core
    };
    std::vector<Shell> shells;
    std::optional<assets::MaterialHandle> core_material;
    float opacity = 1;       // the core's alpha
    std::uint32_t tick = 0;  // the scene tick stamp up to which it has faded
};

// [SECTION] Pure rules

// The death frame after `ticks` effect ticks at `rate` frames a tick: up by rate while at most
// 6, by four times the rate above, capped at `cap`.
float death_frame(std::uint32_t ticks, float rate, float cap);
// The last frame the death may reach: the die action's frame count (less 1 when locked, at
// least 1) less 0.01; 0.99 for a model with fewer than 7 actions.
float death_cap(const vorn::Bmd* model);
// The heading of a turned model in degrees: atan2(fx, -fy) of (0, -1, 0) turned by `q`.
float facing(const glm::quat& q);
// A ripple mark (cell x, cell y, radius, strength) as a drop into the sea's waves.
world::WaveDrop sea_drop(std::int32_t cell_x, std::int32_t cell_y, std::int32_t radius, std::int32_t strength);
// The core's fade over the scene ticks from `ghost.tick` to `stamp`: 0.02 a tick once the
// model's frame is past 3, down to the first value not above 0.2.
void fade_core(Ghost& ghost, std::uint32_t stamp, float frame);

// [SECTION] Systems (Update, the Tick phase, while playing)

using Rirevos = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform,
                                   engine::ecs::Mut<assets::Animated>, engine::ecs::Opt<const assets::Fade>,
                                   engine::ecs::Mut<engine::render::Visibility>>;
using HeldModels = engine::ecs::Query<const Held, const engine::ecs::ChildOf, engine::ecs::Mut<engine::render::Visibility>,
                                      engine::ecs::Without<actors::Actor>>;

void rirevo7(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::Res<engine::time::Time<>> time,
             engine::ecs::ResMut<Quake> quake, Rirevos rirevos, HeldModels held, engine::ecs::Local<Boss> boss,
             std::optional<engine::ecs::ResMut<world::SeaWaves>> sea, engine::ecs::MessageWriter<audio::SfxAt> sounds,
             engine::ecs::ResMut<Roll> roll);

// The ghosts' scratch, kept so re-posing them allocates nothing.
struct GhostScratch {
    std::vector<glm::mat4> pose, core;
    vorn::Skinned skinned;
};

void ghosts(Fxs fxs, engine::ecs::Query<engine::ecs::Entity, const assets::Animated, engine::ecs::Mut<Ghost>> ghosts,
            engine::ecs::Local<GhostScratch> scratch);

namespace internal {
// Everything one Rirevo's run may touch.
struct BossRun {
    Fxs& fxs;
    Quake& quake;
    Roll& roll;
    engine::ecs::MessageWriter<audio::SfxAt>& sounds;
    world::SeaWaves* sea;
    const std::vector<glm::mat4>& pose;
    bool& warned_phoenixes;
};
// The point `local` of bone `bone` of the pose through the Rirevo's transform; his origin
// when the pose has that many bones or fewer.
glm::vec3 bone_point(const BossRun& run, const engine::render::Transform& t, std::size_t bone, glm::vec3 local);
// The dying branch for one Rirevo in his die action.
void death(BossRun& run, engine::ecs::Entity e, const engine::render::Transform& t,
           engine::ecs::Mut<assets::Animated>& anim, engine::ecs::Mut<engine::render::Visibility>& visibility, Death& d,
           std::uint32_t ticks, HeldModels& held);
void push_drop(BossRun& run, const world::WaveDrop& drop);
}  // namespace internal

}  // namespace effects::rirevo
