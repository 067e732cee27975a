// Resources of the GL back end: mesh buffers re-filled in place, images with their samplers,
// render-target images, the window's scene target and the multisample buffers.
#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"

namespace engine::render {

namespace internal {

// Fills `buf` with `bytes` in place. Storage is made only when the buffer is too small, half
// as large again as asked, so a mesh that grows a little each frame does not re-make it every
// frame. No orphaning: the software rasteriser reads vertices while the draw is issued, so an
// in-place write never waits, while a new store per frame costs an allocation and page faults
// (a ring of streamed ranges measured slower still).
void reserve(GLenum kind, GLuint buf, size_t& cap, size_t bytes) {
    // The buffer stays bound to `kind` on return, even when nothing was allocated, and callers
    // write through that binding. For an index buffer the bind is also recorded in the bound
    // vertex array, so the right one must be bound beforehand.
    glBindBuffer(kind, buf);
    if (bytes > cap) {
        // The first allocation is exact. From a capacity of 1000 bytes, a request for 1100 gives
        // 1500, while one for 1600 gives 1600. New storage drops the old contents, so callers must
        // write all their data again.
        size_t grown = cap == 0 ? bytes : std::max(bytes, cap + cap / 2);
        glBufferData(kind, GLsizeiptr(grown), nullptr, GL_DYNAMIC_DRAW);
        cap = grown;
    }
}

void fill(GLenum kind, GLuint buf, size_t& cap, const void* data, size_t bytes) {
    reserve(kind, buf, cap, bytes);
    if (bytes > 0) glBufferSubData(kind, 0, GLsizeiptr(bytes), data);
}

namespace {

GLint gl_wrap(Wrap w) {
    switch (w) {
        case Wrap::Clamp: return GL_CLAMP_TO_EDGE;
        case Wrap::Repeat: return GL_REPEAT;
        case Wrap::Mirror: return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

GLenum gl_mode(Topology t) {
    switch (t) {
        case Topology::Triangles: return GL_TRIANGLES;
        case Topology::TriangleStrip: return GL_TRIANGLE_STRIP;
        case Topology::Lines: return GL_LINES;
        case Topology::LineStrip: return GL_LINE_STRIP;
    }
    return GL_TRIANGLES;
}

}  // namespace

void release(GpuMesh& g) {
    // The vertex array and the attribute buffers are generated together, so one test covers both;
    // the index buffer exists only once an indexed mesh was uploaded. The names in `g` are not
    // cleared, so the caller must reset or drop it.
    if (g.vao) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(ATTR_COUNT, g.vbo.data());
    }
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
}

}  // namespace internal

using namespace internal;

namespace {

// Pairs with attr_count(): both must map an attribute to the same array, or the upload would take
// one array's length for another's data. What is not listed means colours.
const void* attr_data(const Mesh& m, int a) {
    switch (a) {
        case POS: return m.positions.data();
        case NORMAL: return m.normals.data();
        case UV0: return m.uv0.data();
        case UV1: return m.uv1.data();
        case JOINTS: return m.joints.data();
        default: return m.colors.data();
    }
}

size_t attr_count(const Mesh& m, int a) {
    switch (a) {
        case POS: return m.positions.size();
        case NORMAL: return m.normals.size();
        case UV0: return m.uv0.size();
        case UV1: return m.uv1.size();
        case JOINTS: return m.joints.size();
        default: return m.colors.size();
    }
}

}  // namespace

// Fills one attribute's buffer and points the bound VAO at it, or turns it off when empty.
void Gpu::Impl::upload_attr(GpuMesh& g, const Mesh& m, int a) {
    // Needs the mesh's vertex array bound, since the enable flags and pointers below are stored in
    // it.
    const size_t count = attr_count(m, a);
    if (count == 0) {
        // The buffer and its capacity are kept for a later version that has this attribute. The
        // cleared bit is what tells set_uniforms() that a mesh has no UVs.
        glDisableVertexAttribArray(GLuint(a));
        g.present &= uint8_t(~(1u << a));
        return;
    }
    const bool joints = a == JOINTS;
    // For example, 100 vertices of three floats take 1200 bytes; joint values take two bytes each
    // instead of four.
    size_t bytes = count * size_t(ATTR_SIZE[a]) * (joints ? sizeof(uint16_t) : sizeof(float));
    fill(GL_ARRAY_BUFFER, g.vbo[a], g.cap[a], attr_data(m, a), bytes);
    glEnableVertexAttribArray(GLuint(a));
    // The attribute pointer captures whichever buffer is bound to GL_ARRAY_BUFFER, which fill()
    // has just left bound. Joints go through the integer call so that the shader receives whole
    // indices; the other call would turn them into floats.
    if (joints) glVertexAttribIPointer(GLuint(a), ATTR_SIZE[a], GL_UNSIGNED_SHORT, 0, nullptr);
    else glVertexAttribPointer(GLuint(a), ATTR_SIZE[a], GL_FLOAT, GL_FALSE, 0, nullptr);
    g.present |= uint8_t(1u << a);
    stats.upload_bytes += bytes;
}

// The full index list and each level's after it, in one buffer the bound VAO draws from.
void Gpu::Impl::upload_indices(GpuMesh& g, const Mesh& m) {
    if (!g.ebo) glGenBuffers(1, &g.ebo);
    // The size of all lists is summed first, so the storage is made at most once: growing it
    // between two lists would lose the one already written.
    size_t total = m.indices->size();
    for (const std::vector<uint32_t>& l : m.levels) total += l.size();
    reserve(GL_ELEMENT_ARRAY_BUFFER, g.ebo, g.ebo_cap, total * sizeof(uint32_t));
    size_t at = 0;
    const auto put = [&](const std::vector<uint32_t>& list) {
        if (!list.empty())
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(at * sizeof(uint32_t)),
                            GLsizeiptr(list.size() * sizeof(uint32_t)), list.data());
        // Offsets count indices, not bytes. With a full list of 600 and levels of 300 and 150, the
        // entries start at 0, 600 and 900, so entry 0 is the full mesh and entry n is level n. A
        // mesh without levels gets no entries and is drawn by `count`.
        if (!m.levels.empty()) g.levels.push_back({at, GLsizei(list.size())});
        at += list.size();
    };
    put(*m.indices);
    for (const std::vector<uint32_t>& l : m.levels) put(l);
    stats.upload_bytes += total * sizeof(uint32_t);
    g.count = GLsizei(m.indices->size());
}

// Finds the GPU side of a mesh by id, making an empty one if need be. The upper 32 bits are the
// slot: id 0x500000002 is slot 5 and grows the table to 6 entries. Ids with slot 0 or one past the
// limit live in a map, so a large number cannot blow the table up.
GpuMesh& Gpu::Impl::mesh_entry(uint64_t id) {
    const uint64_t slot = id >> 32;
    if (slot == 0 || slot >= MESH_SLOTS) return loose_meshes[id];
    if (slot >= mesh_slots.size()) mesh_slots.resize(size_t(slot) + 1);
    GpuMesh& g = mesh_slots[size_t(slot)];
    if (g.id != id) {  // the slot's earlier asset is gone (its handle's generation is older)
        // GL objects are not freed by overwriting the struct, so release comes before the reset.
        // For a slot not used before, it finds no names and does nothing.
        internal::release(g);
        g = GpuMesh{};
        g.id = id;
    }
    return g;
}

// Returns the uploaded mesh, or null when there is nothing to draw. `normals` says whether the
// coming draw's program reads them. The upload happens only when the version differs from the last
// one seen.
GpuMesh* Gpu::Impl::try_mesh(const MeshRef& r, bool normals) {
    if (!r.mesh) return nullptr;
    GpuMesh& g = mesh_entry(r.id);
    // Notes the sweep in which the mesh was last asked for, whether or not it turns out drawable.
    g.drawn = sweep;
    if (g.version == r.version) {
        if (g.ok && normals && !g.with_normals) {
            // Drawn before this version only by materials that read no normals.
            auto t0 = Clock::now();
            glBindVertexArray(g.vao);
            upload_attr(g, *r.mesh, NORMAL);
            glBindVertexArray(0);
            // The binds here go around bind_vao(), so its record is set to match the unbound
            // state. Left stale, it would skip the bind for the next draw of the mesh it names.
            bound_vao = 0;
            // Set even if the mesh has no normals at all, so they are tried once per version.
            g.with_normals = true;
            stats.upload_ns += ns_since(t0);
        }
        return g.ok ? &g : nullptr;
    }
    auto t0 = Clock::now();
    // Recorded before the check, so a bad mesh is neither checked nor uploaded again until its
    // version changes; until then the branch above returns null through `ok`.
    g.version = r.version;
    const Mesh& m = *r.mesh;
    if (std::string why = m.check(); !why.empty()) {
        g.ok = false;
        warn_once("mesh" + std::to_string(r.id) + why, "mesh skipped: " + why);
        return nullptr;
    }
    // Generated once and kept across versions, which is what lets the buffers be re-filled in
    // place.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(ATTR_COUNT, g.vbo.data());
    }
    glBindVertexArray(g.vao);
    g.present = 0;
    // A mesh rewritten every frame (a skinned figure) is mostly drawn unlit: its normals, a
    // quarter of its bytes, go up only once a draw's program reads them.
    for (int a = 0; a < ATTR_COUNT; ++a)
        if (a != NORMAL || normals) upload_attr(g, m, a);
        else glDisableVertexAttribArray(GLuint(a));
    g.with_normals = normals;
    g.indexed = m.indices.has_value();
    // upload_indices() appends to this list, so entries of the previous version must go first.
    g.levels.clear();
    g.closed = g.indexed ? m.closed : 0;
    if (g.indexed) {
        upload_indices(g, m);
    } else {
        g.count = GLsizei(m.positions.size());
    }
    glBindVertexArray(0);
    bound_vao = 0;
    g.mode = gl_mode(m.topology);
    // A mesh with no indices, or without an index list and with no vertices, counts as not
    // drawable, and callers get null.
    g.ok = g.count > 0;
    stats.upload_ns += ns_since(t0);
    return g.ok ? &g : nullptr;
}

