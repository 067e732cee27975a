// Weapon motion blur: effects::blur_style picks a swinging character's ribbon (texture, blade
// edges, sampling and colour) by action and hand item, and effects::blurs keeps one
// effects::Blur entity per swinging character, sampling the blade between frames so the
// ribbon stays smooth at any frame rate, and lets it run out once the swing is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/blur.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "net/event.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// How a character's swing is trailed.
struct Style {
    std::string_view texture;
    std::size_t bone_a = 0, bone_b = 0;  // the bones that carry the blade's two edges
    float offset_a = 0, offset_b = 0;    // edge i is (0, offset i, 0) in its bone's space
    std::uint32_t samples = 10;          // per tick: 10 smooth, 1 one per frame with a tick
    glm::vec3 colour{1.0f};
    friend bool operator==(const Style&, const Style&) = default;
};

// The ribbon textures by index; indices 3 to 5 are not used.
inline constexpr std::string_view BLUR_TEXTURES[] = {
    "Effect/blur01.OZJ", "Effect/motion_blur.OZJ", "Effect/motion_blur_r.OZJ", "", "", "", "Effect/motion_blur_r3.OZJ",
};

// The style of a character with worn gear `look` in `action` at `frame`, or none.
std::optional<Style> blur_style(std::size_t action, const net::WornSet& look, float frame);
// The style of an actor: by its worn gear, or by its monster kind.
std::optional<Style> actor_style(const actors::Actor& actor, std::size_t action, float frame);

// One styled character of a run.
struct Swinger {
    engine::ecs::Entity e;
    Style style;
    const assets::Animated* animated = nullptr;
    const engine::render::Transform* transform = nullptr;
};
struct BlurLocals {
    std::vector<Swinger> styled;
    std::vector<Ring<std::array<glm::vec3, 2>>> spare;  // the room of ended ribbons' trails
};

using BlurHero = engine::ecs::Query<engine::ecs::Entity, const assets::Animated, const engine::render::Transform,
                                    const player::Player>;
using BlurActors = engine::ecs::Query<engine::ecs::Entity, const assets::Animated, const engine::render::Transform,
                                      const actors::Actor, engine::ecs::Without<player::Player>>;
using Blurs = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Blur>>;

// Update, at the end of the effect chain after the joint ticks.
void blurs(engine::ecs::Res<Clock> clock, engine::ecs::Commands commands, BlurHero hero, BlurActors actors, Blurs ribbons,
           engine::ecs::Local<BlurLocals> locals);

}  // namespace effects
