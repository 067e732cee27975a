// Pipeline changes and shaders of the client's material kinds; the GLSL sources are the
// files of shaders/, compiled in at build time.
#include "assets/kinds.hpp"

#include "shaders/shaders.hpp"

namespace assets {

using engine::render::BlendComponent;
using engine::render::BlendFactor;
using engine::render::BlendOp;
using engine::render::BlendState;
using engine::render::MaterialExtension;

// The fades system finds its copies by comparing a material's extension with a fresh one from
// here, so the result must be the same on every call.
MaterialExtension DepthWritten::extension() const {
    MaterialExtension e;
    e.depth_write = true;
    e.value = value;
    return e;
}

MaterialExtension AlphaTest::extension() const {
    MaterialExtension e;
    e.fragment = std::string(shaders::ALPHA_TEST);
    e.depth_write = true;
    e.zero_depth_bias_constant = true;
    e.value = value;
    return e;
}

MaterialExtension OnceDark::extension() const {
    // Min keeps the smaller of source and target, so overlapping shadows do not add up: 0.6 drawn
    // twice stays 0.6.
    constexpr BlendComponent MIN{BlendFactor::One, BlendFactor::One, BlendOp::Min};
    MaterialExtension e;
    e.fragment = std::string(shaders::ONCE_DARK);
    e.blend = BlendState{MIN, MIN};
    // Only alpha is written, so the scene colour survives until the apply pass reads it.
    e.write_mask = engine::render::WRITE_A;
    e.depth_write = false;
    e.zero_depth_bias_constant = true;
    e.value = value;
    return e;
}

MaterialExtension ApplyDark::extension() const {
    MaterialExtension e;
    e.fragment = std::string(shaders::SHADOW_APPLY);
    // Colour becomes target colour times target alpha: 0.8 under a shadow alpha of 0.5 gives 0.4.
    // Alpha is replaced by the shader's output.
    e.blend = BlendState{{BlendFactor::Zero, BlendFactor::DstAlpha, BlendOp::Add},
                         {BlendFactor::One, BlendFactor::Zero, BlendOp::Add}};
    e.write_mask = engine::render::WRITE_ALL;
    e.depth_write = false;
    e.zero_depth_bias_constant = true;
    e.value = value;
    return e;
}

// Compares the whole extension, its value included; a material without an extension matches no
// kind.
bool is_kind(const engine::render::StandardMaterial& m, const MaterialExtension& kind) {
    return m.extension && *m.extension == kind;
}

engine::render::StandardMaterial common_material() {
    engine::render::StandardMaterial m;
    m.base_color = engine::render::Color::linear(1, 1, 1, 1);
    m.base_color_texture.reset();
    m.emissive = engine::render::BLACK;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode.reset();
    m.fog_enabled = true;
    m.depth_bias = 0;
    return m;
}

engine::render::StandardMaterial shadow_apply_material() {
    engine::render::StandardMaterial m = common_material();
    m.alpha_mode = engine::render::AlphaMode::Blend;
    // Above BIAS_SHADOW, so the shadow meshes have written their alpha before this pass multiplies
    // by it.
    m.depth_bias = BIAS_SHADOW_APPLY;
    m.extension = ApplyDark{}.extension();
    return m;
}

}  // namespace assets
