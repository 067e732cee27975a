// The spirit hit scan: the client, not the server, decides which monsters the spirits of the
// hero's Evil Spirit cast touch. Each scan a spirit reports becomes one multi-target hit frame,
// at most five a cast and only within 8 s of the server's echo of the cast.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "net/ids.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"

namespace evil_spirit {

inline constexpr std::uint16_t SKILL = 9;
using net::HERO_ID;
inline constexpr float WINDOW_SECS = 8.0f;
inline constexpr std::uint8_t FRAMES_PER_CAST = 5;
inline constexpr float SCAN_RADIUS = 150.0f;
inline constexpr std::size_t MAX_TARGETS = 5;
inline constexpr float LOG_RADIUS_TILES = 8.0f;

// Resource: the budget of hit frames that the last echo of the hero's cast opened.
struct Budget {
    std::optional<float> cast_at;  // seconds since start
    std::uint32_t casts = 0;
    std::uint8_t packets = 0;
};

using Candidate = std::pair<std::uint16_t, glm::vec2>;

// The first five candidates (sorted by server id) within 150 units of the point.
std::vector<std::uint16_t> pick(std::span<const Candidate> sorted, glm::vec2 point);
// The hit frame C3 DB for up to five targets.
std::vector<std::uint8_t> hit_frame(glm::vec2 point, std::span<const std::uint16_t> ids);
// The developer count of VORN_EVIL_UNCAPPED: 0 to 255, digits with an optional plus sign.
std::optional<std::uint8_t> parse_uncapped(const char* text);
// A monster of the spirits: a live, nameless actor with the monster flag and a monster look
// (hidden or not); NPCs carry a monster number too but are never struck.
bool monster(const actors::Actor& a);

using Actors = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform,
                                  engine::ecs::Opt<const engine::render::Visibility>>;
using Hero = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, engine::ecs::With<player::Player>>;
using Clock = std::optional<engine::ecs::Res<engine::time::Time<>>>;

// Update: the echoes of the hero's own cast open a new budget and log the monsters around.
void cast_echo(engine::ecs::MessageReader<online::NetEvent> events, Clock time, engine::ecs::ResMut<Budget> budget,
               Hero hero, Actors actors);
// Update, after cast_echo: the scans of the hero's spirits become hit frames.
void hit(engine::ecs::MessageReader<SpiritScan> scans, Clock time, engine::ecs::ResMut<Budget> budget, Hero hero,
         Actors actors, std::optional<engine::ecs::Res<online::Server>> server);
// On leaving the playing screen.
void reset(engine::ecs::ResMut<Budget> budget);

}  // namespace evil_spirit
