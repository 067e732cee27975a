// Draw order as a pure function over a draw list: opaque items front to back, then alpha-tested
// ones front to back, then blended, additive and multiplied items back to front by view depth
// plus the material's depth bias (most negative first). Ties keep the list order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/material.hpp"

namespace engine::render {

enum class Phase : uint8_t { Opaque, AlphaMask, Transparent };

Phase phase_of(AlphaMode mode);

struct SortItem {
    Phase phase = Phase::Opaque;
    float view_z = 0;      // view-space z of the item's origin (negative in front of the camera)
    float depth_bias = 0;  // the material's; counts for the transparent phase only
};

// Indices into `items` in drawing order, into `out` (its storage is reused).
void draw_order(std::span<const SortItem> items, std::vector<uint32_t>& out);
std::vector<uint32_t> draw_order(std::span<const SortItem> items);

}  // namespace engine::render