// The box is cached under its own version number, so asking for bounds neither needs nor triggers
// an upload. `r.mesh` must not be null.
const Aabb& Gpu::Impl::bounds(GpuMesh& g, const MeshRef& r) {
    if (g.aabb_version != r.version) {
        const Mesh& m = *r.mesh;
        g.aabb = m.aabb();
        g.reach = 0;
        g.top_joint = 0;
        for (size_t i = 0; i < m.joints.size() && i < m.positions.size(); ++i) {
            // `reach` is the distance from the origin to the farthest vertex that has a joint, and
            // posed_bounds() grows its box by it. Meshes without joints keep 0.
            g.reach = std::max(g.reach, glm::length(m.positions[i]));
            g.top_joint = std::max<uint32_t>(g.top_joint, m.joints[i].x);
        }
        g.aabb_version = r.version;
    }
    return g.aabb;
}

// A bone that rotates and moves, without enlarging, leaves each vertex within `reach` of the
// bone's origin. The box around the bone origins, grown by `reach`, thus holds the posed mesh
// without posing a vertex: bones at x = 0 and x = 10 with a reach of 2 give -2 to 12.
Aabb Gpu::Impl::posed_bounds(GpuMesh& g, const MeshRef& r, const SkinRef& skin) {
    (void)bounds(g, r);
    BoneBox& box = bone_box;
    // The box of bone origins is kept from the last call, so several meshes drawn with the same
    // bones work it out once.
    if (box.bones != skin.bones.data() || box.first != skin.first || box.count != skin.count) {
        // Starts inside out, lowest at the largest float and highest at its negative, so the first
        // bone sets both corners.
        box = {skin.bones.data(), skin.first, skin.count, glm::vec3(std::numeric_limits<float>::max()),
               glm::vec3(-std::numeric_limits<float>::max())};
        for (uint32_t b = skin.first; b < skin.first + skin.count; ++b) {
            // The fourth column of a bone's matrix is its translation, the place where it puts the
            // origin.
            const glm::vec3 at(skin.bones[b][3]);
            box.lo = glm::min(box.lo, at);
            box.hi = glm::max(box.hi, at);
        }
    }
    glm::vec3 lo = box.lo, hi = box.hi;
    // Some vertex names a joint beyond the given bones. The origin joins the box so that vertices
    // left unposed, which lie within `reach` of it, are covered too. With no bones at all this
    // also turns the inside-out box into a point at the origin.
    if (g.top_joint >= skin.count) {
        lo = glm::min(lo, glm::vec3(0));
        hi = glm::max(hi, glm::vec3(0));
    }
    return {lo - g.reach, hi + g.reach};
}

