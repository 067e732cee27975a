// VORN_JOINTS: sample joints of the listed kinds (all of them when empty or "all") on a grid
// around the hero while playing, each laid again when it has ended, the driven sample driven
// in a circle; for looking at every joint kind's motion without a server.
// VORN_FX_MODEL: a model file shown as effect models beside the hero (plain, glowing, darkening
// and playing), or an item kind GROUP-INDEX shown as a held item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/engine/fxs.hpp"
#include "effects/dev/joint_samples.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/world.hpp"

namespace dev {

struct SampleJoints {
    bool read = false;
    std::optional<std::vector<std::size_t>> kinds;  // none: the switch is not set
    std::vector<effects::SampleSlot> slots;         // placed around the hero when first seen
};

// Update, while playing, before the joint tick.
void sample_joints(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                   std::optional<engine::ecs::ResMut<effects::Scene>> scene,
                   engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform,
                                      engine::ecs::With<player::Player>> hero,
                   engine::ecs::Local<SampleJoints> state);

struct EffectModels {
    bool read = false;
    std::optional<std::string> value;  // none: the switch is not set
    bool shown = false;
};
// The held item kind of a VORN_FX_MODEL value "GROUP-INDEX"; none for a model path.
std::optional<std::pair<std::uint8_t, std::uint16_t>> held_kind(std::string_view value);

// Update, while playing, after the effects of a map switch are wiped: when the hero is first
// seen on each map.
void effect_models(effects::Fxs fxs,
                   engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> hero,
                   engine::ecs::MessageReader<world::MapSwitched> switched, engine::ecs::Local<EffectModels> state);

}  // namespace dev
