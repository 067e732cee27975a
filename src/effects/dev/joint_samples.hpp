// Sample joints: one joint of each kind, made to show at a spot on the ground for a few
// seconds, so every kind's motion can be looked at without a server (the developer switch
// VORN_JOINTS), measured (the effect benchmark) and checked on screen (the pixel tests).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/engine/records.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/entity.hpp"

namespace effects {

// The sample of kind `kind` (0 to 21, JOINT_KINDS) at the ground point `at`; kinds that follow
// an entity follow `target` (a body: the hero). `seed` varies the wandering kinds.
J sample_joint(std::size_t kind, glm::vec3 at, engine::ecs::Entity target, std::int32_t seed = 1);

// The kinds a VORN_JOINTS value names: empty or "all" for every kind, else kind names or
// numbers separated by commas (case as in the table; unknown entries are skipped). Sorted,
// without repeats.
std::vector<std::size_t> sample_kinds(std::string_view list);

// Where sample `i` of `n` stands: a grid of up to six columns, 250 apart, centred on `centre`.
glm::vec3 sample_spot(std::size_t i, std::size_t n, glm::vec3 centre);

// A driven sample's point at `t` seconds: a circle of 80 around its spot, 60 up.
glm::vec3 driven_point(glm::vec3 spot, float t);

// One place a sample joint of a kind is kept at.
struct SampleSlot {
    std::size_t kind = 0;
    glm::vec3 spot{0.0f};
    std::uint32_t id = 0;  // its joint; 0 before the first
};
// Keeps a sample joint in every slot: a slot whose joint has ended (or that has none yet) gets a
// new one, whose trail takes the ended one's room; the driven ones are driven to their point at
// `seconds`. Joint ids rise in list order, so each slot's joint is found by halving.
void keep_samples(Scene& scene, std::vector<SampleSlot>& slots, engine::ecs::Entity target, float seconds);

}  // namespace effects
