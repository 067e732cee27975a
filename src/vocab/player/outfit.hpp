// Body and worn-gear looks of a player figure: which model files a class, promotion step and
// look block dress (bare parts, helms over the bare head, hand items in the hands or slung on
// the back, wings, the Imp), planned as plain data; actors/outfit.hpp builds the figure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "net/event.hpp"

namespace player {

inline constexpr std::size_t RIGHT_HAND_BONE = 33, LEFT_HAND_BONE = 42, BACK_BONE = 47, IMP_BONE = 34;

// One part of a figure: its model file, where it hangs and how it shines.
struct PartPlan {
    std::string path;                 // relative to the game-data folder
    std::optional<std::size_t> bone{};  // none: a body part skinned on the shared skeleton
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 translation{0.0f};
    std::optional<std::size_t> slot{};  // the look-block slot whose item shines on it; none: plain
    bool bone_frame = false;          // the attach translation turns with the bone
    bool carried = false;             // a weapon whose effects follow it
    bool operator==(const PartPlan&) const = default;
};

// The data path of a bare body part: "Player/{name}Class{step}{class:02}.bmd" when the step
// is 2 or more and that model loads, else "Player/{name}Class{class:02}.bmd".
std::string bare(const std::function<bool(const std::string&)>& loads, std::string_view name, std::uint32_t class_,
                 std::uint8_t step);

// The parts a look block dresses, in the order they are added. `loads` says whether a model
// file loads (promoted bare parts and hand items that do not are left out).
std::vector<PartPlan> dress_plan(const std::function<bool(const std::string&)>& loads, std::uint32_t class_,
                                 std::uint8_t step, const net::WornSet& look, bool on_back);

}  // namespace player
