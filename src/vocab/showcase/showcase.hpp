// The title showcase's shared part: its settings (showcase::Scene, read from "loader.txt"), its
// resource showcase::Showcase, the markers of its figure and vignette, the start decision and
// the run conditions other plug-ins gate on. The scene's systems live in src/showcase.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ecs/entity.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/time/time.hpp"
#include "net/event.hpp"

#include "vocab/world/map.hpp"

namespace showcase {

// [SECTION] Settings

// The settings of "loader.txt"; every field keeps its default until a valid line replaces it.
struct Scene {
    std::vector<glm::ivec2> spots{{205, 128}, {215, 160}, {181, 128}, {176, 112}};  // tiles, used in turn; never empty
    float zoom = 1300;                             // camera distance from the focus, 300..3000
    float rise = 160;                              // extra camera height, 0..1500
    float lift = 160;                              // shift of the focus point, any value
    std::array<float, 3> fade{44.0f, 29.0f, 40.0f};  // vignette half width and height (% of window height), clear % (0..99)
    bool operator==(const Scene&) const = default;

    // "loader.txt" of the data folder (overlay first); the defaults when it is missing.
    static Scene read();
    // The text of a "loader.txt"; bad lines and tokens are skipped. Never fails.
    static Scene parse(std::string_view text);
};

// Debug form for the change log line: the fields named zoom, rise, spots, lift, fade.
std::string to_string(const Scene& s);

// [SECTION] The resource

// Resource: the showcase's state; inserted by its plug-in and never removed. All times are
// the engine clock's elapsed seconds.
struct Showcase {
    std::vector<std::uint16_t> casts;         // skills the current figure casts
    Scene scene;                              // current settings
    std::optional<float> end_at;              // when a boot showcase ends
    std::optional<float> drag_from;           // pointer x (logical) of the last drag frame
    std::string tip;                          // tip line for the update panel
    std::optional<engine::ecs::Entity> figure;
    std::uint64_t idle = 0;                   // idle action of the figure
    float idle_speed = 0;
    std::uint32_t spot_no = 0;                // next spot, taken modulo the spot count
    std::optional<engine::ecs::Entity> veil_node;
    float next_swap = 0;
    float next_cast = 0;
    float back_at = 0;                        // back to idle then; 0 when none is pending
    float yaw = 0;                            // figure turn about +Z, radians
    float dragged_at = 0;
    std::uint32_t rng = 1;                    // xorshift state shared by every random choice; never 0
    std::uint32_t class_ = 0;                 // 1 to 4 once a figure stands
    std::uint32_t swings = 0;                 // plain attacks so far
    float read_at = 0;                        // last read of "loader.txt"
    net::WornSet worn{};                      // the figure's gear by equipment slot
    bool running = false;                     // the showcase runs
    bool boot = false;                        // a boot showcase (showcase::start())
    bool arrow = false;                       // an arrow is due from the current attack
    bool busy = false;                        // the updater downloads or has just begun a check (refreshed each frame)
};

// Component: the showcase's figure; the effects follow it as they follow the hero.
struct Figure {};
// Component: the showcase's vignette node.
struct Veil {};

// [SECTION] Start and run conditions

// True when the title showcase will run at boot: VORN_USER absent, and VORN_OFFSCREEN absent
// unless VORN_BOOT is present (presence only, any value).
bool start();

// VORN_SHOWCASE is present: the showcase runs and never ends by itself.
bool forced();

// Run condition: the first map exists and the showcase runs. While it holds the login
// interface, the ship scene and the web front's chain wait, and the effects play.
bool on(std::optional<engine::ecs::Res<Showcase>> show, std::optional<engine::ecs::Res<world::Map>> map);

// Whether the showcase is due to end: it runs, is not forced, the updater is idle, and it is
// no boot showcase or its end time has come.
bool due(const Showcase& s, float now);

// Run condition of the hand-over (and of the effects' wipe that goes with it).
bool ending(std::optional<engine::ecs::Res<Showcase>> show, engine::ecs::Res<engine::time::Time<>> time);

}  // namespace showcase
