// The moments the server reports: effects::level_ups (the hero's level-ups one burst at a
// time, other players' at once) and effects::quest_rewards (a burst and a cheer on whoever is
// rewarded), both in bursts.cpp; effects::teleports (circles and sparkles where characters
// come into the world, and the end of teleport fades), in bursts_teleports.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/queue.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Level-ups and quest rewards

// The most hero levels waiting for their burst; a further one replaces the newest.
inline constexpr std::size_t LEVELS_QUEUED = 5;
// Ticks between two of the hero's bursts, less one.
inline constexpr std::uint32_t LEVEL_SPACING = 9;

// Bursts a server can ask for at will (other players' level-ups, quest rewards): one per
// object every BURST_SPACING ticks and at most BURSTS_A_FRAME a frame, each with its sound.
inline constexpr std::uint32_t BURST_SPACING = 10;
inline constexpr std::size_t BURSTS_A_FRAME = 4;

// The bursts' pacing, a system's own: the clock tick of each object's last burst.
struct Paced {
    std::unordered_map<std::uint16_t, std::uint32_t> last;
    std::size_t this_frame = 0;
    // Whether `id` may burst at tick `now` (counted when it may); `begin` starts a frame.
    void begin() { this_frame = 0; }
    bool allow(std::uint16_t id, std::uint32_t now);
};

// The player that a raw frame reports levelling up (C1 .. 48 id id 10), or none.
std::optional<std::uint16_t> levelled(std::span<const std::uint8_t> f);
// The rewarded object and reward kind (200 to 204) of a raw frame (C1 .. A3 id id K), or none.
std::optional<std::pair<std::uint16_t, std::uint8_t>> rewarded(std::span<const std::uint8_t> f);

using HeroAt = engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>>;
using OthersAt = engine::ecs::Query<const engine::render::Transform, const actors::Actor,
                                    engine::ecs::Without<player::Player>>;

struct LevelIn {
    engine::ecs::ResMut<LevelUps> levels;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    HeroAt hero;
    OthersAt others;
    static LevelIn from_params(engine::ecs::ResMut<LevelUps> levels, std::optional<engine::ecs::Res<actors::Actors>> actors,
                               HeroAt hero, OthersAt others) {
        return {levels, actors, hero, others};
    }
};

// Update, in the effect chain after the quest rewards.
void level_ups(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::MessageReader<online::NetEvent> events, LevelIn in,
               engine::ecs::MessageWriter<audio::Sfx> sfx, engine::ecs::MessageWriter<audio::SfxAt> sounds,
               engine::ecs::ResMut<Roll> roll, engine::ecs::Local<Paced> paced);

using Cheerers = engine::ecs::Query<const engine::render::Transform, engine::ecs::Mut<assets::Animated>>;
using HeroEntity = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>>;

// Update, in the effect chain after the arrow looks.
void quest_rewards(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::MessageReader<online::NetEvent> events,
                   std::optional<engine::ecs::Res<actors::Actors>> actors, HeroEntity hero, Cheerers bodies,
                   engine::ecs::MessageWriter<audio::SfxAt> sounds, engine::ecs::ResMut<Roll> roll,
                   engine::ecs::Local<Paced> paced);

// [SECTION] Teleports

// The fade of a character coming into the world: from invisible to full at 1.25 a second.
inline constexpr assets::Fade ARRIVAL_FADE{0.0f, 1.0f, 1.25f};
// Effect ticks a teleported character stays vanished unless the hero's landing comes first.
inline constexpr std::uint32_t VANISHED_FOR = 100;

// The ground point at the middle of tile (x, y) on the current map.
glm::vec3 tile_point(const world::Map& map, std::uint8_t x, std::uint8_t y);
// The object id and tile of a player that a raw view frame (C2 .. .. 12) shows arriving by
// teleport, or none.
struct Arrival {
    std::uint16_t id = 0;
    std::uint8_t x = 0, y = 0;
};
std::optional<Arrival> arrived(std::span<const std::uint8_t> f);
// The flag and tile of the server moving the hero (C3 .. 1C 0F), or none.
struct HeroMove {
    std::uint8_t flag = 0;
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
};
std::optional<HeroMove> hero_moved(std::span<const std::uint8_t> f);

using TeleHero = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform,
                                    engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>, engine::ecs::With<player::Player>>;
using Vanished = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Vanish>, engine::ecs::Mut<assets::Fade>>;

// Update, in the effect chain right after the cast queue.
void teleports(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::MessageReader<online::NetEvent> events,
               std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::MessageWriter<audio::SfxAt> sounds,
               TeleHero hero, Vanished vanished);

}  // namespace effects
