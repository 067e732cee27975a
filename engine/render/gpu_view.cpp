// Drawing one view: the pipeline state of each material, frustum culling, the draw order, the
// draws themselves with their uniforms, wide lines as quads, and the multisample resolve.
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"
#include "engine/render/sort.hpp"

namespace engine::render {

namespace {

GLenum gl_factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::Src: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrc: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::Dst: return GL_DST_COLOR;
        case BlendFactor::OneMinusDst: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum gl_op(BlendOp o) {
    switch (o) {
        case BlendOp::Add: return GL_FUNC_ADD;
        case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
        case BlendOp::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOp::Min: return GL_MIN;
        case BlendOp::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

}  // namespace

using namespace internal;

// ============================================================================================
// [SECTION] Pipeline state
// ============================================================================================

Gpu::Impl::State Gpu::Impl::state_of(AlphaMode mode, bool msaa_on) {
    State s;
    constexpr BlendComponent OVER{BlendFactor::One, BlendFactor::OneMinusSrcAlpha, BlendOp::Add};
    switch (mode) {
        case AlphaMode::Opaque:
        case AlphaMode::Mask: break;
        case AlphaMode::AlphaToCoverage: s.a2c = msaa_on; break;
        case AlphaMode::Blend:
            s.blend = true;
            s.bs = {{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendOp::Add}, OVER};
            s.depth_write = false;
            break;
        case AlphaMode::Premultiplied:
        case AlphaMode::Add:
            s.blend = true;
            s.bs = {OVER, OVER};
            s.depth_write = false;
            break;
        case AlphaMode::Multiply:
            s.blend = true;
            s.bs = {{BlendFactor::Dst, BlendFactor::OneMinusSrcAlpha, BlendOp::Add}, OVER};
            s.depth_write = false;
            break;
    }
    return s;
}

Gpu::Impl::State Gpu::Impl::state_of(const MaterialRef& m, bool msaa_on) {
    if (m.standard) {
        const StandardMaterial& sm = *m.standard;
        State s = state_of(sm.alpha_mode, msaa_on);
        s.cull = sm.cull_mode;
        s.offset = -sm.depth_bias;  // GL depth grows away from the camera
        if (const auto& e = sm.extension) {
            if (e->blend) {
                s.blend = true;
                s.bs = *e->blend;
            }
            if (e->write_mask) s.mask = *e->write_mask;
            if (e->depth_write) s.depth_write = *e->depth_write;
            if (e->zero_depth_bias_constant) s.offset = 0;
        }
        return s;
    }
    const CustomMaterial& c = *m.custom;
    State s = state_of(c.alpha_mode, msaa_on);
    if (c.blend) {
        s.blend = true;
        s.bs = *c.blend;
    }
    s.cull = c.cull_mode;
    if (c.depth_write) s.depth_write = *c.depth_write;
    s.offset = -c.depth_bias;
    return s;
}

void Gpu::Impl::apply(const State& s) {
    if (s.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(gl_factor(s.bs.color.src), gl_factor(s.bs.color.dst), gl_factor(s.bs.alpha.src),
                            gl_factor(s.bs.alpha.dst));
        glBlendEquationSeparate(gl_op(s.bs.color.op), gl_op(s.bs.alpha.op));
    } else {
        glDisable(GL_BLEND);
    }
    glColorMask(s.mask & WRITE_R, s.mask & WRITE_G, s.mask & WRITE_B, s.mask & WRITE_A);
    glDepthMask(s.depth_write ? GL_TRUE : GL_FALSE);
    if (s.cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(*s.cull == Face::Back ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (s.offset != 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0, s.offset);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (s.a2c) {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glEnable(GL_SAMPLE_ALPHA_TO_ONE);  // keeps the target's alpha at 1 after the opaque pass
    } else {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glDisable(GL_SAMPLE_ALPHA_TO_ONE);
    }
}

// ============================================================================================
// [SECTION] Views
// ============================================================================================

bool Gpu::Impl::outside(const glm::mat4& clip_from_local, const Aabb& b) {
    std::array<glm::vec4, 8> c;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 p{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        c[size_t(i)] = clip_from_local * glm::vec4(p, 1);
    }
    for (int axis = 0; axis < 3; ++axis) {
        bool all_lo = true, all_hi = true;
        for (const glm::vec4& v : c) {
            all_lo &= v[axis] < -v.w;
            all_hi &= v[axis] > v.w;
        }
        if (all_lo || all_hi) return true;
    }
    return false;
}

void Gpu::Impl::draw_lines(const glm::mat4& clip_from_world, glm::vec2 vp_size, std::span<const LineStrip> lines) {
    std::vector<glm::vec4> verts;
    glUseProgram(line_prog);
    glBindVertexArray(line_vao);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_SAMPLE_ALPHA_TO_ONE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    for (const LineStrip& s : lines) {
        if (s.points.size() < 2 || !(s.width > 0)) continue;
        verts.clear();
        std::optional<End> prev;
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            prev = segment(clip_from_world * glm::vec4(s.points[i], 1), clip_from_world * glm::vec4(s.points[i + 1], 1),
                           vp_size, s.width, prev, verts);
        if (verts.empty()) continue;
        if (s.depth_test) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
        glm::vec4 c = s.color.to_linear();
        glUniform4fv(line_color, 1, glm::value_ptr(c));
        fill(GL_ARRAY_BUFFER, line_vbo, line_cap, verts.data(), verts.size() * sizeof(glm::vec4));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    }
    glEnable(GL_DEPTH_TEST);
}

// One segment as two triangles `width` pixels wide, clipped at the near plane; a bevel fills
// the wedge between it and the previous segment when they meet.
std::optional<Gpu::Impl::End> Gpu::Impl::segment(glm::vec4 a, glm::vec4 b, glm::vec2 vp, float width,
                                  const std::optional<End>& prev, std::vector<glm::vec4>& out) {
    float da = a.z + a.w, db = b.z + b.w;
    if (da < 0 && db < 0) return std::nullopt;
    bool cut = da < 0;
    if (da < 0) a = a + (b - a) * (da / (da - db));
    if (db < 0) b = b + (a - b) * (db / (db - da));
    if (a.w <= 0 || b.w <= 0) return std::nullopt;
    glm::vec3 na = glm::vec3(a) / a.w, nb = glm::vec3(b) / b.w;
    glm::vec2 d = (glm::vec2(nb) - glm::vec2(na)) * vp * 0.5f;
    float len = glm::length(d);
    if (!(len > 0)) return prev;
    glm::vec2 off = glm::vec2(-d.y, d.x) / len * (width * 0.5f) * 2.0f / vp;
    glm::vec4 p0{glm::vec2(na) + off, na.z, 1}, p1{glm::vec2(na) - off, na.z, 1};
    glm::vec4 p2{glm::vec2(nb) + off, nb.z, 1}, p3{glm::vec2(nb) - off, nb.z, 1};
    out.insert(out.end(), {p0, p1, p2, p2, p1, p3});
    if (prev && !cut) {
        glm::vec4 c{na, 1};
        glm::vec4 q0{glm::vec2(na) + prev->off, na.z, 1}, q1{glm::vec2(na) - prev->off, na.z, 1};
        out.insert(out.end(), {c, q0, p0, c, q1, p1});
    }
    return End{nb, off};
}

void Gpu::Impl::draw_view(const ViewDesc& v, std::span<const DrawCall> draws, std::span<const LineStrip> lines) {
    // Target.
    GLuint fbo = scene_fbo, tex = scene_tex;
    glm::uvec2 size = scene_size;
    GLenum format = GL_RGBA16F;
    GpuImage* img = nullptr;
    if (v.target) {
        img = image(*v.target);
        if (!img || !img->target) {
            warn_once("target" + std::to_string(v.target->id), "camera target is not a render-target image");
            return;
        }
        fbo = img->fbo;
        tex = img->tex;
        size = {img->w, img->h};
        format = GL_RGBA8;
        img->drawn = true;
    } else if (window.x == 0 || window.y == 0) {
        return;
    }
    // Viewport, cut to the target.
    glm::uvec2 pos{0}, ext = size;
    float dmin = 0, dmax = 1;
    if (v.viewport) {
        pos = glm::min(v.viewport->physical_position, size);
        ext = glm::min(v.viewport->physical_size, size - pos);
        dmin = v.viewport->depth_min;
        dmax = v.viewport->depth_max;
    }
    if (ext.x == 0 || ext.y == 0) return;

    // Uploads first, so their time is measured apart from drawing.
    std::vector<GpuMesh*> gm(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) gm[i] = mesh(draws[i].mesh);

    uint32_t samples = std::clamp(v.msaa_samples, 1u, 8u);
    bool msaa_on = samples > 1;
    GLuint draw_fbo = fbo;
    Msaa* ms = nullptr;
    if (msaa_on) {
        ms = &msaa_for(size.x, size.y, samples, format);
        draw_fbo = ms->fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo);
    glViewport(GLint(pos.x), GLint(pos.y), GLsizei(ext.x), GLsizei(ext.y));
    glDepthRange(dmin, dmax);
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(pos.x), GLint(pos.y), GLsizei(ext.x), GLsizei(ext.y));
    if (ms && !v.clear_color) copy(tex, false, false);  // keep what earlier cameras drew
    GLbitfield clear = 0;
    if (v.clear_color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(v.clear_color->r, v.clear_color->g, v.clear_color->b, v.clear_color->a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (v.clear_depth || ms) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the y flip turns counter-clockwise faces clockwise
    glm::mat4 proj = FLIP_Y * v.projection;
    glm::mat4 clip_from_world = proj * v.view;

    std::vector<SortItem> items;
    std::vector<uint32_t> index;
    items.reserve(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        const DrawCall& d = draws[i];
        if (!gm[i] || !d.material || (!d.material->standard && !d.material->custom)) {
            ++stats.skipped;
            continue;
        }
        if (d.cull && outside(clip_from_world * d.model, bounds(*gm[i], *d.mesh.mesh))) continue;
        AlphaMode mode = d.material->standard ? d.material->standard->alpha_mode : d.material->custom->alpha_mode;
        float bias = d.material->standard ? d.material->standard->depth_bias : d.material->custom->depth_bias;
        float z = (v.view * d.model[3]).z;
        items.push_back({phase_of(mode), z, bias});
        index.push_back(uint32_t(i));
    }
    std::vector<uint32_t> order;
    if (v.keep_order) {
        order.resize(items.size());
        for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    } else {
        order = draw_order(items);
    }
    bool clipped = false;
    for (uint32_t k : order) {
        uint32_t i = index[k];
        const DrawCall& d = draws[i];
        if (d.clip || clipped) {
            glm::uvec2 lo = pos, hi = pos + ext;
            if (d.clip) {
                lo = glm::clamp(glm::uvec2(d.clip->x, d.clip->y), pos, pos + ext);
                hi = glm::clamp(glm::uvec2(d.clip->x + d.clip->z, d.clip->y + d.clip->w), lo, pos + ext);
            }
            glScissor(GLint(lo.x), GLint(lo.y), GLsizei(hi.x - lo.x), GLsizei(hi.y - lo.y));
            clipped = d.clip.has_value();
        }
        Program& p = program_for(*d.material);
        if (!p.id) {
            ++stats.skipped;
            continue;
        }
        glUseProgram(p.id);
        apply(state_of(*d.material, msaa_on));
        set_uniforms(p, *d.material, v, proj, d.model, msaa_on);
        GpuMesh& g = *gm[i];
        glBindVertexArray(g.vao);
        if (!(g.present & (1u << NORMAL))) glVertexAttrib3f(NORMAL, 0, 0, 1);
        if (!(g.present & (1u << UV0))) glVertexAttrib2f(UV0, 0, 0);
        if (!(g.present & (1u << UV1))) glVertexAttrib2f(UV1, 0, 0);
        if (!(g.present & (1u << COLOR))) glVertexAttrib4f(COLOR, 1, 1, 1, 1);
        if (p.has_uv >= 0) glUniform1i(p.has_uv, (g.present & (1u << UV0)) != 0);
        if (g.indexed)
            glDrawElements(g.mode, g.count, GL_UNSIGNED_INT, nullptr);
        else
            glDrawArrays(g.mode, 0, g.count);
        ++stats.draws;
    }
    if (!lines.empty()) draw_lines(clip_from_world, glm::vec2(ext), lines);

    if (ms) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ms->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        GLint x0 = GLint(pos.x), y0 = GLint(pos.y), x1 = GLint(pos.x + ext.x), y1 = GLint(pos.y + ext.y);
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_SAMPLE_ALPHA_TO_ONE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthRange(0, 1);
}

}  // namespace engine::render
