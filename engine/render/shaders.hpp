// GLSL 330 sources of the renderer's own programs (internal to engine/render): the standard
// material with its extension hooks, the copy and sRGB pass, edge smoothing, and line quads.
//
// The standard material is compiled per feature set: a header of #defines (see
// standard_defines in gpu_program.cpp) goes after the #version line of STANDARD_VERTEX and
// STANDARD_FRAGMENT, so each variant has only the varyings, uniforms and branches it needs.
//   ALPHA_MODE   0..6, the AlphaMode          LIT       lighting (not unlit)
//   LIGHTS       point lights (LIT only)      FOG       distance fog
//   TEX          a base texture               MSAA      multisampled (alpha to coverage)
//   TINT         a base colour not white      EMIT      an emissive colour not black
//   EXTENSION    an extension's ext_fragment follows the standard code
//   SKIN         posed in the vertex shader     SKIN_STAGE  with a vertex stage of the app's
//   NEED_WORLD, NEED_VIEW, NEED_NORMAL, NEED_UV, NEED_UV1: varyings made for the fragment
#pragma once

namespace engine::render::internal {

inline constexpr const char* GLSL_VERSION = "#version 330 core\n";

// The standard vertex shader: STANDARD_VERTEX_HEAD, then (skinned variants with a stage) the
// stage's source, then STANDARD_VERTEX_MAIN.
inline constexpr const char* STANDARD_VERTEX_HEAD = R"(
#if SKIN
// Posed to the bit as the CPU poses: `precise` keeps the compiler from reordering the sums.
#ifdef GL_ARB_gpu_shader5
#extension GL_ARB_gpu_shader5 : enable
#define PRECISE precise
#else
#define PRECISE
#endif
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec2 a_uv1;
layout(location = 4) in vec4 a_color;
uniform mat4 u_clip_from_local;
#if NEED_WORLD || NEED_VIEW || NEED_NORMAL
uniform mat4 u_model;
#endif
#if NEED_VIEW
uniform mat4 u_view;
out vec3 v_view;
#endif
#if NEED_WORLD
out vec3 v_world;
#endif
#if NEED_NORMAL
uniform mat3 u_normal_matrix;
out vec3 v_normal;
#endif
#if NEED_UV
out vec2 v_uv;
#endif
#if NEED_UV1
out vec2 v_uv1;
#endif
#if TEX
uniform mat3 u_uv_transform;
out vec2 v_base_uv;
#endif
out vec4 v_color;
// The material's own values reach the fragments flat: a software rasteriser reads a fragment
// program's uniforms lane by lane, a bounds check each, and a flat input once for a block.
#if TINT
uniform vec4 u_base_color;
flat out vec4 f_base_color;
#endif
#if EMIT
uniform vec3 u_emissive;
flat out vec3 f_emissive;
#endif
#if ALPHA_MODE == 1
uniform float u_cutoff;
flat out float f_cutoff;
#endif
#if FOG
uniform vec4 u_fog_color;
uniform vec2 u_fog_range;
flat out vec4 f_fog_color;
flat out vec2 f_fog_range;
#endif
#if LIT
uniform vec3 u_ambient;
flat out vec3 f_ambient;
#endif
#if SKIN
layout(location = 5) in uvec2 a_joints;
uniform samplerBuffer u_skin;  // this view's bones, then its skinned instances' records
uniform int u_skin_first;      // the first texel of this draw's first instance's record
uniform sampler2D u_stage_tex0;
uniform sampler2D u_stage_tex1;
const int SKIN_RECORD = 21;  // texels: clip from local (4), model (4), bones (1), parameters (12)
int skin_record;
mat4 skin_matrix(int at) {
    return mat4(texelFetch(u_skin, at), texelFetch(u_skin, at + 1), texelFetch(u_skin, at + 2), texelFetch(u_skin, at + 3));
}
vec4 skin_param(int i) { return texelFetch(u_skin, skin_record + 9 + i); }
#endif
)";

