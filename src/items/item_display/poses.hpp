// Where and how an item model is drawn: its pose inside a window cell and its pose lying on the
// ground, per item kind. Kinds without a row in the kind table get the default poses.
#pragma once

#include <cstdint>
#include <optional>

namespace item_display {

// Cell pose: anchor as fractions of the cell rectangle (from the left and top), model scale in
// window cell units per model unit, offsets in cell units (not scaled), turns in degrees, and a
// shift along the turned model's z axis in model units.
struct Pose {
    float anchor_x = 0.5f;
    float anchor_y = 0.6f;
    float scale = 0.0025f;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    float offset_z = 0.0f;
    float rot_x = 270.0f;
    float rot_y = -10.0f;
    float rot_z = 0.0f;
    float pivot = 0.0f;
    friend bool operator==(const Pose&, const Pose&) = default;
};

// Ground pose of a drop; no scale means the ground-drop code's own default for the kind.
struct GroundPose {
    std::optional<float> scale;
    float rot_x = 0.0f;
    float rot_y = 0.0f;
    float rot_z = -45.0f;
    float pivot = 0.0f;
    friend bool operator==(const GroundPose&, const GroundPose&) = default;
};

inline constexpr Pose DEFAULT_POSE{};
inline constexpr GroundPose DEFAULT_GROUND{};

Pose display(std::uint8_t group, std::uint16_t number);
GroundPose ground(std::uint8_t group, std::uint16_t number);

}  // namespace item_display
