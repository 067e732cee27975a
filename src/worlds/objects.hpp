// What the client knows about the objects of each world folder: model files, looks (glowing,
// sliding, shining, hidden meshes), lights, glints, seats, the objects one map hides or adds,
// and the props of the hall on map 2 with how they come to rest. Constant tables behind pure
// functions; only has_model looks at files and extra_objects logs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "vorn/terrain.hpp"
#include "worlds/worlds.hpp"

namespace worlds {

// [SECTION] Types

// The look of an object type; field defaults are those of a type the table does not change.
struct Look {
    bool slides = false;                 // the texture slides
    float period = 0;                    // ms
    std::array<float, 2> slide{};        // texture offset per ms along u, v
    std::uint8_t rule = 0;               // variant rule 0, 1 or 2
    std::array<float, 4> light{1, 0, 0, 0};  // l0 light factor, l1..l3 light-rule values (l3: turn)
    float brightness = 0;                // added to the object's light
    bool special = false;
    std::int8_t special_texture = 0;     // -2 or below: any texture
    bool shine = false;
    std::uint8_t shine_mesh = 0;
    bool only = false;
    std::uint8_t only_mesh = 0;
    bool hide = false;
    std::uint8_t hide_mesh = 0;
    bool curtain = false;
};

// One light an object type carries.
struct LightRow {
    std::uint32_t kind = 0;              // flicker kind 0..3
    std::array<float, 4> p{};            // flicker p1..p4
    std::array<float, 3> offset{};       // world units, object frame
    std::array<float, 3> colour{};
    float radius = 0;                    // cells
    float per_scale = 0;                 // cells per unit of object scale
    bool fire = false;
    bool live = false;
};

// One glow sprite an object type carries.
struct GlintRow {
    std::string_view texture;
    float a = 0, b = 0;                  // size per flicker value, base size
    std::uint32_t kind = 0;
    std::array<float, 4> p{};
    std::array<float, 3> offset{};
    std::array<float, 3> colour{};
    float c = 0;
    std::int16_t bone = -1;              // negative: no bone
    bool flag = false;                   // the flicker also scales the colour
};

struct Seat {
    bool directed = false;
    Pose pose = Pose::Sit;
    float height = 80;
    friend constexpr bool operator==(const Seat&, const Seat&) = default;
};

// How a hall prop comes to rest: level at a height, or against a wall facing (dx, dy).
struct Level {
    float height = 0;
};
struct Against {
    float dx = 0, dy = 0;
};
using Rest = std::variant<Level, Against>;
enum class Wall : std::uint8_t { Y63 = 0, X202 = 1 };
enum class Hold : std::uint8_t { Up = 0, Down = 1 };

// [SECTION] Lookups

std::optional<std::string> object_file(std::uint32_t world, std::int16_t type);
std::optional<std::string> object_model(std::uint32_t world, std::int16_t type);
std::optional<std::string> dodiduze(std::int16_t type);
[[nodiscard]] bool has_model(std::int16_t type);
std::optional<Look> object_look(std::uint32_t world, std::int16_t type);
std::vector<LightRow> object_lights(std::uint32_t world, std::int16_t type);
std::vector<GlintRow> object_glints(std::uint32_t world, std::int16_t type);
std::optional<Seat> operate(std::uint32_t world, std::int16_t type);
bool hidden(std::uint16_t map, const vorn::MapObj& object);
std::vector<vorn::MapObj> extra_objects(std::uint16_t map, const vorn::Terrain& terrain);
// The same with the gate model's presence given (extra_objects asks has_model(24107)).
std::vector<vorn::MapObj> extra_objects(std::uint16_t map, const vorn::Terrain& terrain, bool new_gate);
std::vector<std::pair<vorn::MapObj, Rest>> hall_props(bool crest, float k, const vorn::Terrain& terrain);
glm::vec3 settle(std::span<const glm::vec3> vertices, const Rest& rest, bool item);

// [SECTION] The tables as written, for tests

struct LookRow {
    std::uint32_t world;
    std::int16_t type;
    Look look;
};
struct LightKey {
    std::uint32_t world;
    std::int16_t type;
    LightRow row;
};
struct GlintKey {
    std::uint32_t world;
    std::int16_t type;
    GlintRow row;
};
struct SeatRow {
    std::uint32_t world;
    std::int16_t type;
    bool directed;
    Pose pose;
    float height;
};
struct HiddenRow {
    std::int16_t type;
    float x, y;  // cells
};
struct Span {
    std::int16_t first, last;
    std::string_view name;
};
struct ModelRow {
    std::uint32_t world;
    std::int16_t bound;
    std::span<const Span> except;  // names unused
};

std::span<const LookRow> look_rows();
std::span<const LightKey> light_rows();
std::span<const GlintKey> glint_rows();
std::span<const SeatRow> seat_rows();
std::span<const HiddenRow> hidden_rows();
std::span<const Span> dodiduze_rows();
std::span<const ModelRow> model_rows();
std::span<const std::string_view> item_models();   // table A
std::span<const std::string_view> added_models();  // table B

}  // namespace worlds
