// Internal to the GL back end (gpu*.cpp): Gpu::Impl with the GL objects it owns, and the
// helpers the back end's files share. Only the gpu*.cpp files include this; it pulls in GL.
//   gpu.cpp           the Gpu interface, start-up, the final pass and read-back
//   gpu_program.cpp   compiling and linking, programs of materials, uniforms
//   gpu_resource.cpp  meshes, images, render targets, multisample buffers
//   gpu_view.cpp      pipeline state, culling, sorting and drawing a view, lines
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/gpu.hpp"
#include "engine/render/material.hpp"
#include "engine/render/skin.hpp"
#include "engine/render/sort.hpp"

namespace engine::render {

namespace internal {

using Clock = std::chrono::steady_clock;

inline uint64_t ns_since(Clock::time_point t0) {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
}

// Every offscreen colour buffer is drawn upside down (projection flipped in y), so its rows are
// top first like the images the game uploads.
constexpr glm::mat4 FLIP_Y{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Vertex attributes at fixed locations, one buffer each; JOINTS are two 16-bit integers, the
// others floats.
enum Attr { POS, NORMAL, UV0, UV1, COLOR, JOINTS, ATTR_COUNT };
constexpr std::array<GLint, ATTR_COUNT> ATTR_SIZE = {3, 3, 2, 2, 4, 2};
static_assert(ATTR_SIZE.size() == ATTR_COUNT);

// Texture units: the base texture on 0 (custom materials' textures from 0 up), a skinned
// draw's stage textures on 1 and 2, its bones and records (a buffer texture) on 3.
constexpr uint32_t STAGE_UNIT = 1, SKIN_UNIT = 3;
// Texels (RGBA32F) of one skinned instance's record: clip from local (4), model (4), its
// bones' first texel and count (1, as whole floats), its stage's parameters.
constexpr uint32_t SKIN_RECORD = 9 + SKIN_PARAMS;

// Compiles and links a program with the attribute locations above; the error has GL's log.
[[nodiscard]] std::expected<GLuint, std::string> link(const std::string& vs, const std::string& fs);

// Feature bits of a standard-material program variant: the alpha mode in the low bits, then
// switches (see shaders.hpp). Bits a material fixes are worked out once per material; the
// rest (fog, lights, a texture that loaded, multisampling) per draw.
enum Feature : uint32_t {
    F_ALPHA = 7,  // mask of the AlphaMode
    F_LIT = 1u << 3,
    F_LIGHTS = 1u << 4,
    F_FOG = 1u << 5,
    F_TEX = 1u << 6,
    F_MSAA = 1u << 7,
    F_TINT = 1u << 8,  // a base colour other than white
    F_EMIT = 1u << 9,  // an emissive colour other than black
    VARIANT_COUNT = 1u << 10,
    F_SKIN = 1u << 10,  // posed in the vertex shader; its stage in the bits above
    STAGE_SHIFT = 11,
};

// Varyings an extension's fragment reads (found in its source), bits for NEED_*.
enum Reads : uint8_t { READS_WORLD = 1, READS_VIEW = 2, READS_NORMAL = 4, READS_UV = 8, READS_UV1 = 16 };

// The #define header of a standard variant (after the #version line).
std::string standard_defines(uint32_t features, bool extension, uint8_t reads);
// The vertex shader of a standard variant, with the skinned draws' stage source where it has one.
std::string standard_vertex(uint32_t features, bool extension, uint8_t reads, const std::string& stage);
uint8_t reads_of(std::string_view extension_source);

// A linked program with the locations of the uniforms the back end sets (-1 where absent),
// and the values last sent to each, so a draw sends only what changed.
struct Program {
    GLuint id = 0;  // 0: failed to build, draws with it are skipped
    GLint clip_from_local = -1, model = -1, view = -1, proj = -1, normal_matrix = -1;
    GLint base_color = -1, base_tex = -1, uv_transform = -1, emissive = -1, cutoff = -1;
    GLint fog_color = -1, fog_range = -1, ambient = -1, msaa = -1, has_uv = -1, ext_value = -1;
    GLint light_count = -1, light_pos = -1, light_color = -1, light_range = -1, time = -1;
    GLint skin_first = -1;

    struct Sent {
        std::optional<glm::mat4> clip_from_local, model, view, proj;
        std::optional<glm::vec4> base_color, fog_color;
        std::optional<glm::vec3> emissive, ambient;
        std::optional<glm::mat3> uv_transform;
        std::optional<glm::vec2> fog_range;
        std::optional<float> cutoff, time;
        std::optional<int> msaa, has_uv, skin_first;
        std::optional<uint32_t> ext_value;
        std::optional<PointLights> lights;
    };
    Sent sent;
    std::vector<std::optional<UniformValue>> custom_sent;  // by uniform location
};
Program make_program(GLuint id);

// The programs of one material source: the standard material with one extension (or none)
// in its variants, built on first use; or one custom material's program (variant 0).
struct Family {
    bool custom = false;
    std::string vertex, fragment;  // custom: its sources; standard: the extension (may be empty)
    uint8_t reads = 0;             // standard: varyings the extension reads
    std::array<Program*, VARIANT_COUNT> variants{};
    std::vector<std::pair<uint32_t, Program*>> skinned;  // the few skinned variants, by features
};

struct GpuMesh {
    GLuint vao = 0;
    std::array<GLuint, ATTR_COUNT> vbo{};
    std::array<size_t, ATTR_COUNT> cap{};
    GLuint ebo = 0;
    size_t ebo_cap = 0;
    uint64_t version = ~0ull;
    GLsizei count = 0;
    bool indexed = false;
    // Indexed: where each level's list lies in the index buffer (level 0 the full list).
    struct Range {
        size_t first = 0;
        GLsizei count = 0;
    };
    std::vector<Range> levels;
    Range level(uint8_t l) const {
        return levels.empty() ? Range{0, count} : levels[std::min<size_t>(l, levels.size() - 1)];
    }
    uint32_t closed = 0;  // Mesh::closed, by the list drawn
    bool closed_at(uint8_t l) const {
        const size_t k = levels.empty() ? 0 : std::min<size_t>(l, levels.size() - 1);
        return k < 32 && (closed >> k & 1u) != 0;
    }
    GLenum mode = GL_TRIANGLES;
    bool ok = false;
    uint8_t present = 0;  // bit per attribute
    bool with_normals = false;  // this version's normals are uploaded
    // Bounds are worked out from the asset on the first culled draw of a version, uploaded or
    // not: a view uploads only what it does not cull.
    uint64_t aabb_version = ~0ull;
    Aabb aabb;
    // Skinned meshes, with the bounds: the farthest corner from the bone it is posed by, and
    // the highest bone a corner names.
    float reach = 0;
    uint32_t top_joint = 0;
    uint32_t drawn = 0;  // the sweep epoch it was last drawn in
    uint64_t id = 0;     // in a slot: the mesh it holds (0: none)
};

struct GpuImage {
    GLuint tex = 0;
    uint32_t w = 0, h = 0;
    uint64_t version = ~0ull;
    bool target = false;
    bool stands_for_window = false;  // drawn as the window: smoothed views unmarked
    GLuint fbo = 0, depth = 0;
    bool drawn = false;
};

struct Msaa {
    GLuint fbo = 0, color = 0, depth = 0;
    uint32_t w = 0, h = 0, samples = 0;
    GLenum format = 0;
};

// What a smoothed view draws into before its edges are smoothed into the target: a colour
// texture of the target's size and format, with the depth and stencil of an image target
// (the stencil marks what the view drew, so the pass leaves the rest alone), else its own (the
// window and an image that stands in for it: the pass covers the whole viewport).
struct Smooth {
    GLuint fbo = 0, tex = 0, depth = 0;
    uint32_t w = 0, h = 0;
    GLenum format = 0;     // the target's
    bool srgb = false;     // stored in sRGB bytes (a linear half-float target's views)
    GLuint attached = 0;   // the depth and stencil attached: `depth` or a target's
    GLuint raw = 0;        // an sRGB `tex` seen as plain bytes (none without texture views)
};

// Binds `buf` with room for `bytes`, growing it only when it is too small.
void reserve(GLenum kind, GLuint buf, size_t& cap, size_t bytes);
// Fills `buf` with `bytes`, growing it only when it is too small.
void fill(GLenum kind, GLuint buf, size_t& cap, const void* data, size_t bytes);
// Deletes the mesh's GL objects.
void release(GpuMesh& g);

}  // namespace internal

struct Gpu::Impl {
    using Program = internal::Program;
    using GpuMesh = internal::GpuMesh;
    using GpuImage = internal::GpuImage;
    using Msaa = internal::Msaa;
    using Smooth = internal::Smooth;
    using Family = internal::Family;
    using PointLights = render::PointLights;

