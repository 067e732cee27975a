// effects::rirevo::wards: Rirevo-fight monsters that make themselves immune to magic or to
// physical attacks wear a shell of scrolling chrome over their model while the ward is up; a
// ward that ends while up shatters Dizizi's Illusion (group 7) into stone chips. Wards go up
// with the effect scene's ward requests and down with the server's end frames (C1 1B), deaths
// or after 276 effect ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/cache.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/online/online.hpp"
#include "vorn/bmd.hpp"

namespace effects::rirevo {

inline constexpr std::uint32_t WARD_TICKS = 276;  // 11.04 s at 25 ticks a second
inline constexpr std::size_t MAX_CHIPS = 160;
inline constexpr std::size_t CHIP_MESH = 6;
inline constexpr std::uint8_t SHATTERING_GROUP = 7;
inline constexpr float SHELL_GROWTH = 1.3f;

enum class WardKind : std::uint8_t { Physical = 0, Magic = 1 };

// One shell mesh over a model mesh.
struct Shell {
    std::size_t mesh = 0;  // the model mesh it covers
    assets::MeshHandle asset;
    engine::ecs::Entity entity;
};

// A monster's wards.
struct Ward {
    std::vector<Shell> shells;
    bool magic = false;
    std::uint32_t magic_since = 0;  // the scene's tick stamp when it went up
    bool physical = false;
    std::uint32_t physical_since = 0;
    std::uint16_t monster = 0;  // for the log lines; 0 when not a monster in view
};

// A ward that ended this run; broken when one was up.
struct WardEnd {
    engine::ecs::Entity entity;
    bool broken = false;
    WardKind kind = WardKind::Physical;
};

// The system's own values between runs.
struct Wards {
    std::unordered_map<engine::ecs::Entity, Ward> wards;
    std::optional<assets::MaterialHandle> material;  // shared by every shell
    std::vector<glm::mat4> pose;                      // scratch
    vorn::Skinned skinned;                            // scratch
};

// [SECTION] Pure rules

// The end frame's (end code, object id): C1 .. 1B, at least 7 bytes, code 201 or 202.
std::optional<std::pair<std::uint16_t, std::uint16_t>> ward_end_frame(std::span<const std::uint8_t> f);
// What an end frame with `code` does to `w`: the ward that ends (magic before physical) or a
// not-broken end when none was up; 201 also takes the physical ward down, 202 the magic one.
WardEnd end_ward(Ward& w, engine::ecs::Entity e, std::uint16_t code);
// The wards that ran out at tick `stamp`, magic first.
std::vector<WardEnd> expire(Ward& w, engine::ecs::Entity e, std::uint32_t stamp);
// The distinct points, rounded half away from zero, in order, at most `most`.
std::vector<glm::vec3> chip_points(std::span<const glm::vec3> positions, std::size_t most);
// The shell's vertex colour at `ms` of app time for a monster of opacity `alpha`.
glm::vec4 shell_colour(const Ward& w, double ms, float alpha);

// Update, while playing, in the tick phase.
using Warded = engine::ecs::Query<engine::ecs::Entity, const assets::Animated, const engine::render::Transform,
                                  engine::ecs::Opt<const actors::Actor>, engine::ecs::Opt<const assets::Fade>>;
void wards(Fxs fxs, engine::ecs::Res<engine::time::Time<>> time, engine::ecs::MessageReader<online::NetEvent> net_events,
           std::optional<engine::ecs::Res<actors::Actors>> actors, Warded monsters,
           engine::ecs::MessageWriter<audio::SfxAt> sounds, engine::ecs::ResMut<Roll> roll, engine::ecs::Local<Wards> state);

}  // namespace effects::rirevo
