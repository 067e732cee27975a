// effects::joint_ticks: once per effect tick every joint ages, runs its kind's step and the
// steps common to every kind (speed, fade, head glow, trail, middle glow); what the joints
// emit is queued and appended after they all moved; finished joints that were drawn leave.
// With the geometry the kinds share (heading, turn10) and effects::joint_spark.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"

namespace effects {

// The sound files the joints play, read ahead on entering the world.
inline constexpr std::string_view ENERGY_SOUND = "Sound/pEnergy.wav", METEOR_SOUND = "Sound/eMeteorite.wav";
inline constexpr std::array<std::string_view, 2> JOINT_SOUNDS = {ENERGY_SOUND, METEOR_SOUND};

// What one sub-tick's joints emit, appended once they all moved; the spirit scans are kept
// over every sub-tick of the frame and written after the last.
struct JointQueues {
    std::vector<Particle> particles;
    std::vector<TerrainLight> lights;
    std::vector<J> joints;
    std::vector<evil_spirit::SpiritScan> scans;
    // Empties the queues of one sub-tick (not the scans).
    void clear() {
        particles.clear();
        lights.clear();
        joints.clear();
    }
};

// What a kind's step may use beside its joint.
struct JointStep {
    JointQueues& out;
    const Bodies& bodies;
    const Buffs& buffs;
    const world::Map* map;                              // none: the ground is at height 0
    engine::ecs::MessageWriter<audio::SfxAt>* sounds;   // none: sounds are dropped
    Roll& roll;
    std::uint32_t stamp;                                // the sub-tick's tick stamp
    SpiritHeads* spirits = nullptr;                     // the scene's spirit map (joint_tick sets it)
};

// A kind's step for one tick (after age and life moved): the trail point it produced, if any.
std::optional<TrailPoint> joint_step(Joint& j, std::int32_t old_life, JointStep& step);

// The steps every kind shares, after its own: speed, fade, head glow, trail, middle glow.
void common_steps(Joint& j, const std::optional<TrailPoint>& point, JointQueues& out);

// One sub-tick with tick stamp `stamp`: every joint moves, the finished drawn ones leave, and
// the queued lights, particles (with their explosion points) and joints are appended.
void joint_tick(Scene& scene, JointStep& step);

// Heading in the ground plane in degrees of (dx, dy); a heading `a` points along (sin a, -cos a).
float heading(float dx, float dy);
// `cur` turned 10 degrees toward `tgt` the way the spirits turn (both degrees).
float turn10(float cur, float tgt);

// Adds a spark ribbon at `point` flying along `dir` (two draws: its life and its speed).
void joint_spark(Scene& scene, Roll& roll, glm::vec3 point, glm::vec3 dir);

// Update, in the effect chain after the particle tick; the spirit scans of the frame's
// sub-ticks are written after the last, in the order queued.
void joint_ticks(engine::ecs::Res<Clock> clock, std::optional<engine::ecs::Res<world::Map>> map,
                 engine::ecs::Res<Buffs> buffs, engine::ecs::ResMut<Scene> scene, Bodies bodies,
                 engine::ecs::MessageWriter<audio::SfxAt> sounds, engine::ecs::MessageWriter<evil_spirit::SpiritScan> scans,
                 engine::ecs::ResMut<Roll> roll, engine::ecs::Local<JointQueues> queues);

}  // namespace effects
