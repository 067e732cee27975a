// The spinning warp effect on map 3: five stacked layers of the warp models at one fixed point,
// each turning at its own speed about a tilted axis, tinted by the map's light there with a
// slow flicker (warps::place, warps::spin), gone on other maps and on leaving play
// (warps::clear). Plug-in: warps/plugin.hpp.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/material.hpp"

namespace warps {

inline constexpr std::uint16_t MAP = 3;
inline constexpr float X = 22300, Y = 3000, HEIGHT = 350;  // the warp point in the map frame
inline constexpr std::uint32_t SEED = 0x57415250;         // "WARP"

struct Layer {
    std::string_view model;
    float rise;     // added to y
    bool multiply;  // the darkening layer
};
inline constexpr std::array<Layer, 5> LAYERS{{
    {"NPC/warp01.bmd", 0, false},
    {"NPC/warp02.bmd", 4, false},
    {"NPC/warp01.bmd", 8, false},
    {"NPC/warp02.bmd", 12, false},
    {"NPC/warp03.bmd", 20, true},
}};
static_assert(LAYERS.size() == 5);

// Component on one layer's root.
struct Warp {
    std::vector<engine::asset::Handle<engine::render::StandardMaterial>> materials;  // in mesh order
    float angle = 0;  // degrees, 0 up to 360
    float speed = 0;  // added spin speed
    float scale = 1;
    glm::vec3 light{1};  // the map's light at the warp point when placed
    bool multiply = false;
};

// One xorshift step (13, 17, 5) of the 32-bit state; the new state is the result.
std::uint32_t step(std::uint32_t& state);
// A glow layer's (scale, speed) from two steps.
std::pair<float, float> glow_values(std::uint32_t& state);
// The rotation at `angle` degrees: about the model's y axis, then tilted 10 degrees about z.
glm::quat turn(float angle);
// The glow colour: light plus the flicker at `ms` milliseconds, each channel clamped to 0..1.
glm::vec3 glow(glm::vec3 light, double ms);

}  // namespace warps
