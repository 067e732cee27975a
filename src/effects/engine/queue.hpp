// The cast queue: effects::queue reads the frame's fighting events from the server and turns
// them into effects. Skill casts wait on their casters as effects::Pending (released by
// cast_ticks); blood on hits, the soul barrier capsule, the combo burst, teleport flashes,
// monster swings, trap strikes, fireworks, the medal fanfare and a summon's circle show at once.
// It also remembers who last attacked whom. effects::teleports (bursts.hpp) brings back what a
// teleport faded out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/ecs/ecs.hpp"
#include "net/event.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Components

// A caster's look carried with a cast: its class and worn items. Class 255 carries none, so
// the release takes the caster's look of that moment.
struct Appearance {
    std::uint8_t class_ = 255;
    net::WornSet worn{};
    bool operator==(const Appearance&) const = default;
};

// Component, on an entity of its own: one cast waiting on its caster for its release.
struct Pending {
    std::optional<std::uint64_t> watch;       // the caster action being watched
    std::optional<glm::vec3> aim;             // a fixed target point when the target is gone
    engine::ecs::Entity caster;
    std::optional<engine::ecs::Entity> target;
    std::optional<std::array<std::uint32_t, 2>> tile;  // the server tile of an area cast
    std::uint32_t age = 0;                    // effect ticks queued
    float last_frame = 0;                     // the caster's frame at the last look
    Appearance gear;
    std::uint16_t skill = 0;                  // 150 is kept as 50
    bool release = false;
};

// Component: a body fading out by a teleport, with the effect ticks it has been vanished;
// effects::teleports ends it.
struct Vanish {
    std::uint32_t ticks = 0;
};

// [SECTION] Tables and small rules

// The monster kinds whose attacks and casts show a swing look.
inline constexpr std::uint16_t SWINGERS[] = {
    35,  38,  45,  49,  53,  54,  57,  58,  59,  61,  63,  66,  67,  69,  70,  71,  72,  73,  74,  75,  77,  87,
    89,  93,  95,  99,  103, 112, 116, 118, 122, 124, 128, 130, 141, 143, 144, 145, 146, 147, 148, 149, 151, 160,
    161, 163, 165, 167, 169, 171, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188,
    189, 190, 191, 192, 193, 194, 195, 196, 197, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272,
    273, 274, 275, 331, 332, 333, 334, 335,
};
static_assert(std::size(SWINGERS) == 96, "the swing list with its ranges spelled out");
bool swings(std::uint16_t kind);

// The look key of a monster kind: kinds 163 to 173 (odd) take 1000 more for some object ids,
// and 721 to 723 borrow the looks of 19, 23 and 20.
std::uint16_t look_key(std::uint16_t kind, std::uint16_t id);

// The point of a server tile: its centre, on the ground.
glm::vec3 tile_point(const world::Map& map, std::uint32_t x, std::uint32_t y);

// A skill report's raw frame (C3 19): skill, caster and target ids; none for a frame too short
// or of another kind.
struct SkillEcho {
    std::uint16_t skill = 0, caster = 0, target = 0;
    bool operator==(const SkillEcho&) const = default;
};
std::optional<SkillEcho> skill_echo(std::span<const std::uint8_t> frame);

// [SECTION] The system

// What the queue keeps between runs.
struct QueueMemory {
    std::unordered_map<std::uint16_t, std::uint16_t> attacker;  // object id -> who last attacked it
};

using Figures = engine::ecs::Query<const actors::Actor>;
using Heroes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>>;
using Waiting = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Pending>>;

// Who a report names: the server ids, the hero, where bodies stand and the actors in view.
struct InView {
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    Heroes heroes;
    Bodies bodies;
    Figures figures;
    static InView from_params(decltype(ids) ids, Heroes heroes, Bodies bodies, Figures figures) {
        return {ids, heroes, bodies, figures};
    }
};

// Update, in the effect chain after the buff reader and before cast_ticks.
void queue(Fxs fxs, engine::ecs::MessageReader<online::NetEvent> events, InView in_view, engine::ecs::Res<Buffs> buffs,
           Waiting waiting, engine::ecs::MessageWriter<audio::Sfx> sfx, engine::ecs::MessageWriter<audio::SfxAt> sounds,
           engine::ecs::ResMut<Roll> roll, engine::ecs::Local<QueueMemory> memory);

}  // namespace effects
