// Simulated cloth on skinned models: the five kinds of cloth, the particle grid of one cloth
// and its step, and the component a model carries while it wears cloth. The step and layout
// are plain functions over cloth::Sim so they can be tested and measured without an app.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/asset/handle.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/mesh.hpp"

namespace cloth {

// Shape bits.
inline constexpr std::uint8_t CURVED = 1;   // bowed across the width
inline constexpr std::uint8_t FLAT = 2;     // no depth at rest
inline constexpr std::uint8_t TAPERED = 4;  // top row 0.6 of the width

enum class WindMode : std::uint8_t { Plain = 0, Lift = 1, Flutter = 2 };

// A sphere the cloth is pushed out of; the offset is a cloth point on `bone`.
struct Collider {
    glm::vec3 offset;
    float radius;
    std::uint16_t bone;
};

struct Spec {
    std::string_view texture;  // under the game-data folder
    std::span<const Collider> colliders;
    std::uint16_t bone;  // pin bone of the top row
    std::uint8_t cols, rows;
    float width, length;
    glm::vec3 offset;  // top row from the pin bone, a cloth point
    std::uint8_t shape;
    WindMode wind_mode;
    bool heavy, additive, glowing;
    std::uint8_t flutter_base, flutter_range;  // hundredths
};

inline constexpr std::array<Collider, 2> COLLIDERS_A{{{{-10, 20, 20}, 27, 17}, {{10, 20, 20}, 27, 17}}};
inline constexpr std::array<Collider, 4> COLLIDERS_B{
    {{{-10, -10, -10}, 25, 17}, {{10, -10, -10}, 25, 17}, {{-10, -10, 20}, 27, 17}, {{10, -10, 20}, 27, 17}}};
inline constexpr std::array<Collider, 1> COLLIDERS_C{{{{0, -15, -20}, 30, 2}}};
inline constexpr std::array<Collider, 1> COLLIDERS_D{{{{0, 0, 40}, 30, 10}}};

// Spec 1 to 5: the Dark Lord's two streamers, the cape, the bare-shoulder cloth, kind 77's.
inline constexpr std::array<Spec, 5> SPECS{{
    {"Monster/iui06.jpg", COLLIDERS_A, 20, 6, 5, 30, 70, {0, 0, 20}, CURVED | TAPERED, WindMode::Flutter, false, false, true, 10, 50},
    {"Monster/iui06.jpg", COLLIDERS_A, 20, 5, 5, 30, 70, {0, 5, 18}, CURVED | TAPERED, WindMode::Flutter, false, true, false, 8, 40},
    {"Player/DarklordRobe.tga", COLLIDERS_B, 19, 10, 10, 180, 180, {0, 8, 10}, CURVED | TAPERED, WindMode::Plain, false, false, false, 0, 0},
    {"Player/kaa.tga", COLLIDERS_C, 18, 5, 5, 50, 90, {0, 10, -5}, FLAT | TAPERED, WindMode::Plain, true, false, false, 0, 0},
    {"Monster/magic_H.tga", COLLIDERS_D, 10, 5, 12, 15, 240, {0, -10, 0}, 0, WindMode::Lift, false, false, false, 0, 0},
}};

// bone * 1000 + cols * 10 + rows: a model's cloths are known by the list of their keys.
constexpr std::uint32_t key(const Spec& s) { return std::uint32_t(s.bone) * 1000 + s.cols * 10u + s.rows; }

struct Link {
    float min = 0;  // 0.8 x rest
    float rest = 0;
    std::uint16_t a = 0, b = 0;
    bool spring = false, relax = false, chain = false;
    bool operator==(const Link&) const = default;
};

// How the step walks a cloth's links (step.cpp).
struct Plan;

// Particle state, row-major.
struct Sim {
    std::vector<glm::vec3> pos, vel, acc;
    std::vector<Link> links;
    // Made by the step from the links, and made again whenever they change.
    std::shared_ptr<const Plan> plan;
};

using MeshHandle = engine::asset::Handle<engine::render::Mesh>;

struct Hung {
    Spec spec;
    Sim sim;
    MeshHandle mesh;
    MeshHandle shadow_mesh;
    engine::ecs::Entity mesh_entity;
    engine::ecs::Entity shadow_entity;
};

struct LightPoint {
    glm::vec3 pos;
    float size;
    float brightness;
};

// Component on a model that carries cloth; only this module inserts or removes it.
struct Cloth {
    std::vector<Hung> hung;
    std::vector<LightPoint> lights;  // of the last frame; empty unless a glowing cloth shows
    // The wanted keys it was built for: a spec left out for a missing pin bone must not make
    // the model rebuild (and log) on every frame.
    std::vector<std::uint32_t> keys;
};

// The 32-bit xorshift every cloth draws from (0 becomes 0x2545F491 on the first draw).
struct Rng {
    std::uint32_t seed = 0;
    std::uint32_t draw();
};

// Once per frame, before the models.
struct Frame {
    float k = 1;      // min(25 dt, 1)
    float h = 0.005f; // substep
    float wind = 0;   // the shared wind after this frame's walk
    float pulse = 0.4f;
    float ms = 0;
    std::int64_t gust = 0;  // changes every 0.4 s
};
// Walks `wind` (kept across frames) and gives the frame's values.
Frame begin_frame(float delta, double elapsed, Rng& rng, float& wind);

// Who a model is, as far as its cloth goes.
struct Wearer {
    std::optional<std::uint16_t> monster_kind;  // set for monsters
    std::uint32_t class_ = 0;                   // characters only
    bool cape = false;                          // has a part made for the cape item
    bool slot3_empty = false;                   // the fourth worn-gear slot is empty
};
// The specs a model wants, in order.
std::vector<const Spec*> wanted(const Wearer& w, bool zeruz);

// The point (X, Y, Z) of cloth coordinates on a bone, in model space.
glm::vec3 cloth_point(const glm::mat4& bone, glm::vec3 p);
// The place of the top row's particle k this frame, and of a collider's centre.
glm::vec3 pin_point(const Spec& s, std::size_t k, std::span<const glm::mat4> bones, const glm::mat4& model);
glm::vec3 collider_point(const Collider& c, std::span<const glm::mat4> bones, const glm::mat4& model);
// Rest position of particle i relative to the pin bone.
glm::vec3 rest_point(const Spec& s, std::size_t i);
// The links of a cloth in build order; rest lengths times `scale`.
std::vector<Link> make_links(const Spec& s, float scale);
// A new sim laid out at its pin bone (bones[s.bone]) carried into the world by `model`.
// Precondition: s.bone < bones.size().
Sim lay_out(const Spec& s, std::span<const glm::mat4> bones, const glm::mat4& model, float scale);
// Lays an existing sim out again (a torn cloth), keeping its links.
void relay(const Spec& s, Sim& sim, std::span<const glm::mat4> bones, const glm::mat4& model);

enum class Stepped : std::uint8_t { Skipped, Stepped, Torn };
// Five substeps of one cloth; Skipped (nothing touched) when a bone it needs is missing.
Stepped step(const Spec& s, Sim& sim, std::span<const glm::mat4> bones, const glm::mat4& model,
             glm::vec3 wind_dir, const Frame& f, Rng& rng);

// The light points of a glowing cloth, appended to `out`.
void add_lights(const Spec& s, const Sim& sim, float fade, float pulse, std::vector<LightPoint>& out);

// A particle projected onto the ground along the shadows' slanted light (o: the model's place).
glm::vec3 shadow_point(glm::vec3 p, glm::vec3 o, float ground);

// The mesh of a cloth grid: positions at the origin, rewritten every frame.
engine::render::Mesh grid_mesh(std::size_t cols, std::size_t rows);

}  // namespace cloth
