// Sample joints: one joint of each kind, made to show at a spot on the ground for a few
// seconds, so every kind's motion can be looked at without a server (the developer switch
// VORN_JOINTS), measured (the effect benchmark) and checked on screen (the pixel tests).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "effects/records.hpp"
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

}  // namespace effects