// Acts on the texture bound to GL_TEXTURE_2D on the active unit, so the caller binds it first.
void Gpu::Impl::apply_sampler(const Sampler& s) {
    GLint mag = s.filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Only the minifying filter can use mipmaps; GL accepts no mipmap mode for magnification. Both
    // choices blend between two levels, and the filter decides how texels are read within each.
    if (s.mipmaps) min = s.filter == Filter::Nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_wrap(s.wrap_u));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_wrap(s.wrap_v));
}

void Gpu::Impl::make_mipmaps(const Image& im) {
    if (!own_mipmaps) return glGenerateMipmap(GL_TEXTURE_2D);
    std::vector<uint8_t> level;
    uint32_t w = im.width, h = im.height;
    // Sides halve, rounding down but not below 1, until both are 1: a 5x3 image gets levels of 2x1
    // and 1x1. GL needs this full chain before the texture can be sampled with a mipmap filter.
    for (GLint n = 1; w > 1 || h > 1; ++n) {
        // The first level is made from the image and each later one from the level before it, with
        // `w` and `h` still the source's size; they are halved only afterwards.
        level = next_mip(n == 1 ? std::span<const uint8_t>(im.rgba) : std::span<const uint8_t>(level), w, h);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

// The image counterpart of try_mesh(): it uploads when the version changed. An upload binds the
// texture on the active unit, and preparing a render target leaves its framebuffer bound, so
// callers must not count on earlier bindings.
GpuImage* Gpu::Impl::try_image(const ImageRef& r) {
    if (!r.image) return nullptr;
    const Image& im = *r.image;
    GpuImage& g = images[r.id];
    if (g.version == r.version) return g.tex ? &g : nullptr;
    auto t0 = Clock::now();
    // Set before the checks, so an image that fails them is not examined again until its version
    // changes.
    g.version = r.version;
    bool sized = im.width > 0 && im.height > 0 && im.width <= max_texture && im.height <= max_texture;
    // A render target may come without pixels; other images need exactly four bytes a pixel. The
    // product is taken in 64 bits because 40000 x 40000 x 4 is 6.4 billion, too much for 32.
    bool bytes_ok = im.render_target || uint64_t(im.width) * im.height * 4 == im.rgba.size();
    if (!sized || !bytes_ok) {
        warn_once("image" + std::to_string(r.id),
                  fmt::format("image {}x{} with {} bytes skipped", im.width, im.height, im.rgba.size()));
        return nullptr;
    }
    if (!g.tex) glGenTextures(1, &g.tex);
    bound_tex.fill(~0u);  // bound behind bind_texture's back
    glBindTexture(GL_TEXTURE_2D, g.tex);
    const void* px = im.rgba.empty() ? nullptr : im.rgba.data();
    // Pixels of an unchanged size overwrite the storage in place, and a new size makes new
    // storage. A render target of the same size without pixels matches neither case, so what was
    // drawn into it stays.
    if (g.w == im.width && g.h == im.height && px)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(im.width), GLsizei(im.height), GL_RGBA, GL_UNSIGNED_BYTE, px);
    else if (g.w != im.width || g.h != im.height || px)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(im.width), GLsizei(im.height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px);
    if (px) stats.upload_bytes += im.rgba.size();
    if (im.sampler.mipmaps && px) make_mipmaps(im);
    apply_sampler(im.sampler);
    // Must be worked out before `w` and `h` take the new size, because attach_target() has to
    // re-make the depth buffer to match.
    bool resized = g.w != im.width || g.h != im.height;
    g.w = im.width;
    g.h = im.height;
    g.target = im.render_target;
    g.stands_for_window = im.stands_for_window;
    if (g.target && (resized || !g.fbo)) attach_target(g);
    stats.upload_ns += ns_since(t0);
    return &g;
}

// Takes its size from `g`, which must already be up to date. The names are generated once, and a
// resize only renews the depth storage and attachments. Leaves g.fbo bound.
void Gpu::Impl::attach_target(GpuImage& g) {
    if (!g.fbo) glGenFramebuffers(1, &g.fbo);
    if (!g.depth) glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    // With stencil: a smoothed view marks what it drew there (see Smooth).
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(g.w), GLsizei(g.h));
    // The new storage has undefined contents, so nothing noted about this buffer earlier can hold.
    forget_depth(g.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    // Nothing has been drawn since the storage was made.
    g.drawn = false;
}

// Re-makes the storage of both window-sized targets when the size changes, keeping their GL names,
// so what was in them is lost. Leaves final_fbo bound.
void Gpu::Impl::resize_scene(glm::uvec2 size) {
    if (size == scene_size) return;
    scene_size = size;
    final_fresh = false;
    // The five objects are made together, so the first one's name tells whether they all exist.
    if (!scene_fbo) {
        glGenFramebuffers(1, &scene_fbo);
        glGenTextures(1, &scene_tex);
        glGenRenderbuffers(1, &scene_depth);
        glGenFramebuffers(1, &final_fbo);
        glGenTextures(1, &final_tex);
    }
    // A window of 0x0 still gets 1x1 storage, as a zero-sized attachment would leave the
    // framebuffer incomplete. scene_size keeps the size asked for, so the early return still works
    // at 0x0.
    glm::uvec2 s = glm::max(size, glm::uvec2(1));
    bound_tex.fill(~0u);  // bound behind bind_texture's back
    glBindTexture(GL_TEXTURE_2D, scene_tex);
    // Half floats hold linear colour above 1 and with fine steps in the darks; the final image
    // below is plain bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, GLsizei(s.x), GLsizei(s.y), 0, GL_RGBA, GL_FLOAT, nullptr);
    apply_sampler(Sampler::nearest_clamp());
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GLsizei(s.x), GLsizei(s.y));
    forget_depth(scene_depth);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth);
    // Fresh storage is undefined, so both targets start as opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, final_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(s.x), GLsizei(s.y), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    apply_sampler(Sampler::nearest_clamp());
    glBindFramebuffer(GL_FRAMEBUFFER, final_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, final_tex, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Finds or makes the buffers for one size, sample count and format. Use the reference before the
// next call, which may delete the entry behind it.
Msaa& Gpu::Impl::msaa_for(uint32_t w, uint32_t h, uint32_t samples, GLenum format) {
    for (Msaa& m : msaa)
        if (m.w == w && m.h == h && m.samples == samples && m.format == format) return m;
    Msaa m{0, 0, 0, w, h, samples, format};
    glGenFramebuffers(1, &m.fbo);
    glGenRenderbuffers(1, &m.color);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(samples), format, GLsizei(w), GLsizei(h));
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    // Depth must have as many samples as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(samples), GL_DEPTH_COMPONENT24, GLsizei(w),
                                     GLsizei(h));
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    forget_depth(m.depth);
    // A window resize leaves old sizes behind; keep the cache small.
    if (msaa.size() >= 4) {
        Msaa& old = msaa.front();
        glDeleteFramebuffers(1, &old.fbo);
        glDeleteRenderbuffers(1, &old.color);
        glDeleteRenderbuffers(1, &old.depth);
        // GL may give a deleted name to a new renderbuffer, which must not inherit what was noted
        // for the old one.
        forget_depth(old.depth);
        // The entry made first goes, however recently it was used. A fifth combination therefore
        // drops the first and leaves four.
        msaa.erase(msaa.begin());
    }
    msaa.push_back(m);
    return msaa.back();
}