    // Program families, looked up by source once per material ref, kept for the context's life.
    std::deque<Program> programs;
    std::vector<Family> families;
    std::unordered_map<std::string, uint32_t> standard_families;  // by extension source
    std::unordered_map<std::string, uint32_t> custom_families;    // by vertex + NUL + fragment
    std::array<GLuint, 2> copy_progs{};  // the copy pass as it is, and encoding to sRGB
    GLuint line_prog = 0;
    GLint line_color = -1;
    // The edge-smoothing programs: results as read, and decoded from sRGB (into a linear target).
    struct SmoothProgram {
        GLuint prog = 0;
        GLint src = -1, area = -1, edge = -1;
    };
    std::array<SmoothProgram, 2> smooth_progs;
    // sRGB storage can be read as its plain bytes through a view of it (GL_ARB_texture_view);
    // the decode switch of GL_EXT_texture_sRGB_decode is not it: texelFetch decodes anyway.
    bool raw_views = false;
    bool fine_derivatives = false;
    Antialias antialias = Antialias::Multisample;
    bool own_mipmaps = false;  // next_mip's levels uploaded instead of glGenerateMipmap
    bool depth_prepass = false;  // GpuOptions::depth_prepass, resolved
    uint64_t flush_triangles = 0;  // GpuOptions::flush_triangles, resolved
    GLuint empty_vao = 0, line_vao = 0, line_vbo = 0;
    size_t line_cap = 0;
    GLuint white = 0;
    uint32_t max_texture = 4096;

