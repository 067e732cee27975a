// Immediate-mode line strips of a given pixel width, drawn as screen-space quads (core-profile
// GL has no wide lines). Systems push strips each frame into the Lines resource; the renderer
// draws them after the scene of every camera that sees their layers; the list is cleared at the
// end of every frame, drawn or not.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/color.hpp"

namespace engine::render {

struct LineStrip {
    std::vector<glm::vec3> points;  // world space
    Color color = WHITE;
    float width = 1;                // physical pixels
    uint32_t layers = 1;            // render-layer mask
    bool depth_test = true;
};

// Resource: the strips of this frame.
struct Lines {
    std::vector<LineStrip> strips;
    void strip(std::vector<glm::vec3> points, Color color, float width) {
        strips.push_back({std::move(points), color, width, 1, true});
    }
};

}  // namespace engine::render
