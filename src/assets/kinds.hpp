// The four material kinds the client adds to the engine's standard material, as material
// extensions: depth-written fades, alpha-tested map objects, the once-dark ground-shadow
// meshes and the pass that applies their darkness. Also the depth biases that order the
// client's blended layers (most negative is drawn first).
#pragma once

#include <cstdint>

#include "engine/render/material.hpp"

namespace assets {

inline constexpr float BIAS_BLOB = -350000.0f;         // blob shadows, before the other casts
inline constexpr float BIAS_SHADOW = -300000.0f;       // ground-shadow meshes
inline constexpr float BIAS_BLOB_APPLY = -250000.0f;   // the blobs' apply pass
inline constexpr float BIAS_SHADOW_APPLY = -200000.0f;  // the pass that applies them
inline constexpr float BIAS_ALPHA_TEST = -100000.0f;    // alpha-tested map objects
inline constexpr float BIAS_UNDER = -64.0f;             // shine passes drawn under their model

// Each kind is a plain value whose one field is the extension's uniform (always 0; no shader
// reads it). extension() gives the engine's form: fragment shader and pipeline changes.

// A model drawn blended while it fades that still writes depth: standard shader.
struct DepthWritten {
    std::uint32_t value = 0;
    engine::render::MaterialExtension extension() const;
};

// Map objects whose textures have alpha: cut at 0.25, blended, depth written.
struct AlphaTest {
    std::uint32_t value = 0;
    engine::render::MaterialExtension extension() const;
};

// Ground-shadow meshes: darkness into the target's alpha by minimum, alpha only.
struct OnceDark {
    std::uint32_t value = 0;
    engine::render::MaterialExtension extension() const;
};

// Multiplies the scene colour by the shadow alpha and resets the alpha to 1.
struct ApplyDark {
    std::uint32_t value = 0;
    engine::render::MaterialExtension extension() const;
};

// Whether a material carries one of the kinds (its extension's fragment and state match).
bool is_kind(const engine::render::StandardMaterial& m, const engine::render::MaterialExtension& kind);

// The standard settings every material of the client starts from: opaque white, no texture,
// black emission, unlit, double-sided, no face culling, fog on, depth bias 0.
engine::render::StandardMaterial common_material();

// The single material that applies ground shadows: unlit white, blended, depth bias -200000.
engine::render::StandardMaterial shadow_apply_material();

}  // namespace assets