    // Meshes by id. An asset's id holds its store slot in its upper half, so a draw finds its
    // mesh by index (a deque: entries stay put while it grows, as a frame holds them); ids
    // without a small slot (the UI's batches, meshes that are not assets) are kept in a map.
    static constexpr uint64_t MESH_SLOTS = 1u << 20;
    std::deque<GpuMesh> mesh_slots;
    std::unordered_map<uint64_t, GpuMesh> loose_meshes;
    GpuMesh& mesh_entry(uint64_t id);
    uint32_t sweep = 1;  // meshes drawn since the last retain_meshes carry this epoch
    std::vector<uint64_t> keep;  // the retain calls' live ids, sorted, in the room of the last
    const std::vector<uint64_t>& sorted_keep(std::span<const uint64_t> live) {
        keep.assign(live.begin(), live.end());
        std::sort(keep.begin(), keep.end());
        return keep;
    }
    std::unordered_map<uint64_t, GpuImage> images;
    std::vector<Msaa> msaa;
    std::vector<Smooth> smooth;

    // Direct: views of the window draw straight into its framebuffer, which encodes to sRGB
    // (when it can and the options allow). Otherwise they draw into the linear scene target,
    // which the final pass encodes into the final target and copies to the window.
    bool direct_capable = false;
    bool fixed_surface = false;  // GpuOptions::fixed_surface
    glm::uvec2 surface{0, 0};    // with a fixed surface: its size (the first frame's window size)
    bool direct = false;
    bool window_ready = false;  // direct: the window's framebuffer was cleared this frame
    // Not direct: the final target holds the scene as it stands (no view drew into the scene
    // since the last final pass), so the final pass has nothing new to encode.
    bool final_fresh = false;
    GLuint scene_fbo = 0, scene_tex = 0, scene_depth = 0;
    GLuint final_fbo = 0, final_tex = 0;
    glm::uvec2 window{0};
    glm::uvec2 scene_size{0};

    GpuStats stats;
    std::unordered_set<std::string> warned;

