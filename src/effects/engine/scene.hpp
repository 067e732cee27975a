// effects::Scene, the immediate-mode effect world: the lists of particles, joints, ground marks,
// cylinders and terrain lights that effect systems push every tick, the explosion points, the
// per-tick maps of the cast queue and the joints, the sprite batches and the model meshes; with
// the rules for adding to it (the caps) and Scene::drive. Also effects::LevelUps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/engine/records.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/mesh.hpp"

namespace effects {

// Most particles the scene holds; a push onto a full list is skipped.
inline constexpr std::size_t MAX_PARTICLES = 3000;
// Most joints, explosion points and per-tick records the scene holds: a server that keeps
// casting cannot make the client hold unbounded effects. A push beyond is dropped with one
// warning per run.
inline constexpr std::size_t MAX_JOINTS = 4096;
inline constexpr std::size_t MAX_BOOMS = 1024;
inline constexpr std::size_t MAX_TICK_RECORDS = 4096;
// Largest trail whose room a new joint asks the spare trails for; longer ones grow as they go.
inline constexpr std::uint64_t MAX_TRAIL_ROOM = 4096;

// The key of one sprite batch: a texture path and a blend mode.
struct BatchKey {
    std::string_view texture;
    Blend blend = Blend::Add;
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const noexcept {
        return std::hash<std::string_view>{}(k.texture) * 31 + std::size_t(k.blend);
    }
};

// One sprite batch: the entity that shows it, its mesh, and whether it got quads last time.
struct BatchEntry {
    engine::ecs::Entity entity;
    engine::asset::Handle<engine::render::Mesh> mesh;
    bool used = false;
};

// A spirit joint's head as the effects that ride it read it.
struct SpiritHead {
    glm::vec3 head{0.0f};
    glm::vec3 dir{0.0f};
    float bright = 0;  // the joint colour's red
};

// The spirit map: joint id -> the head of a spirit joint at least 80 wide, refilled every
// joint tick. A flat list that keeps its room, so refilling it allocates nothing.
struct SpiritHeads {
    std::vector<std::pair<std::uint32_t, SpiritHead>> list;

    // The head of joint `id`; null when this tick has none.
    const SpiritHead* find(std::uint32_t id) const {
        for (const auto& [k, v] : list)
            if (k == id) return &v;
        return nullptr;
    }
    // Joint ids are unique, so an entry is only ever added once a tick.
    void insert(std::uint32_t id, const SpiritHead& h) { list.emplace_back(id, h); }
    void clear() { list.clear(); }
    std::size_t size() const { return list.size(); }
};

// The last cast queued for a caster.
struct LastCast {
    std::uint16_t skill = 0;  // 150 is kept as 50
    std::uint32_t tick = 0;
};

// A sea-surface wave asked for a tile, with the two values the world's waves take.
struct WaveAsk {
    std::int32_t x = 0, y = 0;
    std::int32_t a = 0, b = 0;
};

// Resource: the immediate-mode effect world. Lives for the whole run; a wipe empties it except
// `batches` and `model_meshes`.
struct Scene {
    std::vector<Particle> particles;     // at most MAX_PARTICLES
    std::vector<Joint> joints;
    std::vector<GroundMark> marks;       // emptied by the clock on every frame with ticks
    std::vector<Cylinder> cylinders;     // likewise
    std::vector<TerrainLight> lights;    // likewise
    std::vector<glm::vec3> booms;        // explosion points whose sound is due this frame
    std::vector<std::pair<engine::ecs::Entity, bool>> shields;  // shields raised this tick (true: magic)
    std::vector<WaveAsk> waves;
    std::unordered_map<BatchKey, BatchEntry, BatchKeyHash> batches;  // kept for the run
    std::unordered_map<std::string, std::vector<engine::asset::Handle<engine::render::Mesh>>> model_meshes;
    SpiritHeads spirits;                 // emptied every joint tick
    std::unordered_map<engine::ecs::Entity, LastCast> casts;
    std::unordered_map<engine::ecs::Entity, std::uint32_t> acted;  // entity -> tick the queue last acted
    std::vector<std::pair<engine::ecs::Entity, bool>> rirevo_casts;  // caster, the skill was 201
    std::uint8_t novas = 0;
    std::uint32_t tick = 0;        // the effect tick records pushed now belong to
    std::uint32_t next_joint = 0;  // the last joint id handed out
    std::uint32_t ice_tick = 0;    // the tick the falling-ice landing last sounded
    std::uint8_t cast_stage = 0;   // charge stage of the skill 40 cast being spawned

    Scene() { particles.reserve(MAX_PARTICLES); }

    // Appends a particle unless MAX_PARTICLES are held; true when it was added.
    bool push(const Particle& p);
    // Appends a joint with an empty trail, age 0, drawn false and the next id; that id, or
    // none when MAX_JOINTS are held (warned once).
    std::optional<std::uint32_t> add_joint(const J& j);
    // Appends an explosion point unless MAX_BOOMS are held (warned once).
    void boom(glm::vec3 at);
    // Appends a record of this tick unless its list holds MAX_TICK_RECORDS (warned once).
    void mark(const GroundMark& m);
    void cylinder(const Cylinder& c);
    void light(const TerrainLight& l);

    // Removes, keeping the order of the rest, every joint whose life is below 0 and that was
    // drawn; their trails' room is kept for the next joints added.
    void remove_finished();

    // Moves the head of the first joint with `id` to `point` (the direction follows the move
    // unless it has no length), keeps it alive two more ticks and lays a trail point. Nothing
    // when no joint has the id; the joint's kind is not checked.
    void drive(std::uint32_t id, glm::vec3 point);

    // Empties every list and map but the batches and model meshes.
    void wipe();

    bool warned_joints = false, warned_booms = false, warned_records = false;
    bool warned_heads = false;  // Rirevo's dragon-head model is missing

private:
    std::vector<TrailRing> spare_trails_;  // the room of finished joints' trails, reused by add_joint
};

// Resource: levels to celebrate with the level-up look, and the last level seen.
struct LevelUps {
    std::vector<std::uint16_t> queue;  // oldest first, at most five
    std::uint32_t countdown = 0;       // effect ticks before the next burst may start
    std::uint16_t last = 0;
};

}  // namespace effects
