// effects::daredor_fx: the ambient effects of the Daredor world folders 32, 39 and 40, which the
// server never sends: each listed map object becomes an emitter, and every effect tick each one
// within 1500 units of the hero makes its water, smoke, thunder, clouds, bolts or butterflies.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/daredor/daredor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// One map object that makes effects.
struct Emitter {
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 position{0.0f};  // E
    float scale = 1;           // s
    glm::vec3 bone_point{0.0f};  // B: bone 4 of folder 39's model on this object
    std::uint32_t last_seen = 0;
    std::uint16_t type = 0;
    bool clouds = false;  // its lasting clouds exist
};

// The system's own value between runs.
struct Daredor {
    std::vector<Emitter> emitters;
    std::vector<std::uint32_t> births;  // a tick stamp per butterfly of the last 250 ticks
    std::uint32_t folder = 0;
    std::uint32_t logged_at = 0;
};

// Whether objects of `type` emit in world folder `folder`.
bool emits(std::uint32_t folder, std::uint16_t type);
// Butterfly emitters: folder 32, types 1, 44 and 45.
bool butterfly_emitter(std::uint32_t folder, std::uint16_t type);

// Update, while playing, in the tick phase.
void daredor_fx(Fxs fxs, engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Roll> roll,
                engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> heroes,
                std::optional<engine::ecs::Res<daredor::DaredorState>> tower, engine::ecs::Local<Daredor> state);

}  // namespace effects
