// OpenGL 3.3 core back end of the renderer: start-up, the frame, the final pass that encodes
// the window's linear scene to sRGB, read-back, and freeing what is gone. The rest of the back
// end is split by topic behind gpu_local.hpp.
//
// Every offscreen colour buffer is drawn upside down (projection flipped in y), so its rows
// are top first like the images that the game uploads; the final pass flips it once more.
#include <unordered_set>

#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"
#include "engine/render/shaders.hpp"

namespace engine::render {

using namespace internal;

void Gpu::Impl::warn_once(const std::string& key, const std::string& line) {
    if (warned.insert(key).second) log::warn("render: {}", line);
}

// ============================================================================================
// [SECTION] Final pass
// ============================================================================================

void Gpu::Impl::copy(GLuint src_tex, bool flip, bool encode) {
    glUseProgram(copy_prog);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src_tex);
    glUniform1i(copy_src, 0);
    glUniform1i(copy_flip, flip);
    glUniform1i(copy_encode, encode);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Gpu::Impl::finish() {
    // One check a frame: a GL error means a bug here, not bad data (that is checked before).
    if (GLenum e = glGetError(); e != GL_NO_ERROR) warn_once(fmt::format("gl{}", e), fmt::format("GL error 0x{:x} this frame", e));
    if (window.x == 0 || window.y == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, final_fbo);
    glViewport(0, 0, GLsizei(window.x), GLsizei(window.y));
    copy(scene_tex, false, true);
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

// ============================================================================================
// Gpu
// ============================================================================================

std::expected<std::unique_ptr<Gpu>, std::string> Gpu::create() {
    if (epoxy_gl_version() < 33) return std::unexpected(fmt::format("OpenGL 3.3 needed, found {}", epoxy_gl_version()));
    auto impl = std::make_unique<Impl>();
    std::string std_fs = std::string(internal::STANDARD_FRAGMENT_PRELUDE) + internal::STANDARD_MAIN;
    auto s = link(internal::STANDARD_VERTEX, std_fs);
    if (!s) return std::unexpected("standard material: " + s.error());
    impl->standard = make_program(*s);
    auto c = link(internal::FULLSCREEN_VERTEX, internal::COPY_FRAGMENT);
    if (!c) return std::unexpected("copy pass: " + c.error());
    impl->copy_prog = *c;
    impl->copy_src = glGetUniformLocation(*c, "u_src");
    impl->copy_flip = glGetUniformLocation(*c, "u_flip");
    impl->copy_encode = glGetUniformLocation(*c, "u_encode");
    auto l = link(internal::LINE_VERTEX, internal::LINE_FRAGMENT);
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
    return std::unique_ptr<Gpu>(new Gpu(std::move(impl)));
}

Gpu::Gpu(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Gpu::~Gpu() = default;  // GL objects go with the context

void Gpu::begin_frame(glm::uvec2 window_size) {
    impl_->stats = {};
    impl_->window = window_size;
    if (window_size.x > 0 && window_size.y > 0) impl_->resize_scene(window_size);
}

void Gpu::draw_view(const ViewDesc& view, std::span<const DrawCall> draws, std::span<const LineStrip> lines) {
    impl_->draw_view(view, draws, lines);
}

void Gpu::finish_frame() { impl_->finish(); }

Readback Gpu::read_window() {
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
    std::unordered_set<uint64_t> keep(live.begin(), live.end());
    const uint32_t drawn = impl_->sweep++;
    for (auto it = impl_->meshes.begin(); it != impl_->meshes.end();) {
        if (it->second.drawn == drawn || keep.contains(it->first)) {
            ++it;
            continue;
        }
        GpuMesh& g = it->second;
        if (g.vao) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(ATTR_COUNT, g.vbo.data());
        }
        if (g.ebo) glDeleteBuffers(1, &g.ebo);
        it = impl_->meshes.erase(it);
    }
}

void Gpu::retain_images(std::span<const uint64_t> live) {
    std::unordered_set<uint64_t> keep(live.begin(), live.end());
    for (auto it = impl_->images.begin(); it != impl_->images.end();) {
        if (keep.contains(it->first)) {
            ++it;
            continue;
        }
        GpuImage& g = it->second;
        if (g.tex) glDeleteTextures(1, &g.tex);
        if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
        if (g.depth) glDeleteRenderbuffers(1, &g.depth);
        it = impl_->images.erase(it);
    }
}

const GpuStats& Gpu::stats() const { return impl_->stats; }

}  // namespace engine::render

