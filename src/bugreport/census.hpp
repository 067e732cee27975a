// The census line of a run (census.cpp): its facts, the line they make, and the Update system
// that sends it once a fixed time after the first frame in the world.
#pragma once

#include "bugreport/bugreport.hpp"

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/quality/measures.hpp"

#include <array>
#include <optional>
#include <string>

namespace engine::app {
template <class S>
struct State;
}
namespace login {
enum class Screen : std::uint8_t;
}
namespace menu {
struct Menu;
}
namespace player {
struct Rtt;
}

namespace bugreport {

// Per-system state of the census.
struct Run {
    bool started = false;
    float started_at = 0;     // seconds since the app started, at the first frame in the world
    bool delay_known = false;
    float delay = 0;          // seconds after the start: VORN_CENSUS_AFTER, else 60
    std::uint32_t frames = 0; // frames counted in the world since the start
    double world_secs = 0;    // the time those frames took after the first
    bool sent = false;
};

struct CensusFacts {
    std::string install;
    Device device;
    std::string commit, gpu, screen;
    float scale = 1;
    std::uint32_t frames = 0;
    double world_secs = 0;
    std::uint8_t res = 100, cap = 0;
    std::optional<float> work;  // ms; none: no frame pacing measures it, or not yet
    float entered_after = 0;
    std::string locale, zone;
    std::optional<std::array<std::uint32_t, 3>> rtt;
};

// Control characters (0-31, 127-159) removed, cut to `most` characters.
std::string clean_value(std::string_view value, std::size_t most);
// "install=...\tplatform=...": every pair, empty ones too; the round trips only when measured.
std::string census_line(const CensusFacts& facts);
// VORN_CENSUS_AFTER's seconds; 60 when missing or not a number.
float census_delay(std::optional<std::string_view> value);

using CensusClock = engine::time::Time<engine::time::Real>;
void census(std::optional<engine::ecs::Res<CensusClock>> time,
            std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
            engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> windows,
            std::optional<engine::ecs::Res<menu::Menu>> menu, std::optional<engine::ecs::Res<player::Rtt>> rtt,
            std::optional<engine::ecs::Res<quality::WorkMs>> work, engine::ecs::Local<Run> run);

}  // namespace bugreport
