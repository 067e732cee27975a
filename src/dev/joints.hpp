// VORN_JOINTS: sample joints of the listed kinds (all of them when empty or "all") on a grid
// around the hero while playing, laid again whenever the last of them has ended, the driven
// sample driven in a circle; for looking at every joint kind's motion without a server.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/player/player.hpp"

namespace dev {

struct SampleJoints {
    bool read = false;
    std::optional<std::vector<std::size_t>> kinds;          // none: the switch is not set
    std::vector<std::uint32_t> ids;                        // the samples laid last
    std::vector<std::pair<std::uint32_t, glm::vec3>> driven;  // driven sample ids and their spots
};

// Update, while playing, before the joint tick.
void sample_joints(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                   std::optional<engine::ecs::ResMut<effects::Scene>> scene,
                   engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform,
                                      engine::ecs::With<player::Player>> hero,
                   engine::ecs::Local<SampleJoints> state);

}  // namespace dev
