// Effect models: the model entities that Fxs::still_with, Fxs::model_playing and Fxs::weapon
// make (marked FxModel; still ones carry Still), which models are shaded by their normals, the
// shading colours, and the size of a held item shown as an effect.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/cache.hpp"

namespace effects {

// Marker of an effect's model entity (a separate entity, moved and despawned by its effect).
struct FxModel {};

// Component of a still effect model: its own materials and the light they were made for.
struct Still {
    std::vector<assets::MaterialHandle> blend_materials;  // of the blended meshes, in mesh order
    std::vector<assets::MaterialHandle> plain_materials;  // of the plain meshes, in mesh order
    bool follows_light = false;   // made without a tint: its light is the ground light plus light_add
    glm::vec3 light_add{0.0f};
    glm::vec3 light{1.0f};        // the light in use: the tint, or the ground light plus light_add
    float alpha = 1;
    bool dark = false;
};

// Whether a model path is an arrow or bolt model: 11 bytes or more starting "Skill/Arrow", or
// one of the four bolt and arrow models named otherwise (looks_arrows.cpp).
bool arrow_model(std::string_view path);
// Whether a still model of this path is shaded by its normals: the arrow and snow models,
// unless VORN_FLAT_SHADE is set (to anything, even empty).
bool shaded_model(std::string_view path);
// The key of a model's shaded meshes in Scene::model_meshes: the path, 0x01, "shade".
std::string shade_key(std::string_view path);
// The vertex colour of a shaded mesh at a rest-pose normal `n` under `light`: 2.0 facing up,
// the floor 0.2 facing down, each channel at most 1 / light (light counted from 0.43 to 1).
glm::vec4 shade(glm::vec3 n, glm::vec3 light);

// The size of a held item kind shown as an effect when the kind has no ground size of its own.
struct WeaponSize {
    std::optional<std::uint8_t> group, other_group;  // none: any group
    std::optional<std::uint16_t> index;               // none: any index
    bool below = false;                               // the index is an upper bound (exclusive)
    float size;
};
inline constexpr WeaponSize WEAPON_SIZES[] = {
    {3, 4, std::nullopt, false, 0.7f},  // groups 3 or 4
    {5, std::nullopt, 14, true, 0.7f},  // group 5 below 14
    {12, std::nullopt, 3, false, 0.5f},
    {14, std::nullopt, 1, false, 1.0f},
    {14, std::nullopt, 21, false, 0.5f},
    {15, std::nullopt, 0, false, 0.7f},
    {std::nullopt, std::nullopt, std::nullopt, false, 0.8f},  // any other
};
static_assert(std::size(WEAPON_SIZES) == 7, "six kinds and every other one");
// The first matching row's size.
float weapon_size(std::uint8_t group, std::uint16_t index);
// The item's ground size when its kind has one, else weapon_size.
float held_size(std::uint8_t group, std::uint16_t index);

}  // namespace effects
