// Drawing one view: the pipeline state of each material (set where it differs), its target
// (an image, the window's own framebuffer, or the reference path's scene target), frustum
// culling, the draw order, the draws, wide lines as quads, and the multisample resolve or the
// edge-smoothing pass.
//
// Index
//   [SECTION] Pipeline state
//   [SECTION] Views
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/base/room.hpp"
#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"
#include "engine/render/product.hpp"
#include "engine/render/shaders.hpp"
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

namespace {

// A material's own blend state. One and zero is no blend: without it the rasteriser need not
// read the target.
void take_blend(Gpu::Impl::State& s, const BlendState& b) {
    s.blend = b != BlendState{};
    s.bs = b;
}

}  // namespace

Gpu::Impl::State Gpu::Impl::state_of(const MaterialRef& m, bool msaa_on) {
    if (m.standard) {
        const StandardMaterial& sm = *m.standard;
        State s = state_of(sm.alpha_mode, msaa_on);
        s.cull = sm.cull_mode;
        s.offset = -sm.depth_bias;  // GL depth grows away from the camera
        if (const auto& e = sm.extension) {
            if (e->blend) take_blend(s, *e->blend);
            if (e->write_mask) s.mask = *e->write_mask;
            if (e->depth_write) s.depth_write = *e->depth_write;
            if (e->zero_depth_bias_constant) s.offset = 0;
        }
        return s;
    }
    const CustomMaterial& c = *m.custom;
    State s = state_of(c.alpha_mode, msaa_on);
    if (c.blend) take_blend(s, *c.blend);
    s.cull = c.cull_mode;
    if (c.depth_write) s.depth_write = *c.depth_write;
    s.offset = -c.depth_bias;
    return s;
}

