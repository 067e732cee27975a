// OpenGL 3.3 core back end of the renderer: start-up, the frame, the final pass that encodes
// the window's linear scene to sRGB (when the window is not drawn directly), read-back, and
// freeing what is gone. The rest of the back end is split by topic behind gpu_local.hpp.
//
// Every offscreen colour buffer is drawn upside down (projection flipped in y), so its rows
// are top first like the images that the game uploads; the final pass flips it once more.
// The window's own framebuffer is drawn the right way up.
#include <algorithm>
#include <cmath>
#include <charconv>

#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"
#include "engine/render/shaders.hpp"

namespace engine::render {

using namespace internal;

void Gpu::Impl::warn_once(const std::string& key, const std::string& line) {
    if (warned.insert(key).second) log::warn("render: {}", line);
}

// The whole window's framebuffer to opaque black and far depth.
void Gpu::Impl::clear_window() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    depth_states[WINDOW_DEPTH] = {Rect{0, 0, GLint(window.x), GLint(window.y)}, std::nullopt};
}

// ============================================================================================
// [SECTION] Final pass
// ============================================================================================

void Gpu::Impl::copy(GLuint src_tex, bool encode) {
    use(copy_progs[encode]);  // its sampler reads unit 0
    bind_texture(0, src_tex);
    full_view_pass();
}