inline constexpr const char* STANDARD_VERTEX_MAIN = R"(
void main() {
#if SKIN
    skin_record = u_skin_first + gl_InstanceID * SKIN_RECORD;
    mat4 clip_from_local = skin_matrix(skin_record);
    mat4 model = skin_matrix(skin_record + 4);
    ivec4 bones = ivec4(texelFetch(u_skin, skin_record + 8));  // first texel, count
    vec3 position = a_position;
    vec3 normal = a_normal;
    vec4 color = a_color;
    vec2 uv0 = a_uv0;
    // As the CPU poses a vertex, product for product: ((b0 x + b1 y) + (b2 z + b3)).
    int pb = int(a_joints.x), nb = int(a_joints.y);
    if (pb < bones.y) {
        mat4 b = skin_matrix(bones.x + 4 * pb);
        PRECISE vec4 posed = (b[0] * position.x + b[1] * position.y) + (b[2] * position.z + b[3]);
        position = posed.xyz;
    }
    if (nb < bones.y) normal = mat3(skin_matrix(bones.x + 4 * nb)) * normal;
    float len2 = dot(normal, normal);
    normal = len2 > 0.0 ? normal * inversesqrt(len2) : vec3(0.0);
#if SKIN_STAGE
    skin_stage(position, normal, color, uv0);
#endif
#if NEED_NORMAL
    mat3 normal_matrix = transpose(inverse(mat3(model)));
#endif
#else
#define clip_from_local u_clip_from_local
#define model u_model
#define normal_matrix u_normal_matrix
#define position a_position
#define normal a_normal
#define color a_color
#define uv0 a_uv0
#endif
#if NEED_WORLD || NEED_VIEW
    vec4 w = model * vec4(position, 1.0);
#endif
#if NEED_WORLD
    v_world = w.xyz;
#endif
#if NEED_VIEW
    v_view = (u_view * w).xyz;
#endif
#if NEED_NORMAL
    v_normal = normal_matrix * normal;
#endif
#if NEED_UV
    v_uv = uv0;
#endif
#if NEED_UV1
    v_uv1 = a_uv1;
#endif
#if TEX
    v_base_uv = (u_uv_transform * vec3(uv0, 1.0)).xy;  // affine: the same as per fragment
#endif
    v_color = color;
#if TINT
    f_base_color = u_base_color;
#endif
#if EMIT
    f_emissive = u_emissive;
#endif
#if ALPHA_MODE == 1
    f_cutoff = u_cutoff;
#endif
#if FOG
    f_fog_color = u_fog_color;
    f_fog_range = u_fog_range;
#endif
#if LIT
    f_ambient = u_ambient;
#endif
    // One product for every variant, so coplanar surfaces of different materials meet exactly.
    gl_Position = clip_from_local * vec4(position, 1.0);
}
)";

inline constexpr const char* STANDARD_FRAGMENT = R"(
#if NEED_WORLD
in vec3 v_world;
#endif
#if NEED_VIEW
in vec3 v_view;
#endif
#if NEED_NORMAL
in vec3 v_normal;
#endif
#if NEED_UV
in vec2 v_uv;
#endif
#if NEED_UV1
in vec2 v_uv1;
#endif
#if TEX
in vec2 v_base_uv;
#endif
in vec4 v_color;
out vec4 o_color;
// The material's values, flat from the vertex shader under their uniforms' names.
#if TINT
flat in vec4 f_base_color;
#define u_base_color f_base_color
#endif
#if EMIT
flat in vec3 f_emissive;
#define u_emissive f_emissive
#endif
#if TEX || EXTENSION
uniform sampler2D u_base_tex;
#endif
#if ALPHA_MODE == 1
flat in float f_cutoff;
#define u_cutoff f_cutoff
#endif
#if FOG
flat in vec4 f_fog_color;
flat in vec2 f_fog_range;
#define u_fog_color f_fog_color
#define u_fog_range f_fog_range
#endif
#if LIT
flat in vec3 f_ambient;
#define u_ambient f_ambient
#endif
#if LIGHTS
uniform int u_light_count;
uniform vec3 u_light_pos[8];
uniform vec3 u_light_color[8];
uniform float u_light_range[8];
#endif

const int ALPHA_OPAQUE = 0;
const int ALPHA_MASK = 1;
const int ALPHA_BLEND = 2;
const int ALPHA_PREMULTIPLIED = 3;
const int ALPHA_ADD = 4;
const int ALPHA_MULTIPLY = 5;
const int ALPHA_TO_COVERAGE = 6;

