// Gpu: the OpenGL 3.3 core back end. Owns every GL object (mesh buffers re-filled in place,
// textures and samplers, render targets, multisample buffers, programs) and draws one view at
// a time into an image target or the window: straight into the window's sRGB framebuffer when
// it has one, else into a linear scene target encoded to sRGB in a final pass. Needs a current
// GL context; GL stays inside the back end's .cpp files.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/lines.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine::render {

// A mesh, image or material as the renderer sees it: a stable id, a version that changes
// when the asset changes, and the data (not owned).
struct MeshRef {
    uint64_t id = 0;
    uint64_t version = 0;
    const Mesh* mesh = nullptr;
};
struct ImageRef {
    uint64_t id = 0;
    uint64_t version = 0;
    const Image* image = nullptr;  // null: the white default texture
};
// What the back end works out once per material and keeps in the material's ref: the program
// family, the material's own program features, its colours in linear form, the locations of a
// custom material's uniforms and textures. Filled on the ref's first draw. A ref whose
// material changed must be made anew (or its cache reset): the cache does not look again.
struct MaterialCache {
    const void* owner = nullptr;     // the back end that filled it; another one starts over
    uint32_t family = 0;             // index of the program family
    uint32_t features = 0;           // standard: the material's feature bits
    glm::vec4 base_color{1};         // standard: linear
    glm::vec3 emissive{0};           // standard: linear
    std::vector<int32_t> locations;  // custom: its uniforms, then its textures
};

struct MaterialRef {
    const StandardMaterial* standard = nullptr;  // exactly one of these two is set
    const CustomMaterial* custom = nullptr;
    ImageRef base_texture;                       // standard only
    std::vector<ImageRef> custom_textures;       // custom only, in the material's order
    mutable MaterialCache cache{};  // the back end's; leave it out when making a ref
};

// A skinned draw (Skin) as the renderer sees it: the pose it is posed by, shared by every draw
// of the same `pose` number in a frame (uploaded once per view), the run of its bones it
// uses, its vertex stage and parameters.
struct SkinRef {
    std::span<const glm::mat4> bones;  // the whole pose
    uint32_t first = 0, count = 0;     // within `bones`
    uint32_t pose = 0;                 // numbered from 0 within the frame
    uint8_t stage = 0;  // SkinStages index, 0: none
    std::span<const glm::vec4> params;
    uint8_t level = 0;  // the mesh's level of detail drawn (Mesh::levels), 0: the full mesh
};

// One vertex stage of skinned draws (see SkinStages).
struct SkinStageDesc {
    std::string source;
    std::array<ImageRef, 2> textures{};
};

struct DrawCall {
    DrawCall() = default;
    DrawCall(MeshRef m, const MaterialRef* mat, const glm::mat4& model_, bool cull_ = true)
        : mesh(m), material(mat), model(model_), cull(cull_) {}

    MeshRef mesh;
    const MaterialRef* material = nullptr;
    glm::mat4 model{1.0f};
    bool cull = true;  // false: drawn even when its bounds look outside the view
    // Pixels of the target (x, y from the top left, width, height) outside which nothing is
    // drawn; cut to the viewport. For clipped interface nodes.
    std::optional<glm::uvec4> clip;
    // Posed on the GPU; the mesh must have joints. Skinned draws of one mesh and material are
    // drawn together (instanced), within their phase's order where the order matters. Culled
    // by its pose: its bones' origins grown by the mesh's farthest corner from its bone; a
    // draw whose vertex stage moves corners beyond that must not be culled.
    const SkinRef* skin = nullptr;
};

// A point light as the shader sees it (linear colour already times intensity).
struct PointLightDesc {
    glm::vec3 position{0};
    glm::vec3 color{1};
    float range = 20;
    friend bool operator==(const PointLightDesc&, const PointLightDesc&) = default;
};
inline constexpr size_t MAX_POINT_LIGHTS = 8;