void Gpu::Impl::full_view_pass() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bind_vao(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// At most one frame waits behind the one being drawn: the renderer keeps every queued frame's
// work (a software rasteriser its binned triangles, in the heap) until it is drawn. With a
// driver thread a window's swap already waits for its frame, and waiting on a fence would
// first drain the thread's queue; an offscreen surface's swap waits for nothing, so there the
// fence stays, or the software rasteriser kept the binned parts of many frames (140 MB idle).
void Gpu::Impl::pace() {
    if (gl_thread && !fixed_surface) return;
    GLsync& oldest = fences[fence_at];
    if (oldest) {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    fence_at = (fence_at + 1) % fences.size();
}

void Gpu::Impl::finish() {
    // A GL error means a bug here, not bad data (that is checked before): one check a frame, or
    // with a driver thread (where it waits for the thread) one in GL_THREAD_ERROR_FRAMES.
    if (!gl_thread || ++frames_unchecked >= GL_THREAD_ERROR_FRAMES) {
        frames_unchecked = 0;
        if (GLenum e = glGetError(); e != GL_NO_ERROR)
            warn_once(fmt::format("gl{}", e), fmt::format("GL error 0x{:x} {}", e, gl_thread ? "in the last frames" : "this frame"));
    }
    if (window.x == 0 || window.y == 0) return;
    if (direct) {
        if (!window_ready) clear_window();  // no camera drew into the window
        return;
    }
    // Offscreen nobody sees the window: while the scene stands as it was, the final target
    // already holds its picture (an offscreen run's cameras draw into images).
    if (final_fresh && fixed_surface) return;
    if (!final_fresh) {
        glBindFramebuffer(GL_FRAMEBUFFER, final_fbo);
        glViewport(0, 0, GLsizei(window.x), GLsizei(window.y));
        copy(scene_tex, true);
        final_fresh = true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLint w = GLint(window.x), h = GLint(window.y);
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);  // rows top first -> GL's
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Readback Gpu::Impl::read(GLuint fbo, uint32_t w, uint32_t h) {
    Readback r{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, r.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return r;
}

// The window's framebuffer, turned to rows top first and opaque like the encoding pass's output.
Readback Gpu::Impl::read_direct() {
    Readback r = read(0, window.x, window.y);
    const size_t row = size_t(window.x) * 4;
    for (size_t y = 0; y < window.y / 2; ++y)
        std::swap_ranges(r.rgba.begin() + std::ptrdiff_t(y * row), r.rgba.begin() + std::ptrdiff_t((y + 1) * row),
                         r.rgba.begin() + std::ptrdiff_t((window.y - 1 - y) * row));
    for (size_t i = 3; i < r.rgba.size(); i += 4) r.rgba[i] = 255;
    return r;
}

// Whether the current context's own framebuffer can take the direct path: sRGB encoding,
// a depth buffer and an alpha channel (materials blend with the target's alpha).
bool Gpu::Impl::window_takes_direct() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint draw_buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    GLenum colour = draw_buffer == GL_FRONT ? GL_FRONT_LEFT : GL_BACK_LEFT;
    GLint encoding = 0, depth = 0, alpha = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    while (glGetError() != GL_NO_ERROR) {
    }
    return encoding == GL_SRGB && depth >= 16 && alpha >= 8;
}

// ============================================================================================
// [SECTION] Antialiasing
// ============================================================================================

namespace {

// One axis of a halving: for each target texel the two source texels its centre falls
// between and the second one's weight, rounded to 1/256ths as the software sampler does.
struct Tap {
    uint32_t a, b;
    uint32_t w;
};
std::vector<Tap> taps(uint32_t from, uint32_t to) {
    std::vector<Tap> out(to);
    for (uint32_t i = 0; i < to; ++i) {
        const double u = (i + 0.5) * double(from) / double(to) - 0.5;
        const double f = std::floor(u);
        const auto at = [from](double v) { return uint32_t(std::clamp(v, 0.0, double(from - 1))); };
        out[i] = {at(f), at(f + 1), uint32_t(std::lround((u - f) * 256.0))};
    }
    return out;
}

// a + (b - a) * w / 256, rounded half up as the software sampler's fixed-point blend: with
// that, across rows after along them, the levels are GL's to the bit there.
int blend(int a, int b, uint32_t w) {
    return a + (((b - a) * int(w) + 128) >> 8);
}

}  // namespace

std::vector<uint8_t> next_mip(std::span<const uint8_t> rgba, uint32_t w, uint32_t h) {
    const uint32_t mw = std::max(w / 2, 1u), mh = std::max(h / 2, 1u);
    std::vector<uint8_t> out(size_t(mw) * mh * 4);
    if (rgba.size() != size_t(w) * h * 4) return out;
    const auto xs = taps(w, mw), ys = taps(h, mh);
    for (uint32_t y = 0; y < mh; ++y) {
        const uint8_t* r0 = rgba.data() + size_t(ys[y].a) * w * 4;
        const uint8_t* r1 = rgba.data() + size_t(ys[y].b) * w * 4;
        uint8_t* o = out.data() + size_t(y) * mw * 4;
        for (uint32_t x = 0; x < mw; ++x) {
            const Tap& t = xs[x];
            for (int c = 0; c < 4; ++c) {
                const int top = blend(r0[t.a * 4 + c], r0[t.b * 4 + c], t.w);
                const int bottom = blend(r1[t.a * 4 + c], r1[t.b * 4 + c], t.w);
                o[x * 4 + c] = uint8_t(blend(top, bottom, ys[y].w));
            }
        }
    }
    return out;
}

// Whether a Mesa driver takes the GL calls on a thread of its own: its `mesa_glthread` on.
bool mesa_gl_thread(std::string_view version) {
    const char* v = std::getenv("mesa_glthread");
    if (!v || version.find("Mesa") == std::string_view::npos) return false;
    const std::string_view on = v;
    return on == "true" || on == "1" || on == "yes";
}

bool software_renderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {

// The antialiasing a VORN_MSAA setting asks for; none for a setting it does not read.
std::optional<Antialias> antialias_asked(std::string_view setting) {
    if (setting == "0" || setting == "1") return Antialias::None;
    if (setting == "smooth") return Antialias::Smooth;
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(setting.data(), setting.data() + setting.size(), n);
    if (ec == std::errc{} && end == setting.data() + setting.size() && n >= 2) return Antialias::Multisample;
    return std::nullopt;
}

}  // namespace

Antialias antialias_for(std::string_view renderer, std::optional<std::string_view> setting) {
    if (setting)
        if (const auto asked = antialias_asked(*setting)) return *asked;
    return software_renderer(renderer) ? Antialias::Smooth : Antialias::Multisample;
}

const char* antialias_name(Antialias a) {
    switch (a) {
        case Antialias::Multisample: return "multisampling";
        case Antialias::Smooth: return "edge smoothing";
        case Antialias::None: return "none";
    }
    return "?";
}

// ============================================================================================
// Gpu
// ============================================================================================

std::expected<std::unique_ptr<Gpu>, std::string> Gpu::create(GpuOptions options) {
    if (epoxy_gl_version() < 33) return std::unexpected(fmt::format("OpenGL 3.3 needed, found {}", epoxy_gl_version()));
    // Once per renderer: crash reports name the graphics card from this line.
    auto gl_text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "");
    };
    log::info("AdapterInfo {{ name: \"{}\", vendor: \"{}\", driver: \"{}\", backend: Gl }}", gl_text(GL_RENDERER),
              gl_text(GL_VENDOR), gl_text(GL_VERSION));
    auto impl = std::make_unique<Impl>();
    impl->direct_capable = options.direct_to_window && Impl::window_takes_direct();
    impl->fixed_surface = options.fixed_surface;
    impl->raw_views = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_texture_view");
    impl->fine_derivatives = epoxy_gl_version() >= 45;
    if (options.direct_to_window && !impl->direct_capable)
        log::info("render: the window has no sRGB framebuffer with depth and alpha; drawing through an encoding pass");
    impl->forget_bindings();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    const auto& setting = options.antialias_setting;
    impl->antialias = antialias_for(renderer, setting ? std::optional<std::string_view>(*setting) : std::nullopt);
    impl->own_mipmaps = options.own_mipmaps.value_or(software_renderer(renderer));
    impl->depth_prepass = options.depth_prepass;
    impl->flush_triangles = options.flush_triangles.value_or(software_renderer(renderer) ? SOFTWARE_FLUSH_TRIANGLES : 0);
    impl->gl_thread = options.gl_thread.value_or(mesa_gl_thread(gl_text(GL_VERSION)));
    // The setting is named only where it chose; the client's switch check reports one it cannot read.
    const bool chosen = setting && antialias_asked(*setting);
    log::info("render: {}, antialiasing by {}{}{}{}", renderer.empty() ? "an unnamed renderer" : renderer,
              antialias_name(impl->antialias), chosen ? fmt::format(" (VORN_MSAA={})", *setting) : std::string(),
              impl->depth_prepass ? ", opaque depths laid first" : "", impl->gl_thread ? ", GL calls on a driver thread" : "");
    // The plainest variant, so a renderer whose standard shader cannot build fails here; kept
    // as the plain standard material's own.
    auto s = link(standard_vertex(0, false, 0, {}),
                  std::string(GLSL_VERSION) + standard_defines(0, false, 0) + STANDARD_FRAGMENT + STANDARD_MAIN);
    if (!s) return std::unexpected("standard material: " + s.error());
    impl->families[impl->standard_family(std::string())].variants[0] = &impl->programs.emplace_back(make_program(*s));
    for (int encode = 0; encode < 2; ++encode) {
        auto c = link(FULLSCREEN_VERTEX, fmt::format("#version 330 core\n#define COPY_ENCODE {}\n{}", encode, COPY_FRAGMENT));
        if (!c) return std::unexpected("copy pass: " + c.error());
        impl->copy_progs[size_t(encode)] = *c;
    }
    auto l = link(LINE_VERTEX, LINE_FRAGMENT);
    if (!l) return std::unexpected("lines: " + l.error());
    impl->line_prog = *l;
    impl->line_color = glGetUniformLocation(*l, "u_color");
    GLint max_tex = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
    if (max_tex > 0) impl->max_texture = uint32_t(max_tex);
    glGenVertexArrays(1, &impl->empty_vao);
    glGenVertexArrays(1, &impl->line_vao);
    glGenBuffers(1, &impl->line_vbo);
    glBindVertexArray(impl->line_vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->line_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    glGenTextures(1, &impl->white);
    glBindTexture(GL_TEXTURE_2D, impl->white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    impl->apply_sampler(Sampler::nearest_clamp());
    // What a mesh without an attribute reads for it (context state, never changed after).
    glVertexAttrib3f(NORMAL, 0, 0, 1);
    glVertexAttrib2f(UV0, 0, 0);
    glVertexAttrib2f(UV1, 0, 0);
    glVertexAttrib4f(COLOR, 1, 1, 1, 1);
    glVertexAttribI4ui(JOINTS, 0, 0, 0, 0);
    // The buffer texture of skinned draws' bones and records, filled per view.
    glGenBuffers(1, &impl->skin_buf);
    glGenTextures(1, &impl->skin_tex);
    impl->forget_bindings();
    return std::unique_ptr<Gpu>(new Gpu(std::move(impl)));
}

Gpu::Gpu(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Gpu::~Gpu() = default;  // GL objects go with the context

void Gpu::begin_frame(glm::uvec2 window_size) {
    Impl& g = *impl_;
    g.stats = {};
    ++g.frames_begun;
    g.staged_bytes = 0;
    g.window = window_size;
    g.window_ready = false;
    g.depth_states[Impl::WINDOW_DEPTH] = {};  // undefined after the swap; kept in place, so no frame allocates
    if (g.fixed_surface && g.surface == glm::uvec2(0)) g.surface = window_size;
    g.direct = g.direct_capable && (!g.fixed_surface || window_size == g.surface);
    g.forget_bindings();  // whatever else uses the context may have bound its own
    // Encoding on write applies to the window's framebuffer only (the other targets are linear
    // formats); the encoding pass writes encoded values, so it must be off there.
    if (g.direct) glEnable(GL_FRAMEBUFFER_SRGB);
    else glDisable(GL_FRAMEBUFFER_SRGB);
    if (!g.direct && window_size.x > 0 && window_size.y > 0) g.resize_scene(window_size);
}

void Gpu::draw_view(const ViewDesc& view, std::span<const DrawCall> draws, std::span<const LineStrip> lines) {
    impl_->draw_view(view, draws, lines);
}

void Gpu::finish_frame() {
    impl_->finish();
    impl_->pace();
}

Readback Gpu::read_window() {
    if (impl_->direct) return impl_->window.x && impl_->window.y ? impl_->read_direct() : Readback{};
    if (!impl_->final_fbo) return {};
    return Impl::read(impl_->final_fbo, impl_->scene_size.x, impl_->scene_size.y);
}

std::optional<Readback> Gpu::read_image(uint64_t id) {
    auto it = impl_->images.find(id);
    if (it == impl_->images.end() || !it->second.target || !it->second.drawn) return std::nullopt;
    return Impl::read(it->second.fbo, it->second.w, it->second.h);
}

void Gpu::retain_meshes(std::span<const uint64_t> live) {
    // Meshes drawn since the last call stay too: some (the UI's batches) are not assets.
    const std::vector<uint64_t>& keep = impl_->sorted_keep(live);
    const uint32_t drawn = impl_->sweep++;
    const auto kept = [&](uint64_t id, const GpuMesh& g) {
        return g.drawn == drawn || std::binary_search(keep.begin(), keep.end(), id);
    };
    for (GpuMesh& g : impl_->mesh_slots)
        if (g.id && !kept(g.id, g)) {
            internal::release(g);
            g = GpuMesh{};
        }
    for (auto it = impl_->loose_meshes.begin(); it != impl_->loose_meshes.end();) {
        if (kept(it->first, it->second)) {
            ++it;
            continue;
        }
        internal::release(it->second);
        it = impl_->loose_meshes.erase(it);
    }
}

void Gpu::retain_images(std::span<const uint64_t> live) {
    const std::vector<uint64_t>& keep = impl_->sorted_keep(live);
    for (auto it = impl_->images.begin(); it != impl_->images.end();) {
        if (std::binary_search(keep.begin(), keep.end(), it->first)) {
            ++it;
            continue;
        }
        GpuImage& g = it->second;
        if (g.tex) glDeleteTextures(1, &g.tex);
        if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
        if (g.depth) {
            glDeleteRenderbuffers(1, &g.depth);
            impl_->forget_depth(g.depth);
        }
        it = impl_->images.erase(it);
    }
}

void Gpu::set_skin_stages(std::span<const SkinStageDesc> stages, uint64_t version) {
    Impl& g = *impl_;
    if (version == g.skin_stages_version && stages.size() == g.skin_stages.size()) {
        // The same stages: only their textures may have moved.
        for (size_t i = 0; i < stages.size(); ++i) g.skin_stages[i].textures = stages[i].textures;
        return;
    }
    g.skin_stages.assign(stages.begin(), stages.end());
    g.skin_stages_version = version;
    for (Impl::Family& f : g.families) {
        for (auto& [key, program] : f.skinned)
            if (program->id) glDeleteProgram(program->id);
        f.skinned.clear();
    }
    g.used_program = 0;
}

const GpuStats& Gpu::stats() const { return impl_->stats; }
Antialias Gpu::antialias() const { return impl_->antialias; }
bool Gpu::fine_derivatives() const { return impl_->fine_derivatives; }

}  // namespace engine::render

