// aim_touch::draw: the ground a finger-aimed skill will cover, drawn on the terrain while the
// aim lasts: a translucent fill, a bright thin outline, a dark wide outline and, for area and
// teleport aims, a faint disc of the skill's range round the hero. Full strength until the
// aim's first cast, then a flash that fades in 0.4 s, again when the aim turns past 15
// degrees (aim_touch::Ping). The shapes and the flash are pure functions; the system drapes
// them through aim_touch::Mesh2 under the map's root.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/color.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/aim_touch/aim.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace skills {
struct Skills;
}

namespace aim_touch {

using engine::render::Color;

// [SECTION] The four parts

struct PartRow {
    std::uint8_t part;
    float lift;  // world units above the terrain
    Color ok, bad;
    bool additive;  // else alpha blended
};
// clang-format off
inline constexpr PartRow PARTS[] = {
    {0, 4, Color::srgb(1.0f, 0.78f, 0.3f, 0.16f),  Color::srgb(1.0f, 0.3f, 0.25f, 0.16f), false},  // the fill
    {1, 6, Color::srgb(1.0f, 0.92f, 0.55f, 1.0f),  Color::srgb(1.0f, 0.35f, 0.3f, 1.0f),  true},   // thin outline
    {2, 6, Color::srgb(0.6f, 0.38f, 0.06f, 1.0f),  Color::srgb(0.45f, 0.1f, 0.08f, 1.0f), true},   // wide outline
    {3, 4, Color::srgb(1.0f, 0.78f, 0.3f, 0.06f),  Color::srgb(1.0f, 0.3f, 0.25f, 0.06f), false},  // range disc
};
// clang-format on
static_assert(std::size(PARTS) == 4, "four drawn parts");

// Component of each drawn part.
struct Aimer {
    std::uint8_t part = 0;
    engine::asset::Handle<engine::render::StandardMaterial> ok, bad;
    Color ok_colour, bad_colour;  // at full strength
};

// The material of a part at full strength.
engine::render::StandardMaterial part_material(const PartRow& row, bool bad);

// A new mesh in the store with no triangles yet, for a draped part to be filled later.
engine::asset::Handle<engine::render::Mesh> empty_mesh(engine::asset::Assets<engine::render::Mesh>& meshes);
// Writes a draped builder into `mesh`: its positions and triangles, every normal straight up
// in the map frame.
void fill(engine::render::Mesh& mesh, const Mesh2& built);

// [SECTION] The flash

// Resource: the flash state of the aim being drawn.
struct Ping {
    std::optional<std::uint64_t> finger;
    std::optional<float> cast_seen;
    std::optional<float> pinged_at;
    std::optional<float> moved_at;
    glm::vec2 last_at{0};
    std::optional<glm::vec2> dir;
    bool cast = false;
};

// How strongly the drawing shows and whether the range disc does.
struct Flash {
    float glow = 1;
    bool fresh = true;
};
// One frame of the flash: `last_cast` the hero's last-cast time, `dir` the resolved ground
// direction, `now` the frame clock. Logs the cast's ping.
Flash flash(Ping& ping, const Aiming& aim, std::optional<float> last_cast, glm::vec2 dir, float now);

// [SECTION] Shapes

// What is drawn for an aim: Teleport as an Area of size 0.8, Target as a Sweep 0.2 / 0.2 of
// its reach; `cancelled` for a Teleport dragged back onto its pad.
struct Drawn {
    Shape shape;
    bool cancelled = false;
};
Drawn drawn_shape(const Aiming& aim);

// The four parts' triangles for a drawn shape at ground point `q`, direction `g`, with the
// hero standing at `hero` (map frame, world units).
std::array<Mesh2, 4> geometry(const Shape& shape, glm::vec2 q, glm::vec2 g, glm::vec2 hero, const Height& height);

// [SECTION] The system

using AimWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using AimCams = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                   engine::ecs::With<player::OrbitCam>>;
using AimHero = engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::Player>>;
using AimParts = engine::ecs::Query<const Aimer, const engine::render::Mesh3d, engine::ecs::Mut<engine::render::MeshMaterial3d>,
                                    engine::ecs::Mut<engine::render::Visibility>>;
using Meshes = engine::asset::Assets<engine::render::Mesh>;
using Materials = engine::asset::Assets<engine::render::StandardMaterial>;

// What draw reads of the game.
struct AimGame {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<skills::Skills>> skills;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    engine::ecs::Res<hud::Display> display;
    AimWindow window;
    AimCams cams;
    AimHero hero;
    static AimGame from_params(std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                               std::optional<engine::ecs::Res<world::Map>> map,
                               std::optional<engine::ecs::Res<skills::Skills>> skills,
                               std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                               engine::ecs::Res<hud::Display> display, AimWindow window, AimCams cams, AimHero hero) {
        return {screen, map, skills, time, display, window, cams, hero};
    }
};

// Update, every frame: creates the parts on the first frame with a map and the stores, then
// draws the aim or hides them.
void draw(engine::ecs::Commands commands, engine::ecs::Res<Aiming> aiming, engine::ecs::ResMut<Ping> ping, AimGame game,
          std::optional<engine::ecs::ResMut<Meshes>> meshes, std::optional<engine::ecs::ResMut<Materials>> materials,
          AimParts parts);

}  // namespace aim_touch
