// Projectile screenshots: VORN_SHOT_ARROW photographs an arrow in flight, VORN_SHOT_FLIGHT
// the first spells in flight at given delays after their birth; both end the run after.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/arrow.hpp"
#include "dev/dev.hpp"
#include "effects/engine/flight.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/time/time.hpp"

namespace dev {

// The file of shot `k` (from 1) of flight `flight` (from 1): "{stem}-{flight}-{k}.png" beside `path`.
std::string flight_file(const std::string& path, std::uint32_t flight, std::uint32_t k);

struct ArrowShot {
    bool read = false;
    std::optional<std::string> path;
    std::optional<float> delay;
    std::optional<float> planned;
    bool taken = false;
};
// Update: one screenshot VORN_SHOT_ARROW seconds after an arrow is spawned, then the end.
void arrow_shot(engine::ecs::Commands commands, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                std::optional<engine::ecs::Res<Offscreen>> offscreen,
                engine::ecs::Query<engine::ecs::Entity, engine::ecs::Added<combat::Arrow>> added,
                engine::ecs::Query<const combat::Arrow> arrows, engine::ecs::MessageWriter<engine::app::AppExit> exit,
                engine::ecs::Local<ArrowShot> state);

struct FlightShots {
    bool read = false;
    std::optional<std::string> path;
    std::vector<float> delays;
    std::uint32_t flights = 2;
    std::vector<std::pair<float, std::string>> pending;
    std::uint32_t counted = 0;
    std::optional<float> latest;
};
// Update: screenshots of the first VORN_SHOTS spells in flight, at the VORN_SHOT_FLIGHT delays.
void flight_shots(engine::ecs::Commands commands, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                  std::optional<engine::ecs::Res<Offscreen>> offscreen,
                  engine::ecs::Query<engine::ecs::Entity, engine::ecs::Added<effects::Flight>> added,
                  engine::ecs::MessageWriter<engine::app::AppExit> exit, engine::ecs::Local<FlightShots> state);

}  // namespace dev
