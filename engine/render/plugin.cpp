// Render plug-ins: registration, camera update, and the render system that extracts the frame
// from the world (meshes, materials, cameras, lines) and hands it to the GPU back end.
//
// Index
//   [SECTION] Plug-ins
//   [SECTION] Camera update
//   [SECTION] Extraction and drawing
//   [SECTION] Screenshots
#include "engine/render/plugin.hpp"

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <unordered_map>

#include "engine/app/headless.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/gpu.hpp"
#include "engine/render/lines.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/skin.hpp"
#include "engine/render/traits.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"

namespace engine::render {

namespace {

struct Drawable {
    DrawCall call;
    RenderLayers layers;
    int32_t skin = -1;  // in RenderContext::skins
};

struct CameraView {
    ecs::Entity entity;
    int32_t order;
    const Camera* camera;
    glm::mat4 world;
    RenderLayers layers;
    std::optional<DistanceFog> fog;
    bool draws_meshes;
};

// A material's ref kept across frames while its asset keeps its version, so what the back end
// works out once per material (kept in the ref) is worked out once.
struct KeptRef {
    uint64_t version = 0;
    uint32_t frame = 0;  // last frame it was used in
    MaterialRef ref;
};
using KeptRefs = std::unordered_map<uint64_t, KeptRef>;  // by asset id

// Resource: the GPU back end, made on the first frame that has a GL context, and what the
// render system keeps between frames (lists reused for their storage).
struct RenderContext {
    std::unique_ptr<Gpu> gpu;
    bool failed = false;
    bool warned_lights = false;
    uint32_t frames = 0;
    KeptRefs standard_refs, custom_refs;
    std::vector<Drawable> drawables;
    std::vector<CameraView> cameras;
    std::vector<DrawCall> calls;
    std::vector<uint64_t> live;
    // Skinned draws of the frame, and each pose owner's number in it (by entity index, valid
    // while its stamp is the frame's).
    std::vector<SkinRef> skins;
    std::vector<uint32_t> pose_number, pose_stamp;
    uint32_t poses = 0;
    uint64_t stages_version = 0;
    std::vector<SkinStageDesc> stages;
};

using ecs::Entity;

}  // namespace

// ============================================================================================
// [SECTION] Plug-ins
// ============================================================================================

void TransformPlugin::build(app::App& app) const {
    app.add_systems(app::PostUpdate, ecs::systems(&propagate_transforms).in_set(app::sets::TransformPropagate));
}

namespace {
// Strips live for one frame even when nothing draws them (headless, no window, failed
// renderer), so a system that pushes strips every frame cannot grow the list without end.
// Runs at the end of the frame, after the renderer, so strips pushed between frames are drawn.
void clear_lines(ecs::ResMut<Lines> lines) {
    if (!lines.read().strips.empty()) lines->strips.clear();
}
}  // namespace

void RenderAssetsPlugin::build(app::App& app) const {
    asset::register_asset<Mesh>(app);
    asset::register_asset<Image>(app);
    asset::register_asset<StandardMaterial>(app);
    asset::register_asset<CustomMaterial>(app);
    ecs::World& w = app.world();
    w.resource<asset::Assets<Image>>().set_default(Image::solid(1, 1, WHITE));
    w.resource<asset::Assets<StandardMaterial>>().set_default(StandardMaterial{});
    app.init_resource<ClearColor>();
    app.init_resource<AmbientLight>();
    app.init_resource<Lines>();
    app.init_resource<ViewHooks>();
    app.init_resource<FrameStats>();
    app.init_resource<SkinStages>();
    app.add_systems(app::PostUpdate, ecs::systems(&update_cameras).in_set(app::sets::CameraUpdate));
    app.add_systems(app::Main, ecs::systems(&clear_lines).after(app::sets::RunMain).after(&render_frame));
}

// The software rasteriser allocates and frees its vertex stores on every draw. With glibc's
// defaults each free hands the top of the heap back to the system and the next draw faults the
// pages in again, which cost a tenth of a frame; the heap keeps what it freed instead.
static void keep_freed_memory() {
#if defined(__GLIBC__)
    (void)mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)mallopt(M_TOP_PAD, 16 << 20);
    (void)mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

void release_freed_memory() {
#if defined(__GLIBC__)
    (void)malloc_trim(0);
#endif
}

void RenderPlugin::build(app::App& app) const {
    keep_freed_memory();
    if (!app.is_plugin_added<TransformPlugin>()) app.add_plugins(TransformPlugin{});
    if (!app.is_plugin_added<RenderAssetsPlugin>()) app.add_plugins(RenderAssetsPlugin{});
    app.insert_resource(RenderContext{});
    app.insert_resource(RendererTraits{});
    // In Main after the frame's schedules, so it draws what every system of Last left.
    app.add_systems(app::Main, ecs::systems(&render_frame).after(app::sets::RunMain));
}

app::PluginGroup DefaultPlugins() {
    app::PluginGroup g = app::HeadlessPlugins();
    g.add(input::InputPlugin{});
    g.add(asset::AssetPlugin{});
    g.add(window::WindowPlugin{});
    g.add(TransformPlugin{});
    g.add(RenderAssetsPlugin{});
    g.add(RenderPlugin{});
    return g;
}

app::PluginGroup HeadlessPlugins() {
    app::PluginGroup g = app::HeadlessPlugins();
    g.add(input::InputPlugin{});
    g.add(asset::AssetPlugin{});
    g.add(TransformPlugin{});
    g.add(RenderAssetsPlugin{});
    return g;
}

// ============================================================================================
// [SECTION] Camera update
// ============================================================================================

namespace {

struct TargetInfo {
    glm::uvec2 size{0};
    float scale = 1;
};

std::optional<TargetInfo> primary_window(ecs::World& w) {
    for (auto [win, primary] : w.query<const window::Window, ecs::Has<window::PrimaryWindow>>())
        if (primary) return TargetInfo{win.resolution.physical_size(), win.scale_factor()};
    return std::nullopt;
}

std::optional<TargetInfo> target_of(ecs::World& w, const RenderTarget& t) {
    if (!t.image) return primary_window(w);
    auto* images = w.try_resource<asset::Assets<Image>>();
    const Image* im = images ? images->try_get(*t.image) : nullptr;
    if (!im) return std::nullopt;
    return TargetInfo{{im->width, im->height}, t.scale_factor > 0 ? t.scale_factor : 1.0f};
}

}  // namespace

void update_cameras(ecs::World& w) {
    for (auto [e, cam_mut, proj] : w.query<Entity, ecs::Mut<Camera>, ecs::Opt<const Projection>>()) {
        Camera& cam = cam_mut.bypass_change_detection();
        auto t = target_of(w, cam.target);
        if (!t) {
            cam.computed_target_size = {0, 0};
            cam.computed_viewport_size = {0, 0};
            continue;
        }
        cam.computed_target_size = t->size;
        cam.computed_scale = t->scale;
        glm::uvec2 pos{0}, size = t->size;
        if (cam.viewport) {
            pos = glm::min(cam.viewport->physical_position, t->size);
            size = glm::min(cam.viewport->physical_size, t->size - pos);
        }
        cam.computed_viewport_origin = glm::vec2(pos);
        cam.computed_viewport_size = glm::vec2(size);
        Projection p = proj ? *proj : Projection{};
        if (cam.sub_view)
            cam.computed_projection = sub_view_projection(p.matrix(cam.sub_view->full_size), *cam.sub_view);
        else
            cam.computed_projection = p.matrix(cam.logical_viewport_size());
    }
}

// ============================================================================================
// [SECTION] Extraction and drawing
// ============================================================================================

namespace {

ImageRef image_ref(const asset::Assets<Image>* images, asset::Handle<Image> h) {
    if (!images) return {};
    const Image* im = images->try_get(h);
    if (!im) return {};
    return {h.id(), images->version(h), im};
}

bool shown(const InheritedVisibility* iv, const Visibility* v) {
    if (v && *v == Visibility::Hidden) return false;
    return !iv || iv->visible;
}

// The parts of a ref that follow the asset every frame: the material and its textures.
void refresh(MaterialRef& ref, const StandardMaterial& m, const asset::Assets<Image>* images) {
    ref.standard = &m;
    ref.base_texture = m.base_color_texture ? image_ref(images, *m.base_color_texture) : ImageRef{};
}
void refresh(MaterialRef& ref, const CustomMaterial& m, const asset::Assets<Image>* images) {
    ref.custom = &m;
    ref.custom_textures.clear();
    for (const auto& [name, img] : m.textures) ref.custom_textures.push_back(image_ref(images, img));
}

// The ref of a material asset for this frame; null when the asset is missing. A changed asset
// (another version) gets a fresh ref, so the back end works its cache out anew.
template <class M>
[[nodiscard]] const MaterialRef* try_material_ref(KeptRefs& kept, const asset::Assets<M>* store, asset::Handle<M> h,
                                const asset::Assets<Image>* images, uint32_t frame) {
    const M* m = store ? store->try_get(h) : nullptr;
    if (!m) return nullptr;
    KeptRef& k = kept[h.id()];
    if (k.frame != frame) {
        uint64_t version = store->version(h);
        if (k.version != version || k.frame == 0) k = KeptRef{version, 0, {}};
        refresh(k.ref, *m, images);
        k.frame = frame;
    }
    return &k.ref;
}

// Refs of materials no longer in their store go. A material that is only out of view for a
// while keeps its ref: sprites that come and go with the same few materials would otherwise
// make their map entries anew after every sweep.
template <class M>
void sweep_refs(KeptRefs& kept, const asset::Assets<M>* store) {
    std::erase_if(kept, [store](const auto& e) {
        const asset::Handle<M> h{uint32_t(e.first >> 32), uint32_t(e.first)};
        return !store || !store->contains(h);
    });
}

// Ensures the back end exists with the primary window's context current; false to skip the frame.
bool start_gpu(ecs::World& w, RenderContext& ctx) {
    if (ctx.failed) return false;
    // Each app draws with its own window's context (tests may keep several apps alive).
    if (!window::make_primary_current(w)) return false;
    if (ctx.gpu) return true;
    if (!window::gl_context_current()) return false;
    GpuOptions options{.fixed_surface = window::primary_offscreen(w), .antialias_setting = std::nullopt};
    if (const char* aa = std::getenv("VORN_MSAA"); aa && *aa) options.antialias_setting = aa;
    if (const char* d = std::getenv("VORN_DEPTH_FIRST"); d && *d == '1' && !d[1]) options.depth_prepass = true;
    // A value that is no number keeps the renderer's own (the client's switch check says so).
    if (const auto f = env::peek("VORN_FLUSH"); f && !f->empty()) options.flush_triangles = text::parse_uint<uint32_t>(*f);
    auto g = Gpu::create(options);
    if (!g) {
        log::error("render: cannot start the renderer: {}", g.error());
        ctx.failed = true;
        return false;
    }
    ctx.gpu = std::move(*g);
    if (auto* traits = w.try_resource<RendererTraits>())
        *traits = {ctx.gpu->antialias() == Antialias::Smooth, ctx.gpu->fine_derivatives()};
    return true;
}

// The skinned draw of `skin` this frame, into ctx.skins; -1 while its owner has no pose that
// holds the bones it names.
int32_t skin_of(ecs::World& w, RenderContext& ctx, const Skin& skin) {
    const Pose* pose = w.try_get<Pose>(skin.owner);
    if (!pose || uint64_t(skin.bones_at) + skin.bones_count > pose->bones.size()) return -1;
    const uint32_t at = skin.owner.index;
    if (at >= ctx.pose_stamp.size()) {
        ctx.pose_stamp.resize(size_t(at) + 1, 0);
        ctx.pose_number.resize(size_t(at) + 1, 0);
    }
    if (ctx.pose_stamp[at] != ctx.frames) {
        ctx.pose_stamp[at] = ctx.frames;
        ctx.pose_number[at] = ctx.poses++;
    }
    SkinRef r;
    r.bones = pose->bones;
    r.first = skin.bones_at;
    r.count = skin.bones_count;
    r.pose = ctx.pose_number[at];
    r.stage = skin.stage;
    r.level = pose->level;
    r.params = std::span<const glm::vec4>(skin.params.data(), std::min<size_t>(skin.param_count, SKIN_PARAMS));
    ctx.skins.push_back(r);
    return int32_t(ctx.skins.size() - 1);
}

// Every visible mesh with its material, once for all cameras.
void extract_drawables(ecs::World& w, RenderContext& ctx) {
    ctx.drawables.clear();
    ctx.skins.clear();
    ctx.poses = 0;
    const auto* meshes = w.try_resource<asset::Assets<Mesh>>();
    if (!meshes) return;
    const auto* images = w.try_resource<asset::Assets<Image>>();
    const auto* materials = w.try_resource<asset::Assets<StandardMaterial>>();
    const auto* customs = w.try_resource<asset::Assets<CustomMaterial>>();
    for (auto [e, m3, gt, iv, vis, layers, std_mat, custom_mat, nocull, skin] :
         w.query<Entity, const Mesh3d, const GlobalTransform, ecs::Opt<const InheritedVisibility>,
                 ecs::Opt<const Visibility>, ecs::Opt<const RenderLayers>, ecs::Opt<const MeshMaterial3d>,
                 ecs::Opt<const CustomMaterial3d>, ecs::Has<NoFrustumCulling>, ecs::Opt<const Skin>>()) {
        if (!shown(iv, vis)) continue;
        const Mesh* mesh = meshes->try_get(m3.mesh);
        if (!mesh) continue;
        const MaterialRef* mat =
            custom_mat ? try_material_ref(ctx.custom_refs, customs, custom_mat->material, images, ctx.frames)
                       : try_material_ref(ctx.standard_refs, materials,
                                      std_mat ? std_mat->material : asset::Handle<StandardMaterial>{}, images, ctx.frames);
        if (!mat) continue;
        const int32_t skinned = skin ? skin_of(w, ctx, *skin) : -1;
        if (skin && skinned < 0) continue;
        DrawCall d{{m3.mesh.id(), meshes->version(m3.mesh), mesh}, mat, gt.matrix, !nocull};
        ctx.drawables.push_back({d, layers ? *layers : RenderLayers{}, skinned});
    }
    // The list of skinned draws is whole now: its entries stay where they are for the frame.
    for (Drawable& d : ctx.drawables)
        if (d.skin >= 0) d.call.skin = &ctx.skins[size_t(d.skin)];
}

// The app's vertex stages for skinned draws, their sources handed over when they change.
void pass_skin_stages(ecs::World& w, RenderContext& ctx, Gpu& gpu) {
    const auto* stages = w.try_resource<SkinStages>();
    if (!stages) return;
    const auto* images = w.try_resource<asset::Assets<Image>>();
    if (ctx.stages_version != stages->version || ctx.stages.size() != stages->stages.size()) {
        ctx.stages.clear();
        for (const auto& s : stages->stages) ctx.stages.push_back({s.source, {}});
        ctx.stages_version = stages->version;
    }
    for (size_t i = 0; i < ctx.stages.size(); ++i) {
        const auto& textures = stages->stages[i].textures;
        for (size_t t = 0; t < ctx.stages[i].textures.size(); ++t)
            ctx.stages[i].textures[t] = t < textures.size() ? image_ref(images, textures[t]) : ImageRef{};
    }
    gpu.set_skin_stages(ctx.stages, ctx.stages_version);
}

// Active cameras in drawing order.
void extract_cameras(ecs::World& w, RenderContext& ctx) {
    ctx.cameras.clear();
    for (auto [e, cam, gt, layers, fog, is3d] :
         w.query<Entity, const Camera, const GlobalTransform, ecs::Opt<const RenderLayers>, ecs::Opt<const DistanceFog>,
                 ecs::Has<Camera3d>>()) {
        if (!cam.is_active) continue;
        ctx.cameras.push_back({e, cam.order, &cam, gt.matrix, layers ? *layers : RenderLayers{},
                               fog ? std::optional(*fog) : std::nullopt, is3d});
    }
    // Few cameras: an insertion sort keeps equal orders as found, without stable_sort's buffer.
    for (std::size_t i = 1; i < ctx.cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && ctx.cameras[j].order < ctx.cameras[j - 1].order; --j)
            std::swap(ctx.cameras[j], ctx.cameras[j - 1]);
}

PointLights extract_lights(ecs::World& w, RenderContext& ctx) {
    PointLights lights;
    for (auto [light, gt, iv, vis] : w.query<const PointLight, const GlobalTransform, ecs::Opt<const InheritedVisibility>,
                                             ecs::Opt<const Visibility>>()) {
        if (!shown(iv, vis)) continue;
        if (lights.size() == MAX_POINT_LIGHTS) {
            if (!ctx.warned_lights) log::warn("render: more than {} point lights, the rest are left out", MAX_POINT_LIGHTS);
            ctx.warned_lights = true;
            break;
        }
        lights.push_back({gt.translation(), glm::vec3(light.color.to_linear()) * light.intensity, light.range});
    }
    return lights;
}

// A camera's pass as the back end sees it, without its target (see draw_cameras).
ViewDesc view_of(const CameraView& c, const ClearColor* clear, const AmbientLight* ambient, const PointLights& lights) {
    const Camera& cam = *c.camera;
    ViewDesc v;
    v.view = glm::inverse(c.world);
    v.projection = cam.computed_projection;
    v.viewport = Viewport{glm::uvec2(cam.computed_viewport_origin), glm::uvec2(cam.computed_viewport_size),
                          cam.viewport ? cam.viewport->depth_min : 0.0f, cam.viewport ? cam.viewport->depth_max : 1.0f};
    switch (cam.clear_color.kind) {
        case ClearColorConfig::Kind::Default: v.clear_color = (clear ? clear->color : ClearColor{}.color).to_linear(); break;
        case ClearColorConfig::Kind::Custom: v.clear_color = cam.clear_color.color.to_linear(); break;
        case ClearColorConfig::Kind::None: break;
    }
    v.clear_depth = cam.clear_depth;
    v.msaa_samples = cam.msaa_samples;
    v.fog = c.fog;
    if (ambient) v.ambient = glm::vec3(ambient->color.to_linear()) * ambient->brightness;
    v.lights = lights;
    return v;
}

// Each camera's meshes and lines, then its hooks (the UI), in camera order.
void draw_cameras(ecs::World& w, RenderContext& ctx, Gpu& gpu) {
    const auto* images = w.try_resource<asset::Assets<Image>>();
    const ClearColor* clear = w.try_resource<ClearColor>();
    const AmbientLight* ambient = w.try_resource<AmbientLight>();
    const Lines* lines = w.try_resource<Lines>();
    ViewHooks* hooks = w.try_resource<ViewHooks>();
    const PointLights lights = extract_lights(w, ctx);
    const auto* clock = w.try_resource<time::Time<>>();
    for (const CameraView& c : ctx.cameras) {
        const Camera& cam = *c.camera;
        if (cam.computed_viewport_size.x <= 0 || cam.computed_viewport_size.y <= 0) continue;
        ViewDesc v = view_of(c, clear, ambient, lights);
        if (clock) v.time = clock->elapsed_secs_wrapped();
        if (cam.target.image) {
            ImageRef t = image_ref(images, *cam.target.image);
            if (!t.image) continue;
            v.target = t;
        }
        ctx.calls.clear();
        std::span<const LineStrip> strips;
        if (c.draws_meshes) {
            for (const Drawable& d : ctx.drawables)
                if (d.layers.intersects(c.layers)) ctx.calls.push_back(d.call);
            if (lines) strips = lines->strips;
            v.line_layers = c.layers.mask;
        }
        gpu.draw_view(v, ctx.calls, strips);
        if (hooks)
            for (auto& h : hooks->hooks) h(w, gpu, c.entity, v);
    }
}

// Now and then, free GPU copies of assets that are gone and refs of materials removed.
void sweep(ecs::World& w, RenderContext& ctx, Gpu& gpu) {
    constexpr uint32_t EVERY = 64;
    if (ctx.frames % EVERY != 0) return;
    const auto* meshes = w.try_resource<asset::Assets<Mesh>>();
    const auto* images = w.try_resource<asset::Assets<Image>>();
    ctx.live.clear();
    if (meshes) meshes->for_each([&](asset::Handle<Mesh> h, const Mesh&) { ctx.live.push_back(h.id()); });
    gpu.retain_meshes(ctx.live);
    ctx.live.clear();
    if (images) images->for_each([&](asset::Handle<Image> h, const Image&) { ctx.live.push_back(h.id()); });
    gpu.retain_images(ctx.live);
    sweep_refs(ctx.standard_refs, w.try_resource<asset::Assets<StandardMaterial>>());
    sweep_refs(ctx.custom_refs, w.try_resource<asset::Assets<CustomMaterial>>());
}

void capture_screenshots(ecs::World& w, Gpu& gpu);

}  // namespace

void render_frame(ecs::World& w) {
    auto* ctx = w.try_resource<RenderContext>();
    if (!ctx || !start_gpu(w, *ctx)) return;
    Gpu& gpu = *ctx->gpu;
    ++ctx->frames;
    auto win = primary_window(w);
    gpu.begin_frame(win ? win->size : glm::uvec2(0));
    pass_skin_stages(w, *ctx, gpu);
    extract_drawables(w, *ctx);
    extract_cameras(w, *ctx);
    draw_cameras(w, *ctx, gpu);
    gpu.finish_frame();
    if (auto* fs = w.try_resource<FrameStats>()) {
        ++fs->frames;
        fs->draws = gpu.stats().draws;
        fs->upload_bytes = gpu.stats().upload_bytes;
        fs->triangles = gpu.stats().triangles;
    }
    capture_screenshots(w, gpu);
    if (Lines* lines = w.try_resource<Lines>()) lines->strips.clear();
    sweep(w, *ctx, gpu);
}

// ============================================================================================
// [SECTION] Screenshots
// ============================================================================================

namespace {

void capture_screenshots(ecs::World& w, Gpu& gpu) {
    std::vector<std::pair<Entity, Screenshot>> shots;
    for (auto [e, s] : w.query<Entity, const Screenshot>()) shots.emplace_back(e, s);
    for (auto& [e, s] : shots) {
        std::optional<Readback> rb;
        if (s.image) rb = gpu.read_image(s.image->id());
        else rb = gpu.read_window();
        if (!rb || rb->rgba.empty()) {
            log::warn("render: screenshot of {} has nothing to capture", s.image ? "an image" : "the window");
        } else {
            Image im;
            im.width = rb->width;
            im.height = rb->height;
            im.rgba = std::move(rb->rgba);
            w.trigger_on(e, ScreenshotCaptured{e, std::move(im)});
        }
        w.despawn(e);
    }
}

}  // namespace

std::function<void(ecs::Trigger<ScreenshotCaptured>)> save_to_disk(std::filesystem::path path) {
    return [path = std::move(path)](ecs::Trigger<ScreenshotCaptured> t) {
        const Image& im = t->image;
        auto r = save_image(path, im.width, im.height, im.rgba);
        if (r) log::info("render: screenshot saved to {}", path.string());
        else log::warn("render: screenshot not saved: {}", r.error());
    };
}

}  // namespace engine::render
