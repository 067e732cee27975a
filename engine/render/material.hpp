// Materials the renderer draws with: the standard material (base colour and texture, UV
// transform, emissive, unlit, culling, fog, alpha modes, depth bias), its extensions (an own
// fragment shader and pipeline overrides: blend state, colour write mask, depth write), and
// custom materials with their own shaders and uniforms.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"

namespace engine::render {

// How a material's alpha is used. Order of drawing: Opaque, then Mask and AlphaToCoverage
// (front to back), then the blended kinds back to front.
enum class AlphaMode : uint8_t {
    Opaque,           // alpha forced to 1
    Mask,             // discard at or below `alpha_cutoff`, else opaque
    Blend,            // classic over blending, no depth write
    Premultiplied,    // colour already multiplied by alpha
    Add,              // adds colour x alpha, leaves the target's alpha alone
    Multiply,         // multiplies the target by the colour
    AlphaToCoverage,  // coverage from alpha with multisampling; a hard cut at 0.5 without
};

enum class Face : uint8_t { Front, Back };

enum class BlendFactor : uint8_t {
    Zero, One, Src, OneMinusSrc, SrcAlpha, OneMinusSrcAlpha, Dst, OneMinusDst, DstAlpha, OneMinusDstAlpha,
};
enum class BlendOp : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };

struct BlendComponent {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::Zero;
    BlendOp op = BlendOp::Add;
    friend constexpr bool operator==(const BlendComponent&, const BlendComponent&) = default;
};
struct BlendState {
    BlendComponent color;
    BlendComponent alpha;
    friend constexpr bool operator==(const BlendState&, const BlendState&) = default;
};

// Colour write mask bits.
enum ColorWrites : uint8_t { WRITE_R = 1, WRITE_G = 2, WRITE_B = 4, WRITE_A = 8, WRITE_ALL = 15 };

// An extension of the standard material. `fragment` is GLSL 330 that defines
//     vec4 ext_fragment(vec4 base)
// where `base` is the standard base colour (material colour x vertex colour x texture). It may
// call the standard helpers: standard_post(c) (lighting and fog), alpha_finish(c) (the alpha
// mode's discard and premultiplication), has_base_texture(), has_uv() (the mesh has UV set 0),
// base_uv() (UV set 0 after the UV transform), sample_base_lod0(uv), and read v_uv, v_color,
// v_world, v_view, u_ext_value. Empty `fragment` keeps the standard shader.
struct MaterialExtension {
    std::string fragment;
    std::optional<BlendState> blend;        // replaces the alpha mode's blend state
    std::optional<uint8_t> write_mask;      // ColorWrites bits
    std::optional<bool> depth_write;        // forced on or off
    bool zero_depth_bias_constant = false;  // keep depth_bias for sorting only
    uint32_t value = 0;                     // the extension's own uniform (u_ext_value)
    friend bool operator==(const MaterialExtension&, const MaterialExtension&) = default;
};

struct StandardMaterial {
    Color base_color = WHITE;
    std::optional<asset::Handle<Image>> base_color_texture;
    glm::mat3 uv_transform{1.0f};  // applied to UV set 0 before sampling
    Color emissive = BLACK;
    bool unlit = false;
    bool double_sided = false;
    std::optional<Face> cull_mode = Face::Back;  // none: both faces drawn
    bool fog_enabled = true;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    float alpha_cutoff = 0.5f;  // for Mask
    // Added to a blended item's view depth when sorting (most negative drawn first), and used
    // as the depth offset in depth-buffer units.
    float depth_bias = 0;
    std::optional<MaterialExtension> extension;
};

using UniformValue = std::variant<float, int32_t, glm::vec2, glm::vec3, glm::vec4, glm::mat4>;

// A material with its own shaders. `vertex` empty uses the standard vertex shader (outputs
// v_world, v_view, v_normal, v_uv, v_uv1, v_color). A vertex shader of its own gets the
// uniforms u_model, u_view, u_proj and u_clip_from_local (their product) where it declares
// them. Both stages of every custom material get `uniform float u_time`, the app's elapsed
// seconds wrapped at the hour. The fragment shader writes `out vec4 o_color`.
struct CustomMaterial {
    std::string vertex;
    std::string fragment;
    std::vector<std::pair<std::string, UniformValue>> uniforms;
    std::vector<std::pair<std::string, asset::Handle<Image>>> textures;
    AlphaMode alpha_mode = AlphaMode::Opaque;  // decides the draw phase and the default blend
    std::optional<BlendState> blend;
    std::optional<Face> cull_mode;
    std::optional<bool> depth_write;
    float depth_bias = 0;
};

}  // namespace engine::render
