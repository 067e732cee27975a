// Glowing sprites fixed to bones of certain monsters (eyes, sparks, shines, flares, spinning
// lightning): the light table by monster kind, the light component and the actor's mark.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bone_lights {

// One light of the table.
struct LightRow {
    std::uint16_t kind;         // monster kind
    std::string_view texture;   // under "Effect"
    std::uint16_t bone;
    float swing, base;          // brightness base + swing x the pulse
    float scale;                // world units per texture pixel
    glm::vec3 offset;           // in the bone's frame
    glm::vec3 colour;
    float spin;                 // degrees per second about the view axis
};
// Every light, grouped by kind in table order.
std::span<const LightRow> light_rows();
// The lights of a monster kind, in order; empty for kinds without lights.
std::span<const LightRow> lights_of(std::uint16_t kind);

// Component of a light entity, a child of its monster.
struct BoneLight {
    LightRow row;
    glm::vec2 size{0.0f};  // world units: the texture's pixels times row.scale
};

// Mark of an actor that has been given its lights (or has none to get).
struct Lit {};

// The brightness factor at `ms` milliseconds of app time.
float brightness(const LightRow& row, float ms);

}  // namespace bone_lights