bool has_base_texture() { return TEX != 0; }

#if EXTENSION
uniform int u_has_uv;
uniform uint u_ext_value;
uniform mat3 u_uv_transform;
bool has_uv() { return u_has_uv != 0; }
#if NEED_UV
vec2 base_uv() { return (u_uv_transform * vec3(v_uv, 1.0)).xy; }
#endif
vec4 sample_base_lod0(vec2 uv) { return textureLod(u_base_tex, uv, 0.0); }
#endif

vec4 standard_base() {
#if TINT
    vec4 c = u_base_color * v_color;
#else
    vec4 c = v_color;
#endif
#if TEX
    c *= texture(u_base_tex, v_base_uv);
#endif
    return c;
}

// Light and fog. Additive items fade to nothing in fog, multiplied ones to no change.
vec4 standard_post(vec4 c) {
    vec3 rgb = c.rgb;
#if LIT
    vec3 light = u_ambient;
#if LIGHTS
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < u_light_count; ++i) {
        vec3 to = u_light_pos[i] - v_world;
        float d = length(to);
        float fall = clamp(1.0 - (d * d) / (u_light_range[i] * u_light_range[i]), 0.0, 1.0);
        light += u_light_color[i] * max(dot(n, to / max(d, 1e-4)), 0.0) * fall * fall;
    }
#endif
    rgb *= light;
#endif
#if EMIT
    rgb += u_emissive;
#endif
#if FOG
    float d = length(v_view);
    float f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-6), 0.0, 1.0) * u_fog_color.a;
#if ALPHA_MODE == 4
    rgb *= 1.0 - f;
#elif ALPHA_MODE == 5
    rgb = mix(rgb, vec3(1.0), f);
#else
    rgb = mix(rgb, u_fog_color.rgb, f);
#endif
#endif
    return vec4(rgb, c.a);
}

vec4 alpha_finish(vec4 c) {
#if ALPHA_MODE == 0
    c.a = 1.0;
#elif ALPHA_MODE == 1
    // Compared at the 8-bit precision of the textures, so a texel stored at the cut-off
    // (0.25 is stored as 64/255) counts as at the cut-off and is discarded.
    if (floor(c.a * 255.0 + 0.5) <= floor(u_cutoff * 255.0 + 0.5)) discard;
    c.a = 1.0;
#elif ALPHA_MODE == 6 && !MSAA
    if (c.a < 0.5) discard;
    c.a = 1.0;
#elif ALPHA_MODE == 4
    c = vec4(c.rgb * c.a, 0.0);
#elif ALPHA_MODE == 5
    c.rgb *= c.a;
#endif
    return c;
}
)";

inline constexpr const char* STANDARD_MAIN = R"(
void main() { o_color = alpha_finish(standard_post(standard_base())); }
)";

inline constexpr const char* EXTENSION_MAIN = R"(
void main() { o_color = ext_fragment(standard_base()); }
)";

// The standard vertex shader of custom materials without their own: every varying.
inline constexpr const char* CUSTOM_VERTEX_DEFINES =
    "#define NEED_WORLD 1\n#define NEED_VIEW 1\n#define NEED_NORMAL 1\n#define NEED_UV 1\n#define NEED_UV1 1\n#define TEX 0\n"
    "#define SKIN 0\n#define SKIN_STAGE 0\n";

// A triangle that covers the viewport; no vertex buffers.
inline constexpr const char* FULLSCREEN_VERTEX = R"(#version 330 core
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 4 - 1, (gl_VertexID & 2) * 2 - 1);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Copies a texture pixel for pixel; COPY_ENCODE 1 applies the sRGB curve once, for the window.
// Two programs rather than a uniform switch: a software rasteriser shades both sides of every
// branch, and the unused curve doubled a plain copy's cost. The head (version, define) is prepended.
inline constexpr const char* COPY_FRAGMENT = R"(
uniform sampler2D u_src;
out vec4 o_color;
vec3 encode(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec4 c = texelFetch(u_src, ivec2(gl_FragCoord.xy), 0);
#if COPY_ENCODE
    o_color = vec4(encode(c.rgb), 1.0);
#else
    o_color = c;
#endif
}
)";

