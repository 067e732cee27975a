// The ambient scenery's shared pieces: the components and resources its systems pass between
// them, the per-system random draw, the UTC gust curve, the spawn tables and the pure steps
// (drop start, drop and sand meshes) that spawning and the per-frame systems share.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace vorn {
struct Terrain;
}

namespace ambience {

// [SECTION] Chance and wind

// One draw of a system's own xorshift state: a state of 0 takes `seed` first; the result is
// (x mod 10000) / 10000, in [0, 1).
float draw(std::uint32_t& state, std::uint32_t seed);

// A random state with its seed, for code that passes one around.
struct Rng {
    std::uint32_t state = 0;
    std::uint32_t seed = 1;
    float operator()() { return draw(state, seed); }
};

// The gust strength in [0, 1] at `t` seconds for a cycle of `period` seconds.
float gust(float t, float period);
// The seconds of the current UTC day (0 when the clock stands before 1970).
float utc_day_seconds();

// [SECTION] Components

enum class BoidState : std::uint8_t { Cruise = 0, Swoop = 1, Climb = 2 };
enum class BoidKind : std::uint8_t { Swooper = 0, Bat = 1, Drifter = 2 };

// One flock member.
struct Bird {
    glm::vec3 velocity{0.0f};  // units per second, z always 0
    float height = 0;          // above the ground (drifters)
    float speed = 0;           // cruising speed, units per second (drifters)
    glm::vec2 ahead{0.0f};     // three ticks ahead on its course (flyers); the others steer by it
    float heading = 0;         // radians (flyers)
    float climb = 0;           // units per tick (flyers)
    float pace = 1.0f;         // multiplier of the flying speed
    float phase = 0;           // the bat's flutter, radians
    BoidState state = BoidState::Cruise;
    BoidKind kind = BoidKind::Swooper;
};

// One leaf, snowflake or ember.
struct Leaf {
    glm::vec3 velocity{0.0f};  // units per second
    glm::vec3 spin{0.0f};      // radians per second about x, y and z
    bool facing = false;       // always faces the camera (snow)
};

// One raindrop.
struct Drop {
    glm::vec3 velocity{0.0f};  // units per second
    std::int32_t world = 0;    // the world folder number it was spawned for
};

// A splash on the ground. One that has ended stays hidden with no life left, to be laid again
// where another drop lands (with the same material): a steady rain spawns nothing.
struct Splash {
    float life = 20;   // ticks left
    float grow = 1;    // size factor, +0.03 a tick
    float width = 0;   // pixel width of its texture
    std::uint8_t look = 0;   // which of the rain's splash materials it shows
    glm::vec3 at{0.0f};      // where it was laid again
    bool laid = false;       // laid again this frame: the splash system moves and shows it
};

// One sandstorm layer, a child of the orbit camera.
struct Sand {
    glm::vec2 tiling{1.0f};
    float rate = 0;           // texture scroll per millisecond
    glm::vec2 offset{0.0f};   // kept in [0, 1)
    std::uint8_t layer = 0;   // 0 or 1
};

// A Bahamut swimming under the Dizizi sea.
struct Bahamut {
    float heading = 0;  // degrees about z (0 along +x)
    float turn = 0;     // degrees per tick
    float speed = 0;    // units per tick
    float life = 200;   // ticks left
    float pitch = 0;    // nose-down tilt, degrees
};

// A generated aurora curtain: its base point (x, y) and the ground height there.
struct AuroraLayer {
    glm::vec3 anchor{0.0f};
};

// [SECTION] Resources

// Whether the current map's ambience has been spawned.
struct Spawned {
    bool done = false;
};

// The Voveved fortress weather: 0 clear, 1 rain, 2 mist; rolled again at `next_roll`.
struct CryWeather {
    float next_roll = 0;  // app seconds
    std::uint8_t weather = 0;
};

// [SECTION] Tables

struct FlockRow {
    std::uint16_t first, last;  // map numbers
    std::string_view model;     // on map 7 the first of four fish models
    std::uint32_t members;
    float height;               // base height h
    float speed;                // v, units per second
    BoidKind kind;
};
std::span<const FlockRow> flock_rows();
const FlockRow* flock_of(std::uint16_t map);

enum class RainLook : std::uint8_t { Blend, Bright, Stretched };
struct RainRow {
    std::int32_t world;
    std::string_view texture;
    std::uint32_t drops;  // base count c
    RainLook look;
};
std::span<const RainRow> rain_rows();
const RainRow* rain_of(std::int32_t world);

enum class LeafLook : std::uint8_t { GreyMask, White };
struct LeafRow {
    std::uint16_t first, second;  // map numbers (the same twice for one map)
    std::string_view texture;
    std::string_view big;         // every tenth snowflake; empty for leaves
    glm::vec2 half;               // half size
    glm::vec2 half_big;
    LeafLook look;
    bool snow;
};
std::span<const LeafRow> leaf_rows();
const LeafRow* leaves_of(std::uint16_t map);

struct SandRow {
    std::string_view texture;
    glm::vec2 tiling;
    float rate;
    std::uint8_t layer;
};
std::span<const SandRow> sand_rows();

// [SECTION] Pure steps

// The start of a fresh raindrop near the hero.
struct DropStart {
    glm::quat rotation{1, 0, 0, 0};  // the drop's tilt
    glm::vec2 offset{0.0f};          // from the hero
    float lift = 0;                  // above the hero
    glm::vec3 velocity{0.0f};        // units per second
};
DropStart new_drop(std::uint32_t& state, std::int32_t world);
// The random state of the rain system and of its drops' starts.
inline constexpr std::uint32_t RAIN_SEED = 0x13579BDF;

// The drop streak: a vertical strip 40 units tall on the horizontal diagonal.
engine::render::Mesh rain_plane();
// The unit quad of a sand layer, its left edge showing the middle half of the texture.
engine::render::Mesh sand_quad();
// A leaf quad of half size `half` in its xy plane.
engine::render::Mesh leaf_quad(glm::vec2 half);

// The shown share of the drops on a world other than 35 with enhanced effects on, at T UTC seconds.
float shower_share(float t);

// [SECTION] Aurora

// The aurora's uniforms: p = (hue offset, speed, mote share, brightness), q.x = the camera's
// distance from the hero (the rest unread).
struct AuroraMat {
    glm::vec4 p{0.0f, 1.0f, 0.04f, 0.75f};
    glm::vec4 q{1736.0f, 0.0f, 0.0f, 0.0f};
};
// The custom material drawing `m`: the aurora shader in both stages, added to what is behind
// it, both faces, no depth writes.
engine::render::CustomMaterial aurora_material(const AuroraMat& m);
// Sets u_q.x of a material made by aurora_material.
void set_aurora_distance(engine::render::CustomMaterial& m, float distance);
float aurora_distance(const engine::render::CustomMaterial& m);

// Curtain cells are 600 units square; the map has 42 of them along each side.
inline constexpr float AURORA_CELL = 600;
inline constexpr std::int32_t AURORA_CELLS = 42;
struct CurtainCell {
    std::int32_t x = 0, y = 0;
    friend constexpr auto operator<=>(const CurtainCell&, const CurtainCell&) = default;
};
// The cells within three of each aurora object's cell, inside the map, each once and sorted.
std::vector<CurtainCell> aurora_cells(std::span<const glm::vec3> objects);
// The random state of a cell's curtain, before its four warm-up steps.
std::uint32_t curtain_seed(CurtainCell c);

// One generated curtain: 97 columns of five vertices, in the map's frame.
struct CurtainMesh {
    engine::render::Mesh mesh;
    glm::vec3 anchor{0.0f};
};
CurtainMesh curtain_mesh(CurtainCell c, const vorn::Terrain& terrain);

// The faint ground tint under the curtains at `t` wrapped seconds.
glm::vec3 aurora_tint(float t);

}  // namespace ambience
