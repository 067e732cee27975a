// effects::zodo_fx: the Zodo scene effects the tower event asks for (daredor::ZodoFx): the
// storm (a tornado at one of Zodo's bones and a hundred stones thrown up round the hero), the
// stone rain (four waves of burning stones, a second apart) and her bursting death (150 effect
// ticks of explosions, bursts and blasts on her bones).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/daredor/daredor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"
#include "world/objects.hpp"

namespace effects {

// Zodo's body as the effects place points on it.
struct ZodoBody {
    std::optional<engine::render::Transform> transform;  // none: no Zodo object on the map
    std::vector<glm::mat4> pose;                         // her bones at rest; empty: no model
};
// The point bone `bone` makes of `offset` on Zodo's body: her own place when the bone is out of
// range or the model is missing, 1500 along y from the hero when there is no Zodo at all.
glm::vec3 zodo_point(const ZodoBody& body, std::size_t bone, glm::vec3 offset, glm::vec3 hero);

// The system's own value between runs.
struct ZodoRun {
    std::optional<std::pair<std::uint32_t, std::uint8_t>> rain;  // next tick, waves left
    bool ending = false;                                          // the bursting sequence runs
    std::uint32_t end_start = 0;                                  // the tick it began
};

// Update, while playing, in the tick phase.
void zodo_fx(Fxs fxs, engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Roll> roll,
             engine::ecs::MessageReader<daredor::ZodoFx> asked,
             engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> heroes,
             engine::ecs::Query<const world::MapObject, const engine::render::Transform, engine::ecs::Without<player::Player>>
                 objects,
             engine::ecs::Local<ZodoRun> run);

}  // namespace effects