    // Skinned draws: the vertex stages, and the buffer texture of a view's bones and records
    // with the list it is filled from.
    std::vector<SkinStageDesc> skin_stages;
    uint64_t skin_stages_version = 0;
    GLuint skin_buf = 0, skin_tex = 0;
    size_t skin_cap = 0;
    std::vector<glm::vec4> skin_texels;
    std::vector<int32_t> pose_texel;  // per pose of the frame: its bones' first texel this view
    std::vector<int8_t> pose_upright;  // per pose: 1 no bone mirrors, 0 one does, -1 not yet seen

    void warn_once(const std::string& key, const std::string& line);

    // ---- programs (gpu_program.cpp) ----
    // What a view's draws share, worked out once per view.
    struct ViewUniforms {
        glm::mat4 view{1.0f}, proj{1.0f}, clip_from_world{1.0f};
        std::optional<glm::vec4> fog_color;  // linear; none: no fog
        glm::vec2 fog_range{0};
        glm::vec3 ambient{1.0f};
        PointLights lights;  // ranges kept above zero
        bool msaa = false;
        float time = 0;
    };
    ViewUniforms vu;
    void set_view_uniforms(const ViewDesc& v, const glm::mat4& proj, bool msaa_on);
    // Fills the ref's cache on its first draw with this back end.
    void prepare(const MaterialRef& m);
    uint32_t standard_family(const std::string& extension);
    uint32_t custom_family(const CustomMaterial& c);
    // The program variant for a draw of `m` in this view (skinned through `skin` when given),
    // and the base texture it samples.
    Program& program_for(const MaterialRef& m, GpuImage*& base_texture, const SkinRef* skin = nullptr);
    Program& variant(Family& f, uint32_t features);
    Program& skinned_variant(Family& f, uint32_t features);
    Program* build(const std::string& vs, const std::string& fs, const char* what);
    void set_uniforms(Program& p, const MaterialRef& m, GpuImage* base_texture, const glm::mat4& model,
                      uint8_t present);
    void set_skin_uniforms(Program& p, const SkinRef& skin, int32_t first_record);
    void set_custom_uniforms(Program& p, const MaterialRef& m);

    // GL bindings as last set through these helpers, so unchanged ones are not set again; code
    // that binds behind their back forgets them (forget_bindings, or the one it changed).
    GLuint used_program = 0;
    GLuint bound_vao = 0;
    GLenum active_unit = GL_TEXTURE0;
    std::array<GLuint, 8> bound_tex{};
    void use(GLuint program);
    void bind_vao(GLuint vao);
    void bind_texture(uint32_t unit, GLuint tex);
    void forget_bindings();

    // ---- resources (gpu_resource.cpp) ----
    // The mesh's buffers, (re)filled when the asset changed; null when it cannot be drawn.
    // `normals`: a draw's program reads the normals; else they are left out until one does.
    [[nodiscard]] GpuMesh* try_mesh(const MeshRef& r, bool normals = true);
    void upload_attr(GpuMesh& g, const Mesh& m, int attr);
    void upload_indices(GpuMesh& g, const Mesh& m);
    bool reads_normals(const MaterialRef& m);
    bool needs_normals(const DrawCall& d);
    static const Aabb& bounds(GpuMesh& g, const MeshRef& r);
    // A skinned draw's bounds in its model's space: its bones' origins grown by the mesh's reach
    // (and the model's origin, where a corner names a bone past the pose).
    Aabb posed_bounds(GpuMesh& g, const MeshRef& r, const SkinRef& skin);
    // The box of the bone origins of the last pose range culled: a figure's meshes come one
    // after another with one range, so its bones are swept once. Forgotten at each view.
    struct BoneBox {
        const glm::mat4* bones = nullptr;
        uint32_t first = 0, count = 0;
        glm::vec3 lo{0.0f}, hi{0.0f};
    } bone_box;
    // Whether a draw may show in the view: not culled, or not to be culled.
    // Where a box lies in clip space: wholly beyond one of the view's sides, wholly before the
    // near plane.
    struct Placed {
        bool outside = false;
        bool before_near = true;
    };
    static Placed placed(const glm::mat4& clip_from_local, const Aabb& b);
    Placed in_view(const DrawCall& d, const glm::mat4& clip_from_world);
    // Meshes the view culled that have no copy yet go up in the frames after the first, at most
    // STAGED_BYTES a frame, so a mesh that comes into view later is there already.
    static constexpr size_t STAGED_BYTES = 2u << 20;
    void stage_culled(std::span<const DrawCall> draws);
    uint64_t frames_begun = 0;
    size_t staged_bytes = 0;  // this frame's
    void apply_sampler(const Sampler& s);
    // The image's texture, (re)made when the asset changed; null when it cannot be used.
    [[nodiscard]] GpuImage* try_image(const ImageRef& r);
    // The mip-maps of the bound texture, holding `im`: next_mip's levels or GL's.
    void make_mipmaps(const Image& im);
    void attach_target(GpuImage& g);
    void resize_scene(glm::uvec2 size);
    Msaa& msaa_for(uint32_t w, uint32_t h, uint32_t samples, GLenum format);
    Smooth& smooth_for(uint32_t w, uint32_t h, GLenum format);

