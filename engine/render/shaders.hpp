// GLSL 330 sources of the renderer's own programs (internal to engine/render): the standard
// material with its extension hooks, the copy and sRGB pass, and line quads.
#pragma once

namespace engine::render::internal {

inline constexpr const char* STANDARD_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec2 a_uv1;
layout(location = 4) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_view;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv1;
out vec4 v_color;
void main() {
    vec4 w = u_model * vec4(a_position, 1.0);
    vec4 v = u_view * w;
    v_world = w.xyz;
    v_view = v.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv0;
    v_uv1 = a_uv1;
    v_color = a_color;
    gl_Position = u_proj * v;
}
)";

// Everything of the standard fragment shader but main(); extensions are pasted after it.
inline constexpr const char* STANDARD_FRAGMENT_PRELUDE = R"(#version 330 core
in vec3 v_world;
in vec3 v_view;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv1;
in vec4 v_color;
out vec4 o_color;
uniform vec4 u_base_color;
uniform sampler2D u_base_tex;
uniform int u_has_tex;
uniform int u_has_uv;
uniform mat3 u_uv_transform;
uniform vec3 u_emissive;
uniform int u_unlit;
uniform int u_alpha_mode;
uniform float u_cutoff;
uniform int u_fog_on;
uniform vec4 u_fog_color;
uniform vec2 u_fog_range;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_pos[8];
uniform vec3 u_light_color[8];
uniform float u_light_range[8];
uniform int u_msaa;
uniform uint u_ext_value;

const int ALPHA_OPAQUE = 0;
const int ALPHA_MASK = 1;
const int ALPHA_BLEND = 2;
const int ALPHA_PREMULTIPLIED = 3;
const int ALPHA_ADD = 4;
const int ALPHA_MULTIPLY = 5;
const int ALPHA_TO_COVERAGE = 6;

bool has_base_texture() { return u_has_tex != 0; }
bool has_uv() { return u_has_uv != 0; }
vec2 base_uv() { return (u_uv_transform * vec3(v_uv, 1.0)).xy; }
vec4 sample_base_lod0(vec2 uv) { return textureLod(u_base_tex, uv, 0.0); }

vec4 standard_base() {
    vec4 c = u_base_color * v_color;
    if (u_has_tex != 0) c *= texture(u_base_tex, base_uv());
    return c;
}

// Light and fog. Additive items fade to nothing in fog, multiplied ones to no change.
vec4 standard_post(vec4 c) {
    vec3 rgb = c.rgb;
    if (u_unlit == 0) {
        vec3 light = u_ambient;
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        for (int i = 0; i < u_light_count; ++i) {
            vec3 to = u_light_pos[i] - v_world;
            float d = length(to);
            float fall = clamp(1.0 - (d * d) / (u_light_range[i] * u_light_range[i]), 0.0, 1.0);
            light += u_light_color[i] * max(dot(n, to / max(d, 1e-4)), 0.0) * fall * fall;
        }
        rgb *= light;
    }
    rgb += u_emissive;
    if (u_fog_on != 0) {
        float d = length(v_view);
        float f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-6), 0.0, 1.0) * u_fog_color.a;
        if (u_alpha_mode == ALPHA_ADD) rgb *= 1.0 - f;
        else if (u_alpha_mode == ALPHA_MULTIPLY) rgb = mix(rgb, vec3(1.0), f);
        else rgb = mix(rgb, u_fog_color.rgb, f);
    }
    return vec4(rgb, c.a);
}

vec4 alpha_finish(vec4 c) {
    if (u_alpha_mode == ALPHA_OPAQUE) {
        c.a = 1.0;
    } else if (u_alpha_mode == ALPHA_MASK) {
        // Compared at the 8-bit precision of the textures, so a texel stored at the cut-off
        // (0.25 is stored as 64/255) counts as at the cut-off and is discarded.
        if (floor(c.a * 255.0 + 0.5) <= floor(u_cutoff * 255.0 + 0.5)) discard;
        c.a = 1.0;
    } else if (u_alpha_mode == ALPHA_TO_COVERAGE) {
        if (u_msaa == 0) {
            if (c.a < 0.5) discard;
            c.a = 1.0;
        }
    } else if (u_alpha_mode == ALPHA_ADD) {
        c = vec4(c.rgb * c.a, 0.0);
    } else if (u_alpha_mode == ALPHA_MULTIPLY) {
        c.rgb *= c.a;
    }
    return c;
}
)";

inline constexpr const char* STANDARD_MAIN = R"(
void main() { o_color = alpha_finish(standard_post(standard_base())); }
)";

inline constexpr const char* EXTENSION_MAIN = R"(
void main() { o_color = ext_fragment(standard_base()); }
)";

// A triangle that covers the viewport; no vertex buffers.
inline constexpr const char* FULLSCREEN_VERTEX = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 4 - 1, (gl_VertexID & 2) * 2 - 1);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Copies a texture pixel for pixel; u_flip reads it upside down (top-first into GL's bottom-up).
// u_encode applies the sRGB curve once, for the window.
inline constexpr const char* COPY_FRAGMENT = R"(#version 330 core
uniform sampler2D u_src;
uniform int u_flip;
uniform int u_encode;
out vec4 o_color;
vec3 encode(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    ivec2 size = textureSize(u_src, 0);
    ivec2 p = ivec2(gl_FragCoord.xy);
    if (u_flip != 0) p.y = size.y - 1 - p.y;
    vec4 c = texelFetch(u_src, p, 0);
    o_color = u_encode != 0 ? vec4(encode(c.rgb), 1.0) : c;
}
)";

inline constexpr const char* LINE_VERTEX = R"(#version 330 core
layout(location = 0) in vec4 a_clip;
void main() { gl_Position = a_clip; }
)";

inline constexpr const char* LINE_FRAGMENT = R"(#version 330 core
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

}  // namespace engine::render::internal