// The smoothing pass's triangle. Its settings reach the fragments as flat values: a software
// rasteriser reads a fragment program's uniforms lane by lane, with a bounds check each, while a
// flat input is one value for the whole block. The head (version and defines) is prepended.
inline constexpr const char* SMOOTH_VERTEX = R"(
uniform ivec4 u_area;  // the view's first and last pixel in the source
uniform vec2 u_edge;
flat out ivec4 v_area;
flat out vec2 v_edge;
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 4 - 1, (gl_VertexID & 2) * 2 - 1);
    gl_Position = vec4(p, 0.0, 1.0);
    v_area = u_area;
    v_edge = u_edge;
}
)";

// Edge smoothing of a view drawn with one sample, into its target, as a software rasteriser
// can afford it: it shades every branch of a shader and pays most by texel fetches (a gather
// each, lane by lane), so there is no branch, one luma per texel as a dot product and as few
// fetches as the four neighbours allow. Where a neighbour's luma stands off the pixel's (an
// edge, in any direction), the pixel blends toward the mean of the five; neighbours are kept
// inside the view's area. The source is the view's own buffer, of the target's size. u_edge is
// the contrast below which nothing blends and the share of the pixel's luma it grows by: in
// sRGB-encoded values (read undecoded, for the window) the luma is already roughly perceptual,
// in linear ones the thresholds stand for the same steps. SMOOTH_DECODE_SRGB 1 gives the result
// as linear values (into a linear target) from encoded ones.
// SMOOTH_QUAD 1 (fine derivatives, GLSL 4.50) takes the neighbour inside the pixel's 2x2 quad
// from the derivatives of its own texel, exactly, and fetches only the two outside it. Which
// side the partner lies on is read from the derivatives of the coordinates' parity, so it holds
// however the quads are aligned and whichever way the rows are numbered.
inline constexpr const char* SMOOTH_FRAGMENT = R"(
uniform sampler2D u_src;
flat in ivec4 v_area;
flat in vec2 v_edge;
out vec4 o_color;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
vec4 at(ivec2 p) { return texelFetch(u_src, clamp(p, v_area.xy, v_area.zw), 0); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 c = texelFetch(u_src, p, 0);
    float lm = dot(c.rgb, LUMA);
#if SMOOTH_QUAD
    // The partner's texel is c + toward * its derivative; `to` is its offset in pixels.
    vec2 odd = vec2(p & 1);
    vec2 toward = vec2(dFdxFine(odd.x), dFdyFine(odd.y)) * (1.0 - 2.0 * odd);
    ivec2 to = ivec2(toward * vec2(dFdxFine(gl_FragCoord.x), dFdyFine(gl_FragCoord.y)));
    // A partner outside the area stands for the pixel itself, as a clamped fetch would.
    vec2 k = toward * vec2(equal(clamp(p + to, v_area.xy, v_area.zw), p + to));
    vec4 h = at(p - ivec2(to.x, 0)), v = at(p - ivec2(0, to.y));
    vec4 off = abs(vec4(k.x * dFdxFine(lm), k.y * dFdyFine(lm), dot(h.rgb, LUMA) - lm, dot(v.rgb, LUMA) - lm));
    vec4 sum = 2.0 * c + k.x * dFdxFine(c) + k.y * dFdyFine(c) + h + v;
#else
    vec4 n = at(p + ivec2(0, 1)), s = at(p - ivec2(0, 1)), e = at(p + ivec2(1, 0)), w = at(p - ivec2(1, 0));
    vec4 off = abs(vec4(dot(n.rgb, LUMA), dot(s.rgb, LUMA), dot(e.rgb, LUMA), dot(w.rgb, LUMA)) - lm);
    vec4 sum = n + s + e + w;
#endif
    float contrast = max(max(off.x, off.y), max(off.z, off.w));
    float edge = max(v_edge.x, lm * v_edge.y);
    // A full blend is the mean of the five: the pixel keeps a fifth.
    vec4 o = mix(c, 0.25 * sum, 0.8 * smoothstep(edge, 3.0 * edge, contrast));
#if SMOOTH_DECODE_SRGB
    o.rgb = mix(o.rgb / 12.92, pow((o.rgb + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), o.rgb));
#endif
    o_color = o;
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