    // ---- pipeline state and views (gpu_view.cpp) ----
    struct State {
        bool blend = false;
        BlendState bs;
        uint8_t mask = WRITE_ALL;
        bool depth_write = true;
        std::optional<Face> cull;
        float offset = 0;
        bool a2c = false;
        bool operator==(const State&) const = default;
    };
    static State state_of(AlphaMode mode, bool msaa_on);
    static State state_of(const MaterialRef& m, bool msaa_on);
    std::optional<State> applied;  // what apply last set; none after other code changed state
    void apply(const State& s);
    bool upright(const SkinRef& s);
    bool seen_from_outside(const DrawCall& d, uint32_t i);
    void draw_lines(const glm::mat4& clip_from_world, glm::vec2 vp_size, std::span<const LineStrip> lines,
                    uint32_t line_layers);
    // Where a drawn segment ended: its end point (NDC) and its side offset.
    struct End {
        glm::vec3 at;
        glm::vec2 off;
    };
    [[nodiscard]] static std::optional<End> segment(glm::vec4 a, glm::vec4 b, glm::vec2 vp, float width,
                                      const std::optional<End>& prev, std::vector<glm::vec4>& out);
    // Where a view draws: the framebuffer, its colour as a texture (0 for the window's own
    // framebuffer), its size, the format of a multisample buffer for it, and whether its rows
    // are top first (offscreen targets) or GL's bottom first (the window).
    struct Target {
        GLuint fbo = 0;
        GLuint tex = 0;
        glm::uvec2 size{0};
        GLenum format = GL_RGBA16F;
        bool flipped = true;
        GLuint depth = 0;  // an image's depth-and-stencil renderbuffer; none for the window's views and its stand-in's
        GLuint depth_buffer = 0;  // the depth buffer attached to fbo (WINDOW_DEPTH for the window's own)
        std::array<GLint, 4> gl_rect(glm::uvec2 pos, glm::uvec2 ext) const;
    };
    // The viewport of a view, cut to its target, from the top left.
    struct Area {
        glm::uvec2 pos{0}, ext{0};
        float depth_min = 0, depth_max = 1;
    };
    [[nodiscard]] std::optional<Target> target_of(const ViewDesc& v);
    // Where a view draws before its target: a multisample buffer, a buffer to smooth from, or
    // none (straight into the target).
    struct Via {
        Msaa* ms = nullptr;
        Smooth* smooth = nullptr;
        GLuint fbo() const { return ms ? ms->fbo : smooth ? smooth->fbo : 0; }
        explicit operator bool() const { return ms || smooth; }
    };
    Via via_for(const Target& t, uint32_t samples);
    void begin_target(const ViewDesc& v, const Target& t, const Area& a, Via via);
    void collect(const ViewDesc& v, std::span<const DrawCall> draws);
    // The draws in drawing order as runs: one draw, or skinned draws of one mesh and material
    // drawn together; the skinned ones' bones and records written to the buffer texture.
    void gather_runs(std::span<const DrawCall> draws);
    uint8_t level_drawn(uint32_t i, const DrawCall& d) const;
    void write_skins(std::span<const DrawCall> draws, const glm::mat4& clip_from_world);
    void draw_items(std::span<const DrawCall> draws, const Target& t, const Area& a, bool msaa_on);
    void draw_run(std::span<const DrawCall> draws, uint32_t run, bool msaa_on, bool depth_only = false);
    // Whether run `r` may be laid into the depth buffer ahead of the view's colour draws.
    bool depth_first(std::span<const DrawCall> draws, uint32_t r, bool msaa_on) const;
    void draw_depth_first(std::span<const DrawCall> draws, bool msaa_on);
    void end_target(const ViewDesc& v, const Target& t, const Area& a, Via via);
    // Depth clears laid off until a view first draws something that reads or writes depth or
    // stencil: a software rasteriser fills every cleared buffer whole. Per depth buffer, a
    // rectangle known cleared and not drawn into since, and one that a view cleared in name
    // only (it drew nothing there), cleared before anything reads it.
    using Rect = std::array<GLint, 4>;
    struct DepthState {
        std::optional<Rect> clear, owed;
    };
    static constexpr GLuint WINDOW_DEPTH = ~0u;
    std::unordered_map<GLuint, DepthState> depth_states;  // by renderbuffer
    GLuint view_depth = 0;           // the drawing view's depth buffer
    std::optional<Rect> view_clear;  // the depth clear it asked for
    bool depth_settled = false;      // its depth is as it asked, owed clears made
    bool view_marks = false;         // its draws mark the stencil
    bool view_wrote = false;         // its draws wrote depth or stencil
    void settle_depth();
    void close_depth(GLuint fbo);
    void clear_depth(const Rect& r);
    // The scissor box as last set; kept here, as asking GL for it would wait for a GL thread.
    Rect scissor_box{};
    void scissor(const Rect& r) {
        scissor_box = r;
        glScissor(r[0], r[1], r[2], r[3]);
    }
    void forget_depth(GLuint renderbuffer) { depth_states.erase(renderbuffer); }
    void smooth_into(const ViewDesc& v, const Target& t, const Area& a, const Smooth& from);
    const SmoothProgram* smooth_program(bool decode);
    void draw_view(const ViewDesc& v, std::span<const DrawCall> draws, std::span<const LineStrip> lines);
    // Per-view working lists, kept so that drawing allocates nothing in steady state.
    std::vector<GpuMesh*> uploaded;   // per draw call; null when skipped or culled
    std::vector<uint8_t> shown;       // per draw call: not culled
    std::vector<uint8_t> clear_of_near;  // per draw call: its bounds wholly before the near plane
    std::vector<SortItem> items;      // per draw kept after culling
    std::vector<uint32_t> index;      // draw call of each item
    std::vector<uint32_t> order;      // items in drawing order
    // Runs: members [first, first + count) of run_members (draw call indices), in drawing
    // order; a skinned run's first record texel.
    struct Run {
        uint32_t first = 0, count = 0;
        int32_t record = -1;
        bool outside_in = false;  // every member seen from outside, unmirrored: closed meshes may cull
    };
    std::vector<Run> runs;
    std::vector<uint32_t> run_members;
    struct Keyed {
        uint64_t mesh;
        const MaterialRef* material;
        uint8_t stage;
        uint8_t level;  // of the mesh's levels, as drawn
        uint32_t at;    // position in order
        auto operator<=>(const Keyed&) const = default;
    };
    std::vector<Keyed> keyed;
    std::vector<int32_t> joins;  // per position in order: the run it joins, or -1
    std::vector<glm::vec4> line_verts;

    // ---- final pass and pacing (gpu.cpp) ----
    std::array<GLsync, 2> fences{};  // the last frames' ends, oldest at fence_at
    bool gl_thread = false;          // GpuOptions::gl_thread
    uint32_t frames_unchecked = 0;   // frames since GL's errors were read (with gl_thread)
    size_t fence_at = 0;
    void pace();
    void copy(GLuint src_tex, bool encode);
    // The full-view triangle of the copy and smoothing passes, drawn over whatever the target holds.
    void full_view_pass();
    void clear_window();
    void finish();
    static Readback read(GLuint fbo, uint32_t w, uint32_t h);
    Readback read_direct();
    static bool window_takes_direct();
};

}  // namespace engine::render
