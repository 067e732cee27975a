// Water and sea: the water tiles' texture flows and ripples, the caustic frames step (or
// cross-fade) on the water overlay, the overlays slide, and on Dizizi a wave simulation drives
// the sea sheets rebuilt around the hero. The water resources come from the ground spawner
// (world::Water, world::Caustics, world::Ripple) and the map build (world::Overlays, world::Sea).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "world/light.hpp"
#include "vocab/world/map.hpp"
#include "world/objects.hpp"
#include "vocab/world/world.hpp"

namespace world {

// [SECTION] Types

// On a water batch: its texture coordinates as built and each vertex's cell column.
struct Ripple {
    std::vector<glm::vec2> uvs;
    std::vector<float> phases;
};

// The materials of the water batches of the current ground.
struct Water {
    std::vector<assets::MaterialHandle> materials;
};

// The caustic frames and, on Revavo, the water overlay and its crossfade twin.
struct Caustics {
    std::vector<assets::ImageHandle> frames;
    std::optional<assets::MaterialHandle> base;
    std::optional<assets::MaterialHandle> twin;
};

// A wave pushed into the sea: centre and reach in grid cells (50 units), and its strength.
struct WaveDrop {
    std::array<std::int32_t, 2> centre{0, 0};  // column, row
    std::array<std::int32_t, 2> reach{0, 0};   // rx columns, ry rows
    std::int32_t strength = 0;
};

inline constexpr std::size_t WAVE_CELLS = 256 * 256;

// Resource: the sea's wave simulation, two 256 x 256 height grids stepped at 25 Hz.
struct SeaWaves {
    std::array<std::vector<std::int32_t>, 2> grids{std::vector<std::int32_t>(WAVE_CELLS, 0),
                                                   std::vector<std::int32_t>(WAVE_CELLS, 0)};
    std::deque<WaveDrop> drops;
    std::uint8_t current = 0;       // the grid with the latest heights
    float step_clock = 0;           // seconds not yet simulated
    float drop_clock = 0;           // seconds since the last ambient drop
    std::uint32_t seed = 0x2545F491u;
    bool stepped = false;           // a step ran since the last reset (the grids may hold waves)
};

// [SECTION] Pure steps

// The water clock's offset in seconds: VORN_WATER_AT, read once (0 when unset or not a number).
double water_secs();
// Adds a drop to a wave grid; cells stay inside rows and columns 1 to 254.
void apply_drop(std::vector<std::int32_t>& grid, const WaveDrop& drop);
// One wave step: `current` flips and the new grid is propagated from the old one.
void propagate(SeaWaves& waves);
// Sea height at grid row r and column u at T milliseconds.
float sea_height(const std::vector<std::int32_t>& grid, std::int32_t r, std::int32_t u, double t_ms);

// [SECTION] Systems (Update)

using MaterialsMut = engine::ecs::ResMut<assets::Materials>;

void flow_water(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, engine::ecs::Res<Water> water,
                std::optional<engine::ecs::Res<LightPass>> pass, MaterialsMut materials);
void caustics(engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<menu::Menu>> menu,
              engine::ecs::Res<Caustics> caustics, std::optional<engine::ecs::Res<Overlays>> overlays,
              MaterialsMut materials);
// What ripple_water keeps between frames: the time since its last step, and the water clock
// it last logged at (VORN_WATER_AT).
struct RippleClock {
    float ticks = 0;
    double said_at = std::numeric_limits<double>::lowest();
};
void ripple_water(engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<menu::Menu>> menu,
                  engine::ecs::ResMut<assets::Meshes> meshes,
                  engine::ecs::Query<const engine::render::Mesh3d, const Ripple> ripples,
                  engine::ecs::Local<RippleClock> clock);
void sea_waves(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, HeroQuery hero,
               engine::ecs::ResMut<SeaWaves> waves);

struct SeaScratch;
struct SeaScratchBox {
    std::unique_ptr<SeaScratch> s;
    SeaScratchBox();
    ~SeaScratchBox();
};
void sea(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, engine::ecs::Res<SeaWaves> waves,
         HeroQuery hero, engine::ecs::Query<const engine::render::Mesh3d, const Sea> sheets,
         engine::ecs::ResMut<assets::Meshes> meshes, engine::ecs::Local<SeaScratchBox> scratch);

}  // namespace world