// Up to MAX_POINT_LIGHTS lights in place (a view is copied per camera and hook without
// allocating); push_back past the limit drops the light.
class PointLights {
public:
    void push_back(const PointLightDesc& l) {
        if (count_ < MAX_POINT_LIGHTS) items_[count_++] = l;
    }
    void clear() { count_ = 0; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const PointLightDesc& operator[](size_t i) const { return items_[i]; }
    const PointLightDesc* begin() const { return items_.data(); }
    const PointLightDesc* end() const { return items_.data() + count_; }
    friend bool operator==(const PointLights& a, const PointLights& b) {
        return a.count_ == b.count_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::array<PointLightDesc, MAX_POINT_LIGHTS> items_{};
    size_t count_ = 0;
};

// One camera's pass.
struct ViewDesc {
    glm::mat4 view{1.0f};        // world to view
    glm::mat4 projection{1.0f};  // view to clip
    std::optional<Viewport> viewport;
    std::optional<glm::vec4> clear_color;  // linear; none keeps the target's colour
    bool clear_depth = true;
    uint32_t msaa_samples = 1;
    std::optional<DistanceFog> fog;
    glm::vec3 ambient{1.0f};  // light on lit materials
    PointLights lights;
    std::optional<ImageRef> target;  // none: the window
    bool keep_order = false;         // draw in the list's order (interface passes), no sorting
    uint32_t line_layers = ~0u;      // line strips drawn: those on any of these render layers
    float time = 0;                  // wrapped elapsed seconds, u_time of custom shaders
};

struct GpuStats {
    uint64_t upload_ns = 0;   // time spent filling buffers and textures this frame
    uint64_t upload_bytes = 0;
    uint32_t draws = 0;
    uint32_t instances = 0;   // skinned draws drawn together with others (not counted in draws)
    uint32_t skipped = 0;     // draws dropped for bad mesh data or failed shaders
    uint64_t triangles = 0;   // triangles of triangle-list draws, every instance counted
    uint32_t depth_draws = 0; // draws of the depth-only pass (not counted in draws or triangles)
};

struct Readback {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// How views that ask for multisampling (ViewDesc::msaa_samples > 1) smooth their edges.
enum class Antialias : uint8_t {
    Multisample,  // the samples asked for: hardware renderers
    Smooth,       // one sample, then a post-process pass that smooths edges: software renderers,
                  // where every sample is shaded and stored on the CPU
    None,         // one sample, edges left as drawn
};

// Whether a GL renderer string names a software rasteriser.
bool software_renderer(std::string_view renderer);
// The antialiasing for `renderer`: `setting` (VORN_MSAA) when it names one ("0" or "1" none,
// "smooth", a sample count from 2 up), else Smooth on a software rasteriser and Multisample on
// hardware. Unknown settings count as unset.
Antialias antialias_for(std::string_view renderer, std::optional<std::string_view> setting);
const char* antialias_name(Antialias a);

// The mip level below a w x h RGBA8 picture (each side halved, at least 1): every texel the
// bilinear sample at its centre, as GL's generated mip-maps take it. On a software rasteriser
// glGenerateMipmap draws each level through the rasteriser, far dearer than this.
std::vector<uint8_t> next_mip(std::span<const uint8_t> rgba, uint32_t w, uint32_t h);

// GpuOptions::flush_triangles on a software rasteriser: in the crowd of 200 figures, about
// seven hand-overs a frame; fewer left the frame waiting, more cost the rasteriser's threads
// more than they spared. Where flushing is on, a view also hands over after this many draws,
// so the idle world's few triangles with many pixels (the ground) are shaded as it draws on.
inline constexpr uint32_t SOFTWARE_FLUSH_TRIANGLES = 30'000;
inline constexpr uint32_t SOFTWARE_FLUSH_DRAWS = 64;

struct GpuOptions {
    // Views of the window draw straight into its framebuffer, which encodes to sRGB, when the
    // window's framebuffer can (sRGB, depth and alpha). Off: always through the linear scene
    // target and the encoding pass (the reference path).
    bool direct_to_window = true;
    // The window's surface keeps the size of the first frame (SDL's offscreen surface): once the
    // window has another size, its views go through the scene target, which follows the window.
    bool fixed_surface = false;
    // The VORN_MSAA setting; see antialias_for.
    std::optional<std::string> antialias_setting{};
    // Mip-maps built here (next_mip) instead of by GL; unset: on a software rasteriser only.
    std::optional<bool> own_mipmaps{};
    // The opaque and cut-out draws laid into the depth buffer alone before they are drawn, so a
    // pixel is shaded only by the fragment that stays; the same pixels either way. Off unless
    // asked: with the draws sorted front to back the rasteriser's early depth test already
    // skips most hidden fragments, and the second pass cost more than it saved here.
    bool depth_prepass = false;
    // A view's draws are handed to the rasteriser each time this many triangles (or
    // SOFTWARE_FLUSH_DRAWS draws) have gone in since the last hand-over; 0: only where a target
    // or the frame ends. Unset: SOFTWARE_FLUSH_TRIANGLES on a software rasteriser, which starts
    // on a scene's pixels only once it is flushed, so its threads shade the first part of a
    // heavy view while the main thread bins the rest, instead of the frame waiting for the whole
    // view at its end; 0 on others.
    std::optional<uint32_t> flush_triangles{};
    // The GL calls are taken by a driver thread of their own (Mesa's `mesa_glthread`, which the
    // window sets), so that the driver's vertex work and binning run beside the next frame's
    // systems. A call that asks GL for an answer waits for that thread to drain its queue, so
    // a steady frame then asks none: no fence paces the frames (the thread's queue and the
    // driver's own scenes hold them back) and GL's errors are read every GL_THREAD_ERROR_FRAMES
    // frames. Unset: on when a Mesa driver runs with `mesa_glthread` on.
    std::optional<bool> gl_thread{};
};
// With GL calls on a driver thread, GL's errors are read once in this many frames.
inline constexpr uint32_t GL_THREAD_ERROR_FRAMES = 64;

class Gpu {
public:
    // Needs a current GL 3.3 core context; fails with the reason when shaders do not build.
    [[nodiscard]] static std::expected<std::unique_ptr<Gpu>, std::string> create(GpuOptions options = {});
    ~Gpu();
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    // Starts a frame whose window is `window_size` physical pixels (0 x 0: no window).
    void begin_frame(glm::uvec2 window_size);
    // Draws `draws` (any order; they are sorted here) and `lines` into the view's target.
    void draw_view(const ViewDesc& view, std::span<const DrawCall> draws, std::span<const LineStrip> lines = {});
    // Ends the frame: without the direct path, encodes the window's scene to sRGB into the
    // default framebuffer.
    void finish_frame();

    // The window's final (sRGB, opaque) pixels as last finished, before the swap.
    Readback read_window();
    // An image target's (linear) pixels; none when it was never drawn into.
    [[nodiscard]] std::optional<Readback> read_image(uint64_t image_id);

    // Frees GPU copies of assets that no longer exist (ids not in `live`); a mesh drawn since
    // the last call is kept too (not every drawn mesh is an asset).
    void retain_meshes(std::span<const uint64_t> live);
    void retain_images(std::span<const uint64_t> live);

    const GpuStats& stats() const;
    Antialias antialias() const;
    // Whether fragment programs have fine derivatives (GL 4.5): a pass can then read a pixel's
    // neighbour inside its 2x2 quad without a fetch.
    bool fine_derivatives() const;

    // The vertex stages skinned draws name, stage i + 1 at i; `version` tells a new list. A
    // stage's programs are built anew when its source changes.
    void set_skin_stages(std::span<const SkinStageDesc> stages, uint64_t version);

    struct Impl;

private:
    explicit Gpu(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