// Sets what differs from the state last applied in this view.
void Gpu::Impl::apply(const State& s) {
    const State* was = applied ? &*applied : nullptr;
    if (!was || was->blend != s.blend || (s.blend && was->bs != s.bs)) {
        if (s.blend) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(gl_factor(s.bs.color.src), gl_factor(s.bs.color.dst), gl_factor(s.bs.alpha.src),
                                gl_factor(s.bs.alpha.dst));
            glBlendEquationSeparate(gl_op(s.bs.color.op), gl_op(s.bs.alpha.op));
        } else {
            glDisable(GL_BLEND);
        }
    }
    if (!was || was->mask != s.mask)
        glColorMask(s.mask & WRITE_R, s.mask & WRITE_G, s.mask & WRITE_B, s.mask & WRITE_A);
    if (!was || was->depth_write != s.depth_write) glDepthMask(s.depth_write ? GL_TRUE : GL_FALSE);
    if (!was || was->cull != s.cull) {
        if (s.cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(*s.cull == Face::Back ? GL_BACK : GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }
    if (!was || was->offset != s.offset) {
        if (s.offset != 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0, s.offset);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    if (!was || was->a2c != s.a2c) {
        if (s.a2c) {
            glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
            glEnable(GL_SAMPLE_ALPHA_TO_ONE);  // keeps the target's alpha at 1 after the opaque pass
        } else {
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
            glDisable(GL_SAMPLE_ALPHA_TO_ONE);
        }
    }
    applied = s;
}

// ============================================================================================
// [SECTION] Views
// ============================================================================================

namespace {

// glm's mat4 times a point, with its sums in glm's order (the same bits), written out: glm's
// own is not inlined here, and culling makes nine for every draw of every view.
glm::vec4 times(const glm::mat4& m, glm::vec3 p) {
    glm::vec4 r;
    for (int k = 0; k < 4; ++k) r[k] = (m[0][k] * p.x + m[1][k] * p.y) + (m[2][k] * p.z + m[3][k] * 1.0f);
    return r;
}

}  // namespace

Gpu::Impl::Placed Gpu::Impl::placed(const glm::mat4& clip_from_local, const Aabb& b) {
    std::array<glm::vec4, 8> c;
    Placed out;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 p{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        c[size_t(i)] = times(clip_from_local, p);
        out.before_near = out.before_near && c[size_t(i)].z > -c[size_t(i)].w && c[size_t(i)].w > 0.0f;
    }
    for (int axis = 0; axis < 3; ++axis) {
        bool all_lo = true, all_hi = true;
        for (const glm::vec4& v : c) {
            all_lo &= v[axis] < -v.w;
            all_hi &= v[axis] > v.w;
        }
        if (all_lo || all_hi) out.outside = true;
    }
    return out;
}

void Gpu::Impl::draw_lines(const glm::mat4& clip_from_world, glm::vec2 vp_size, std::span<const LineStrip> lines,
                           uint32_t line_layers) {
    for (const LineStrip& s : lines)
        if (s.points.size() >= 2 && s.width > 0 && (s.layers & line_layers) && (s.depth_test || view_marks)) {
            settle_depth();
            view_wrote |= view_marks;
            break;
        }
    std::vector<glm::vec4>& verts = line_verts;
    use(line_prog);
    bind_vao(line_vao);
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
        if (s.points.size() < 2 || !(s.width > 0) || !(s.layers & line_layers)) continue;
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

// ---- draw_view and its steps ----

std::optional<Gpu::Impl::Target> Gpu::Impl::target_of(const ViewDesc& v) {
    if (!v.target) {
        if (window.x == 0 || window.y == 0) return std::nullopt;
        if (direct) return Target{0, 0, window, GL_RGBA16F, false, 0, WINDOW_DEPTH};
        final_fresh = false;
        // Without its depth and stencil: smoothed views of the window, drawn directly or not,
        // then show the same pixels.
        return Target{scene_fbo, scene_tex, scene_size, GL_RGBA16F, true, 0, scene_depth};
    }
    GpuImage* img = try_image(*v.target);
    if (!img || !img->target) {
        warn_once("target" + std::to_string(v.target->id), "camera target is not a render-target image");
        return std::nullopt;
    }
    img->drawn = true;
    // A stand-in for the window leaves its depth out as the window's views do, so that its
    // smoothed views are not marked and show the window's pixels.
    return Target{img->fbo, img->tex, {img->w, img->h}, GL_RGBA8, true, img->stands_for_window ? 0u : img->depth, img->depth};
}

// A rectangle from the top left of the target as GL's x, y, width, height.
std::array<GLint, 4> Gpu::Impl::Target::gl_rect(glm::uvec2 pos, glm::uvec2 ext) const {
    GLint y = flipped ? GLint(pos.y) : GLint(size.y) - GLint(pos.y + ext.y);
    return {GLint(pos.x), y, GLsizei(ext.x), GLsizei(ext.y)};
}

Gpu::Impl::Via Gpu::Impl::via_for(const Target& t, uint32_t samples) {
    if (samples <= 1 || antialias == Antialias::None) return {};
    if (antialias == Antialias::Smooth) {
        Smooth& s = smooth_for(t.size.x, t.size.y, t.format);
        // Attached every time: a target's renderbuffer name may have been deleted and made again.
        s.attached = t.depth ? t.depth : s.depth;
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.attached);
        return {nullptr, &s};
    }
    return {&msaa_for(t.size.x, t.size.y, samples, t.format), nullptr};
}

void Gpu::Impl::begin_target(const ViewDesc& v, const Target& t, const Area& a, Via via) {
    std::array<GLint, 4> r = t.gl_rect(a.pos, a.ext);
    glBindFramebuffer(GL_FRAMEBUFFER, via ? via.fbo() : t.fbo);
    glViewport(r[0], r[1], r[2], r[3]);
    glDepthRange(a.depth_min, a.depth_max);
    glEnable(GL_SCISSOR_TEST);
    scissor(r);
    if (via.smooth && via.smooth->srgb) glEnable(GL_FRAMEBUFFER_SRGB);  // encoded as drawn
    if (via && !v.clear_color) {
        // Keep what earlier cameras drew: the buffer drawn into starts from the target's colour.
        // The window's framebuffer cannot be sampled, so it is copied to the scene texture first
        // (decoded from sRGB on the way).
        GLuint src = t.tex;
        if (!src) {
            resize_scene(window);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_fbo);
            glBlitFramebuffer(r[0], r[1], r[0] + r[2], r[1] + r[3], r[0], r[1], r[0] + r[2], r[1] + r[3],
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, via.fbo());
            src = scene_tex;
        }
        copy(src, false);
    }
    if (v.clear_color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(v.clear_color->r, v.clear_color->g, v.clear_color->b, v.clear_color->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The depth clear waits for the view's first draw that reads depth (settle_depth).
    view_depth = via.smooth ? via.smooth->attached : via.ms ? via.ms->depth : t.depth_buffer;
    view_clear.reset();
    if (v.clear_depth || via) view_clear = r;
    depth_settled = false;
    view_marks = via.smooth && t.depth;
    view_wrote = false;
    if (view_marks) {
        // Every pixel drawn is marked in the target's stencil, for the smoothing pass.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(0xFF);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(t.flipped ? GL_CW : GL_CCW);  // the y flip turns counter-clockwise faces clockwise
    applied.reset();  // the copy and the clears changed state behind apply's back
}

namespace {

bool inside(const std::array<GLint, 4>& a, const std::array<GLint, 4>& b) {
    return a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3];
}

}  // namespace

// Depth far and stencil zero in `r` of the bound framebuffer's; the scissor is kept.
void Gpu::Impl::clear_depth(const Rect& r) {
    const Rect was = scissor_box;
    scissor(r);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // Stencil too, though only marking views use it: a depth-and-stencil buffer then clears
    // whole instead of keeping its stencil bits pixel by pixel.
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scissor(was);
}

// Before the view's first draw that reads or writes depth or stencil: what an earlier view
// owes, then the view's own clear, unless the buffer is still clear there.
void Gpu::Impl::settle_depth() {
    if (depth_settled) return;
    depth_settled = true;
    DepthState& s = depth_states[view_depth];
    bool cleared = false;
    if (s.owed && !(view_clear && inside(*s.owed, *view_clear))) {
        clear_depth(*s.owed);
        s.clear = s.owed;
        cleared = true;
    }
    s.owed.reset();
    if (view_clear && !(s.clear && inside(*view_clear, *s.clear))) {
        clear_depth(*view_clear);
        s.clear = view_clear;
        cleared = true;
    }
    if (cleared) applied.reset();  // the depth mask changed behind apply's back
}

// At the view's end, with its framebuffer `fbo`: a clear it asked for and never needed is
// owed to whatever reads that buffer next.
void Gpu::Impl::close_depth(GLuint fbo) {
    DepthState& s = depth_states[view_depth];
    if (view_wrote) s.clear.reset();
    if (depth_settled || !view_clear || (s.clear && inside(*view_clear, *s.clear))) return;
    if (s.owed && inside(*view_clear, *s.owed)) return;
    if (s.owed && !inside(*s.owed, *view_clear)) {
        // Two owed rectangles apart: one is made now.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        clear_depth(*s.owed);
        s.clear = s.owed;
    }
    s.owed = view_clear;
}

// Whether any program variant of the material may read the normals: lit standard materials
// (point lights), extensions that name them, custom programs (their sources are not looked at).
bool Gpu::Impl::reads_normals(const MaterialRef& m) {
    if (!m.standard) return true;
    if (!m.standard->unlit) return true;
    prepare(m);
    return (families[m.cache.family].reads & READS_NORMAL) != 0;
}

// A skinned draw is culled by its pose, not by its mesh's rest bounds; one whose pose does not
// hold its bones is left to collect, which skips it with a warning. A draw not culled by its
// bounds is never taken to lie wholly before the near plane.
Gpu::Impl::Placed Gpu::Impl::in_view(const DrawCall& d, const glm::mat4& clip_from_world) {
    if (!d.cull || !d.mesh.mesh) return {false, false};
    if (d.skin && uint64_t(d.skin->first) + d.skin->count > d.skin->bones.size()) return {false, false};
    GpuMesh& g = mesh_entry(d.mesh.id);
    g.drawn = sweep;
    return placed(product(clip_from_world, d.model), d.skin ? posed_bounds(g, d.mesh, *d.skin) : bounds(g, d.mesh));
}

void Gpu::Impl::collect(const ViewDesc& v, std::span<const DrawCall> draws) {
    items.clear();
    index.clear();
    for (size_t i = 0; i < draws.size(); ++i) {
        const DrawCall& d = draws[i];
        if (!shown[i]) continue;
        if (!uploaded[i] || !d.material || (!d.material->standard && !d.material->custom)) {
            ++stats.skipped;
            continue;
        }
        if (d.skin && (!d.material->standard || !(uploaded[i]->present & (1u << JOINTS)) ||
                       uint64_t(d.skin->first) + d.skin->count > d.skin->bones.size())) {
            warn_once("skinned" + std::to_string(d.mesh.id),
                      "a skinned draw needs a standard material, a mesh with joints and bones in its pose");
            ++stats.skipped;
            continue;
        }
        AlphaMode mode = d.material->standard ? d.material->standard->alpha_mode : d.material->custom->alpha_mode;
        float bias = d.material->standard ? d.material->standard->depth_bias : d.material->custom->depth_bias;
        float z = (v.view * d.model[3]).z;
        items.push_back({phase_of(mode), z, bias});
        index.push_back(uint32_t(i));
    }
    if (v.keep_order) {
        room::resize(order, items.size());
        for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    } else {
        draw_order(items, order);
    }
}

namespace {

bool groupable(const DrawCall& d) { return d.skin && !d.clip; }

}  // namespace

// The level of its mesh draw `i` draws: the one its pose asks for, or the mesh's last.
uint8_t Gpu::Impl::level_drawn(uint32_t i, const DrawCall& d) const {
    const uint8_t asked = d.skin ? d.skin->level : 0;
    const auto& levels = uploaded[i]->levels;
    return levels.empty() ? 0 : uint8_t(std::min<size_t>(asked, levels.size() - 1));
}

// Skinned draws of one mesh, material and stage join one run: in the opaque and alpha-tested
// phases all of them, at the place of the first (the depth test settles the rest, but where
// two such surfaces lie at exactly the same depth the order between them may change); among
// blended draws only those that follow one another in the order.
void Gpu::Impl::gather_runs(std::span<const DrawCall> draws) {
    runs.clear();
    run_members.clear();
    keyed.clear();
    room::assign(joins, order.size(), -1);
    for (uint32_t k = 0; k < order.size(); ++k) {
        const DrawCall& d = draws[index[order[k]]];
        if (groupable(d) && items[order[k]].phase != Phase::Transparent)
            keyed.push_back({d.mesh.id, d.material, d.skin->stage, level_drawn(index[order[k]], d), k});
    }
    std::sort(keyed.begin(), keyed.end());
    const auto same = [](const Keyed& a, const Keyed& b) {
        return a.mesh == b.mesh && a.material == b.material && a.stage == b.stage && a.level == b.level;
    };
    for (size_t g = 0; g < keyed.size();) {
        size_t e = g + 1;
        while (e < keyed.size() && same(keyed[e], keyed[g])) ++e;
        joins[keyed[g].at] = int32_t(g);
        for (size_t x = g + 1; x < e; ++x) joins[keyed[x].at] = -2;
        g = e;
    }
    for (uint32_t k = 0; k < order.size(); ++k) {
        if (joins[k] == -2) continue;
        const uint32_t i = index[order[k]];
        if (joins[k] >= 0) {
            runs.push_back({uint32_t(run_members.size()), 0, -1});
            for (size_t x = size_t(joins[k]); x < keyed.size() && same(keyed[x], keyed[size_t(joins[k])]); ++x)
                run_members.push_back(index[order[keyed[x].at]]);
            runs.back().count = uint32_t(run_members.size()) - runs.back().first;
            continue;
        }
        const DrawCall& d = draws[i];
        if (groupable(d) && !runs.empty()) {
            const Run& last = runs.back();
            const DrawCall& prev = draws[run_members[last.first + last.count - 1]];
            if (groupable(prev) && joins[k - 1] == -1 && prev.mesh.id == d.mesh.id && prev.material == d.material &&
                prev.skin->stage == d.skin->stage &&
                level_drawn(run_members[last.first + last.count - 1], prev) == level_drawn(i, d)) {
                run_members.push_back(i);
                ++runs.back().count;
                continue;
            }
        }
        runs.push_back({uint32_t(run_members.size()), 1, -1});
        run_members.push_back(i);
    }
}

namespace {

float det3(const glm::mat4& m) {
    return glm::dot(glm::vec3(m[0]), glm::cross(glm::vec3(m[1]), glm::vec3(m[2])));
}

}  // namespace

// Whether none of the pose's bones the draw takes mirrors what it poses (kept per pose).
bool Gpu::Impl::upright(const SkinRef& s) {
    if (s.pose >= pose_upright.size()) pose_upright.resize(size_t(s.pose) + 1, -1);
    int8_t& known = pose_upright[s.pose];
    if (known < 0) known = std::ranges::all_of(s.bones, [](const glm::mat4& b) { return det3(b) > 0.0f; }) ? 1 : 0;
    return known == 1;
}

// Whether skinned draw `i` of a closed mesh shows only its front faces: an opaque standard
// material without an extension, neither its model nor its bones mirroring it, and its posed
// bounds wholly before the near plane (as in_view found them), so the camera stands outside it.
bool Gpu::Impl::seen_from_outside(const DrawCall& d, uint32_t i) {
    const StandardMaterial* m = d.material->standard;
    if (!m || m->extension || m->alpha_mode != AlphaMode::Opaque || !uploaded[i]->closed_at(d.skin->level)) return false;
    return clear_of_near[i] && det3(d.model) > 0.0f && upright(*d.skin);
}

// Every pose of the view's skinned draws once, then each skinned run's records, into the
// buffer texture.
void Gpu::Impl::write_skins(std::span<const DrawCall> draws, const glm::mat4& clip_from_world) {
    skin_texels.clear();
    std::fill(pose_texel.begin(), pose_texel.end(), -1);
    bool any = false;
    for (const Run& r : runs) {
        if (!draws[run_members[r.first]].skin) continue;
        any = true;
        for (uint32_t m = r.first; m < r.first + r.count; ++m) {
            const SkinRef& s = *draws[run_members[m]].skin;
            if (s.pose >= pose_texel.size()) pose_texel.resize(size_t(s.pose) + 1, -1);
            if (pose_texel[s.pose] >= 0) continue;
            pose_texel[s.pose] = int32_t(skin_texels.size());
            for (const glm::mat4& b : s.bones) skin_texels.insert(skin_texels.end(), {b[0], b[1], b[2], b[3]});
        }
    }
    if (!any) return;
    std::fill(pose_upright.begin(), pose_upright.end(), int8_t(-1));
    for (Run& r : runs) {
        if (!draws[run_members[r.first]].skin) continue;
        r.record = int32_t(skin_texels.size());
        r.outside_in = true;
        for (uint32_t m = r.first; m < r.first + r.count; ++m) {
            const DrawCall& d = draws[run_members[m]];
            const SkinRef& s = *d.skin;
            const glm::mat4 clip = product(clip_from_world, d.model);  // as the uniform of a plain draw
            r.outside_in = r.outside_in && seen_from_outside(d, run_members[m]);
            // As floats, exact below 2^24: integer bits would be denormals, which the rasteriser
            // may flush to zero.
            const glm::vec4 bones(float(pose_texel[s.pose] + 4 * int32_t(s.first)), float(s.count), 0.0f, 0.0f);
            skin_texels.insert(skin_texels.end(), {clip[0], clip[1], clip[2], clip[3], d.model[0], d.model[1],
                                                   d.model[2], d.model[3], bones});
            const size_t n = std::min(s.params.size(), SKIN_PARAMS);
            skin_texels.insert(skin_texels.end(), s.params.begin(), s.params.begin() + std::ptrdiff_t(n));
            skin_texels.resize(skin_texels.size() + (SKIN_PARAMS - n), glm::vec4(0.0f));
        }
    }
    const size_t bytes = skin_texels.size() * sizeof(glm::vec4);
    const size_t was = skin_cap;
    fill(GL_TEXTURE_BUFFER, skin_buf, skin_cap, skin_texels.data(), bytes);
    if (skin_cap != was) {
        glActiveTexture(GL_TEXTURE0 + SKIN_UNIT);
        active_unit = GL_TEXTURE0 + SKIN_UNIT;
        glBindTexture(GL_TEXTURE_BUFFER, skin_tex);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, skin_buf);
    }
    stats.upload_bytes += bytes;
}

// One run: a draw as it is, or skinned instances drawn together; `depth_only` into the depth
// buffer alone, with the same program, so its depths are the colour pass's to the bit.
void Gpu::Impl::draw_run(std::span<const DrawCall> draws, uint32_t r, bool msaa_on, bool depth_only) {
    const Run& run = runs[r];
    const uint32_t i = run_members[run.first];
    const DrawCall& d = draws[i];
    GpuImage* base_texture = nullptr;
    Program& p = program_for(*d.material, base_texture, d.skin);
    if (!p.id) {
        stats.skipped += run.count;
        return;
    }
    use(p.id);
    State state = state_of(*d.material, msaa_on);
    if (depth_only) state.mask = 0;
    // A closed surface seen from outside hides its back faces behind its front ones.
    if (run.outside_in && !state.cull) state.cull = Face::Back;
    apply(state);
    view_wrote |= state.depth_write || view_marks;
    GpuMesh& g = *uploaded[i];
    set_uniforms(p, *d.material, base_texture, d.model, g.present);
    if (d.skin) set_skin_uniforms(p, *d.skin, run.record);
    bind_vao(g.vao);
    const GLsizei n = GLsizei(run.count);
    const GpuMesh::Range range = g.level(d.skin ? d.skin->level : 0);
    if (g.indexed)
        glDrawElementsInstanced(g.mode, range.count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(range.first * sizeof(uint32_t)), n);
    else
        glDrawArraysInstanced(g.mode, 0, g.count, n);
    if (depth_only) {
        ++stats.depth_draws;
        return;
    }
    if (g.mode == GL_TRIANGLES) stats.triangles += uint64_t(range.count / 3) * uint64_t(n);
    ++stats.draws;
    stats.instances += run.count - 1;
}

// Laid first only where that keeps every pixel: an unclipped standard material without an
// extension, opaque or cut out by its own discard (alpha to coverage only without samples),
// so it writes all of its colour without blending and its depth. With LEQUAL the colour pass
// then draws at each pixel the fragments at the nearest depth, the last of them winning, as
// the view without the pass ends with.
bool Gpu::Impl::depth_first(std::span<const DrawCall> draws, uint32_t r, bool msaa_on) const {
    const DrawCall& d = draws[run_members[runs[r].first]];
    if (d.clip || !d.material->standard || d.material->standard->extension) return false;
    switch (d.material->standard->alpha_mode) {
        case AlphaMode::Opaque:
        case AlphaMode::Mask: return true;
        case AlphaMode::AlphaToCoverage: return !msaa_on;
        default: return false;
    }
}

// The depth-only pass: the runs from the view's first up to the first that may not go first.
// A run laid first can only hide fragments that a nearer or equal fragment of the same runs
// overwrites whole, so a draw after them (blended, clipped, not writing depth) meets the
// depths it met before.
void Gpu::Impl::draw_depth_first(std::span<const DrawCall> draws, bool msaa_on) {
    for (uint32_t r = 0; r < runs.size() && depth_first(draws, r, msaa_on); ++r) draw_run(draws, r, msaa_on, true);
}

void Gpu::Impl::draw_items(std::span<const DrawCall> draws, const Target& t, const Area& a, bool msaa_on) {
    if (runs.empty()) return;
    settle_depth();  // every draw tests depth
    if (depth_prepass) draw_depth_first(draws, msaa_on);
    bool clipped = false;
    uint64_t flushed_at = stats.triangles;
    uint32_t flushed_run = 0;
    for (uint32_t r = 0; r < runs.size(); ++r) {
        if (flush_triangles &&
            (stats.triangles - flushed_at >= flush_triangles || r - flushed_run >= SOFTWARE_FLUSH_DRAWS)) {
            glFlush();
            flushed_at = stats.triangles;
            flushed_run = r;
        }
        const DrawCall& d = draws[run_members[runs[r].first]];
        if (d.clip || clipped) {
            glm::uvec2 lo = a.pos, hi = a.pos + a.ext;
            if (d.clip) {
                lo = glm::clamp(glm::uvec2(d.clip->x, d.clip->y), a.pos, a.pos + a.ext);
                hi = glm::clamp(glm::uvec2(d.clip->x + d.clip->z, d.clip->y + d.clip->w), lo, a.pos + a.ext);
            }
            std::array<GLint, 4> rect = t.gl_rect(lo, hi - lo);
            scissor(rect);
            clipped = d.clip.has_value();
        }
        draw_run(draws, r, msaa_on);
    }
}

const Gpu::Impl::SmoothProgram* Gpu::Impl::smooth_program(bool decode) {
    SmoothProgram& sp = smooth_progs[decode];
    if (!sp.prog && antialias == Antialias::Smooth) {
        // Built on the first smoothed view that needs it; without it views are shown as drawn.
        // Fine derivatives spare two fetches a pixel; without GLSL 4.50 all four are fetched.
        const std::string decoded = std::string("#define SMOOTH_DECODE_SRGB ") + (decode ? "1\n" : "0\n");
        const auto build = [&](const char* version) {
            const std::string head = version + decoded;
            return link(head + SMOOTH_VERTEX, head + SMOOTH_FRAGMENT);
        };
        auto p = build("#version 450 core\n#define SMOOTH_QUAD 1\n");
        if (!p) p = build("#version 330 core\n#define SMOOTH_QUAD 0\n");
        used_program = 0;
        if (p) {
            sp = {*p, glGetUniformLocation(*p, "u_src"), glGetUniformLocation(*p, "u_area"), glGetUniformLocation(*p, "u_edge")};
        } else {
            warn_once("smooth", "edge smoothing does not build, views are shown as drawn: " + p.error());
            antialias = Antialias::None;
        }
    }
    return sp.prog ? &sp : nullptr;
}

// The view's pixels from the buffer it was drawn into, edges smoothed, into the target's
// viewport. Into the window its sRGB bytes go as they are, read undecoded; into a linear
// target they are decoded after smoothing. Into an image, whose stencil marks what the view
// drew, only those pixels are smoothed: the rest is the view's clear colour, or already what
// the image held. An image that stands in for the window is smoothed whole, as the window is.
void Gpu::Impl::smooth_into(const ViewDesc& v, const Target& t, const Area& a, const Smooth& from) {
    std::array<GLint, 4> r = t.gl_rect(a.pos, a.ext);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(r[0], r[1], r[2], r[3]);
    scissor(r);
    const bool undecoded = from.raw != 0;
    const SmoothProgram* sp = smooth_program(undecoded && t.fbo != 0);
    glDisable(GL_STENCIL_TEST);
    if (!sp) {
        copy(from.tex, false);
        glEnable(GL_DEPTH_TEST);
        return;
    }
    const bool marked = t.depth != 0;
    if (marked) {
        if (v.clear_color) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(v.clear_color->r, v.clear_color->g, v.clear_color->b, v.clear_color->a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (!depth_settled) {
            // The view drew nothing, so nothing is marked (its stencil clear was laid off).
            glEnable(GL_DEPTH_TEST);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    use(sp->prog);
    bind_texture(0, undecoded ? from.raw : from.tex);
    const bool raw = undecoded && t.fbo == 0;  // encoded bytes straight into the window
    if (raw) glDisable(GL_FRAMEBUFFER_SRGB);
    glUniform1i(sp->src, 0);
    glUniform4i(sp->area, r[0], r[1], r[0] + r[2] - 1, r[1] + r[3] - 1);
    // Encoded values: perceptual steps of a sixteenth, or an eighth of the pixel's luma; the
    // same steps in linear values, roughly.
    if (undecoded) glUniform2f(sp->edge, 1.0f / 16, 1.0f / 8);
    else glUniform2f(sp->edge, 1.0f / 64, 1.0f / 4);
    glDisable(GL_POLYGON_OFFSET_FILL);
    full_view_pass();
    if (raw) glEnable(GL_FRAMEBUFFER_SRGB);
    if (marked) glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
}

void Gpu::Impl::end_target(const ViewDesc& v, const Target& t, const Area& a, Via via) {
    close_depth(via ? via.fbo() : t.fbo);
    if (via.ms) {
        // Resolve; into the window this also encodes to sRGB.
        std::array<GLint, 4> r = t.gl_rect(a.pos, a.ext);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, via.ms->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        glBlitFramebuffer(r[0], r[1], r[0] + r[2], r[1] + r[3], r[0], r[1], r[0] + r[2], r[1] + r[3],
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (via.smooth) {
        smooth_into(v, t, a, *via.smooth);
        if (via.smooth->srgb && !direct) glDisable(GL_FRAMEBUFFER_SRGB);
    }
    glDisable(GL_SCISSOR_TEST);
    bind_vao(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_SAMPLE_ALPHA_TO_ONE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthRange(0, 1);
    applied.reset();
}

void Gpu::Impl::draw_view(const ViewDesc& v, std::span<const DrawCall> draws, std::span<const LineStrip> lines) {
    std::optional<Target> t = target_of(v);
    if (!t) return;
    // Viewport, cut to the target.
    Area a{{0, 0}, t->size};
    if (v.viewport) {
        a.pos = glm::min(v.viewport->physical_position, t->size);
        a.ext = glm::min(v.viewport->physical_size, t->size - a.pos);
        a.depth_min = v.viewport->depth_min;
        a.depth_max = v.viewport->depth_max;
    }
    if (a.ext.x == 0 || a.ext.y == 0) return;
    const Via via = via_for(*t, std::clamp(v.msaa_samples, 1u, 8u));
    if (direct && !v.target && !window_ready) {
        // What the swap left in the window's framebuffer is undefined: unless this first view
        // clears all of it, start the frame from black.
        bool covers = v.clear_color && (v.clear_depth || via) && a.pos == glm::uvec2(0) && a.ext == window;
        if (!covers) clear_window();
        window_ready = true;
    }

    const glm::mat4 proj = t->flipped ? FLIP_Y * v.projection : v.projection;
    const glm::mat4 clip_from_world = proj * v.view;
    // Uploads first, so their time is measured apart from drawing; only of what is not culled.
    room::resize(uploaded, draws.size());
    room::resize(shown, draws.size());
    room::resize(clear_of_near, draws.size());
    bone_box = {};
    for (size_t i = 0; i < draws.size(); ++i) {
        const Placed at = in_view(draws[i], clip_from_world);
        shown[i] = !at.outside;
        clear_of_near[i] = at.before_near;
        uploaded[i] = shown[i] ? try_mesh(draws[i].mesh, needs_normals(draws[i])) : nullptr;
    }

    begin_target(v, *t, a, via);
    collect(v, draws);
    gather_runs(draws);
    write_skins(draws, clip_from_world);
    const bool msaa_on = via.ms != nullptr;
    set_view_uniforms(v, proj, msaa_on);
    draw_items(draws, *t, a, msaa_on);
    if (!lines.empty()) draw_lines(clip_from_world, glm::vec2(a.ext), lines, v.line_layers);
    end_target(v, *t, a, via);
    stage_culled(draws);
}

bool Gpu::Impl::needs_normals(const DrawCall& d) {
    return !d.material || d.skin || reads_normals(*d.material);
}

void Gpu::Impl::stage_culled(std::span<const DrawCall> draws) {
    if (frames_begun < 2) return;  // the first frame shows as soon as it can
    for (size_t i = 0; i < draws.size() && staged_bytes < STAGED_BYTES; ++i) {
        if (shown[i]) continue;
        const GpuMesh& g = mesh_entry(draws[i].mesh.id);
        if (g.vao || g.version != ~0ull) continue;  // up already, or tried: a later version goes up when drawn
        const size_t before = stats.upload_bytes;
        (void)try_mesh(draws[i].mesh, needs_normals(draws[i]));
        staged_bytes += stats.upload_bytes - before;
    }
}

}  // namespace engine::render