// Works like msaa_for() but draws into a texture that can be sampled afterwards. The cache has the
// same limit of four and the same rule for the returned reference.
Smooth& Gpu::Impl::smooth_for(uint32_t w, uint32_t h, GLenum format) {
    for (Smooth& m : smooth)
        if (m.w == w && m.h == h && m.format == format) return m;
    Smooth m{0, 0, 0, w, h, format, false, 0, 0};
    glGenFramebuffers(1, &m.fbo);
    glGenTextures(1, &m.tex);
    glGenRenderbuffers(1, &m.depth);
    bound_tex.fill(~0u);  // bound behind bind_texture's back
    glBindTexture(GL_TEXTURE_2D, m.tex);
    // The window's linear views keep their precision in sRGB storage (encoded as they are drawn,
    // decoded as they are read), at the size of plain bytes.
    m.srgb = format == GL_RGBA16F;
    const GLenum stored = m.srgb ? GL_SRGB8_ALPHA8 : format;
    if (m.srgb && raw_views) {
        // Fixed storage, so that a view can read its encoded bytes as they are.
        glTexStorage2D(GL_TEXTURE_2D, 1, stored, GLsizei(w), GLsizei(h));
        // A view's name must be generated but never bound before glTextureView, which gives it its
        // type. The view shares the texture's storage, so it needs no copy and shows each new
        // drawing at once.
        glGenTextures(1, &m.raw);
        glTextureView(m.raw, GL_TEXTURE_2D, m.tex, GL_RGBA8, 0, 1, 0, 1);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(stored), GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    // m.tex is still the bound texture here, as making the view binds nothing. It is read with
    // blending, while the raw view is read texel by texel, since blending encoded values would
    // give wrong colours.
    apply_sampler(Sampler::linear_clamp());
    if (m.raw) {
        glBindTexture(GL_TEXTURE_2D, m.raw);
        apply_sampler(Sampler::nearest_clamp());
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(w), GLsizei(h));
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.depth);
    // Records which depth buffer the framebuffer holds at present, to begin with its own.
    m.attached = m.depth;
    forget_depth(m.depth);
    // A window resize leaves old sizes behind; keep the cache small.
    if (smooth.size() >= 4) {
        Smooth& old = smooth.front();
        glDeleteFramebuffers(1, &old.fbo);
        glDeleteTextures(1, &old.tex);
        // The view is a texture name of its own and is deleted besides the texture; the shared
        // storage goes once both are gone.
        if (old.raw) glDeleteTextures(1, &old.raw);
        glDeleteRenderbuffers(1, &old.depth);
        forget_depth(old.depth);
        smooth.erase(smooth.begin());
    }
    smooth.push_back(m);
    return smooth.back();
}

}  // namespace engine::render
