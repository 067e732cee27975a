// The recurring shapes of the effect engine, each built in one call: bursts, a ring of bombs,
// a cannon shot's ball, rising flare spirals, falling stars and comets, ice
// shards, a hand item's strike, a fan of staffs, a piercing spear, a crack model and a plasma
// bolt; with debris_as (a piece of rock or ice thrown or tossed up) and the small turns they share.
// The explosion itself (effects::bomb) and the system that shows Bomb messages are in bombs.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "net/event.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"

namespace effects {

using Sounds = engine::ecs::MessageWriter<audio::SfxAt>;

// [SECTION] Turns

// `v` turned about the vertical axis by `degrees` (positive turns x toward y).
glm::vec3 turned(glm::vec3 v, float degrees);
// The shortest rotation turning (0, -1, 0) into `v` (identity for a zero `v`; a half turn about
// z for v pointing along +y).
glm::quat arc(glm::vec3 v);
// The rotation about the vertical axis by `degrees`.
glm::quat yaw(float degrees);

// [SECTION] Pieces

// A still model of `path` at `point` of `scale` x (0.3u + 0.8) with a random yaw, carried by a
// debris effect of kind 2 with `toss` 0 (thrown sideways, falls and bounces), 1 (rises straight
// up) or 2 (thrown sideways, rises); its life 32 to 46 ticks. `skin`, when given, is the one
// texture of every mesh (an ice giant's boulders wear its body's).
void debris_as(Fxs& fxs, Roll& roll, std::string_view path, glm::vec3 point, std::uint8_t toss,
               std::optional<glm::vec3> tint, float scale, std::optional<std::string_view> skin = std::nullopt);

// [SECTION] Shapes

// Six flying stones, and a white flash 80 above `point` among the explosion points.
void burst(Fxs& fxs, Roll& roll, glm::vec3 point);
// Eight bombs on a ring of 220 around `centre`, each with a lying and a flying stone.
void create_inferno(Fxs& fxs, Roll& roll, glm::vec3 centre);
// The glowing ball of a cannon shot at `point` for one tick: it pulses with the scene's tick
// stamp and its two flares turn against each other.
void canon_ball(Scene& scene, Roll& roll, glm::vec3 point);
// Fifteen flare spirals rising from `point` (and fifteen sinking from 200 above it with
// `second_ring`), with a blue ring effect; that effect's entity.
engine::ecs::Entity rising_flares(Fxs& fxs, Roll& roll, glm::vec3 point, bool second_ring);
// A star of `colour` falling slantwise onto (x, y) with its ribbon; its effect.
engine::ecs::Entity decay_star(Fxs& fxs, Roll& roll, glm::vec3 colour, float x, float y);
// A comet model falling slantwise onto (x, y) with its laser ribbon; its effect.
engine::ecs::Entity comet(Fxs& fxs, Roll& roll, float x, float y);
// An ice shard flying off `point`, `s` its size; the shard's effect.
engine::ecs::Entity ice_shard_as(Fxs& fxs, Roll& roll, glm::vec3 point, glm::vec3 direction, float s);
// The strike of a hand item (its model when given) at `point` along `direction`.
engine::ecs::Entity fury_strike(Fxs& fxs, glm::vec3 point, glm::vec3 direction, std::optional<net::Worn> item);
// Eighteen staffs flying out 20 degrees apart from 280 above `point`; the last one's effect.
engine::ecs::Entity staffs(Fxs& fxs, glm::vec3 point, glm::vec3 direction);
// A piercing bolt wrapped in four helix ribbons along `direction`, with its sound.
void spear(Fxs& fxs, glm::vec3 point, glm::vec3 direction, Sounds& sounds);
// A crack model of `path` at `point` turned by `yaw_degrees`, carried by an effect of `kind`.
engine::ecs::Entity crack(Fxs& fxs, std::string_view path, glm::vec3 point, bool with_byte, FxKind kind,
                          std::int32_t life, float yaw_degrees, float scale);

// The ribbon colours of a plasma bolt, by colour index.
inline constexpr glm::vec3 PLASMA_COLOURS[] = {
    {0.1f, 0.8f, 0.1f}, {1.0f, 0.3f, 0.2f}, {0.2f, 0.3f, 1.0f}, {0.8f, 0.8f, 0.1f},
    {0.7f, 1.0f, 0.7f}, {1.0f, 0.6f, 0.6f}, {0.7f, 0.7f, 1.0f}, {0.9f, 0.9f, 0.3f},
};
static_assert(std::size(PLASMA_COLOURS) == 8, "colour indices 0 to 7");
// A lightning path of `texture` from `start` toward `end`, leaving along `dir`, `width` wide:
// 20 ticks of 50 points, stepping 50 a tick with its texture scrolling, turning 50 toward its
// end and deflected by 512 / width.
J lightning_path(std::string_view texture, glm::vec3 start, glm::vec3 end, glm::vec3 dir, float width);
// A plasma bolt of colour index `colour` (taken modulo 8) from `start` toward 80 above
// `target`, leaving along `dir`, `width` wide; and grey ground lights every 50 along the line.
void plasma(Scene& scene, Roll& roll, glm::vec3 target, glm::vec3 start, std::uint8_t colour, glm::vec3 dir,
            float width);

// [SECTION] Sprites

// A one-tick free sprite at `at` with every other field neutral.
Particle sprite(std::string_view texture, glm::vec3 at, float scale, glm::vec3 colour = glm::vec3(1.0f));

// The sparks of a great reign bolt at `point`, thrown along `dir`.
void reign_sparks(Scene& scene, Roll& roll, glm::vec3 point, glm::vec3 dir);

}  // namespace effects
