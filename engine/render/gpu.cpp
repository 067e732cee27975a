// OpenGL 3.3 core back end of the renderer.
//
// Index
//   [SECTION] GL helpers       compile, link, uniform lookup
//   [SECTION] Resources        meshes (buffers re-filled in place), images, targets, multisampling
//   [SECTION] Pipeline state   blend, write mask, depth write, culling per material
//   [SECTION] Views            sorting, culling, drawing, lines, resolve
//   [SECTION] Final pass       sRGB encoding into the window, read-back
//
// Every offscreen colour buffer is drawn upside down (projection flipped in y), so its rows
// are top first like the images that the game uploads; the final pass flips it once more.
#include "engine/render/gpu.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/log/log.hpp"
#include "engine/render/shaders.hpp"
#include "engine/render/sort.hpp"

namespace engine::render {

namespace {

using Clock = std::chrono::steady_clock;

// ============================================================================================
// [SECTION] GL helpers
// ============================================================================================

std::expected<GLuint, std::string> compile(GLenum kind, const std::string& src) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    std::string msg(4096, '\0');
    GLsizei len = 0;
    glGetShaderInfoLog(s, GLsizei(msg.size()), &len, msg.data());
    msg.resize(size_t(len));
    glDeleteShader(s);
    return std::unexpected(msg);
}

std::expected<GLuint, std::string> link(const std::string& vs, const std::string& fs) {
    auto v = compile(GL_VERTEX_SHADER, vs);
    if (!v) return std::unexpected("vertex shader: " + v.error());
    auto f = compile(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        glDeleteShader(*v);
        return std::unexpected("fragment shader: " + f.error());
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, *v);
    glAttachShader(p, *f);
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_uv0");
    glBindAttribLocation(p, 3, "a_uv1");
    glBindAttribLocation(p, 4, "a_color");
    glLinkProgram(p);
    glDeleteShader(*v);
    glDeleteShader(*f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    std::string msg(4096, '\0');
    GLsizei len = 0;
    glGetProgramInfoLog(p, GLsizei(msg.size()), &len, msg.data());
    msg.resize(size_t(len));
    glDeleteProgram(p);
    return std::unexpected("link: " + msg);
}

// A linked program with the locations of the standard uniforms (-1 where absent).
struct Program {
    GLuint id = 0;  // 0: failed to build, draws with it are skipped
    GLint model = -1, view = -1, proj = -1, normal_matrix = -1;
    GLint base_color = -1, base_tex = -1, has_tex = -1, has_uv = -1, uv_transform = -1, emissive = -1, unlit = -1;
    GLint alpha_mode = -1, cutoff = -1, fog_on = -1, fog_color = -1, fog_range = -1, ambient = -1;
    GLint msaa = -1, ext_value = -1;
    GLint light_count = -1, light_pos = -1, light_color = -1, light_range = -1;
    std::unordered_map<std::string, GLint> extra;

    GLint at(const std::string& name) {
        auto it = extra.find(name);
        if (it != extra.end()) return it->second;
        GLint l = glGetUniformLocation(id, name.c_str());
        extra.emplace(name, l);
        return l;
    }
};

Program make_program(GLuint id) {
    Program p;
    p.id = id;
    auto u = [id](const char* n) { return glGetUniformLocation(id, n); };
    p.model = u("u_model");
    p.view = u("u_view");
    p.proj = u("u_proj");
    p.normal_matrix = u("u_normal_matrix");
    p.base_color = u("u_base_color");
    p.base_tex = u("u_base_tex");
    p.has_tex = u("u_has_tex");
    p.has_uv = u("u_has_uv");
    p.uv_transform = u("u_uv_transform");
    p.emissive = u("u_emissive");
    p.unlit = u("u_unlit");
    p.alpha_mode = u("u_alpha_mode");
    p.cutoff = u("u_cutoff");
    p.fog_on = u("u_fog_on");
    p.fog_color = u("u_fog_color");
    p.fog_range = u("u_fog_range");
    p.ambient = u("u_ambient");
    p.msaa = u("u_msaa");
    p.ext_value = u("u_ext_value");
    p.light_count = u("u_light_count");
    p.light_pos = u("u_light_pos");
    p.light_color = u("u_light_color");
    p.light_range = u("u_light_range");
    return p;
}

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

// ============================================================================================
// [SECTION] Resources
// ============================================================================================

enum Attr { POS, NORMAL, UV0, UV1, COLOR, ATTR_COUNT };
constexpr std::array<GLint, ATTR_COUNT> ATTR_SIZE = {3, 3, 2, 2, 4};
static_assert(ATTR_SIZE.size() == ATTR_COUNT);

struct GpuMesh {
    GLuint vao = 0;
    std::array<GLuint, ATTR_COUNT> vbo{};
    std::array<size_t, ATTR_COUNT> cap{};
    GLuint ebo = 0;
    size_t ebo_cap = 0;
    uint64_t version = ~0ull;
    GLsizei count = 0;
    bool indexed = false;
    GLenum mode = GL_TRIANGLES;
    bool ok = false;
    uint8_t present = 0;  // bit per attribute
    Aabb aabb;
};

struct GpuImage {
    GLuint tex = 0;
    uint32_t w = 0, h = 0;
    uint64_t version = ~0ull;
    bool target = false;
    GLuint fbo = 0, depth = 0;
    bool drawn = false;
};

struct Msaa {
    GLuint fbo = 0, color = 0, depth = 0;
    uint32_t w = 0, h = 0, samples = 0;
    GLenum format = 0;
};

// Fills `buf` with `bytes`, growing it only when it is too small: meshes rewritten every frame
// keep their buffers.
void fill(GLenum kind, GLuint buf, size_t& cap, const void* data, size_t bytes) {
    glBindBuffer(kind, buf);
    if (bytes > cap) {
        glBufferData(kind, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
        cap = bytes;
    } else if (bytes > 0) {
        // Orphan the old storage first: the driver may still be drawing from it.
        glBufferData(kind, GLsizeiptr(cap), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(kind, 0, GLsizeiptr(bytes), data);
    }
}

constexpr glm::mat4 FLIP_Y{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// ============================================================================================
// Impl
// ============================================================================================

struct Gpu::Impl {
    Program standard;
    std::unordered_map<std::string, Program> programs;  // extension sources
    // Custom materials by (vertex, fragment) source, looked up without building a key.
    struct SourcePair {
        std::string_view vertex, fragment;
        bool operator==(const SourcePair&) const = default;
    };
    struct SourceKey {
        std::string vertex, fragment;
        operator SourcePair() const { return {vertex, fragment}; }
    };
    struct SourceHash {
        using is_transparent = void;
        std::size_t operator()(SourcePair p) const {
            std::hash<std::string_view> h;
            return h(p.vertex) * 31 ^ h(p.fragment);
        }
        std::size_t operator()(const SourceKey& k) const { return (*this)(SourcePair(k)); }
    };
    struct SourceEq {
        using is_transparent = void;
        bool operator()(SourcePair a, SourcePair b) const { return a == b; }
    };
    std::unordered_map<SourceKey, Program, SourceHash, SourceEq> custom_programs;
    GLuint copy_prog = 0, line_prog = 0;
    GLint copy_src = -1, copy_flip = -1, copy_encode = -1, line_color = -1;
    GLuint empty_vao = 0, line_vao = 0, line_vbo = 0;
    size_t line_cap = 0;
    GLuint white = 0;
    uint32_t max_texture = 4096;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_set<uint64_t> meshes_drawn;  // since the last retain_meshes
    std::unordered_map<uint64_t, GpuImage> images;
    std::vector<Msaa> msaa;

    // The window's linear scene and its encoded copy.
    GLuint scene_fbo = 0, scene_tex = 0, scene_depth = 0;
    GLuint final_fbo = 0, final_tex = 0;
    glm::uvec2 window{0};
    glm::uvec2 scene_size{0};

    GpuStats stats;
    std::unordered_set<std::string> warned;

    void warn_once(const std::string& key, const std::string& line) {
        if (warned.insert(key).second) log::warn("render: {}", line);
    }

    // ---- programs ----
    Program& program_for(const MaterialRef& m) {
        if (m.standard) {
            if (!m.standard->extension || m.standard->extension->fragment.empty()) return standard;
            const std::string& ext = m.standard->extension->fragment;
            auto it = programs.find(ext);
            if (it != programs.end()) return it->second;
            std::string fs = std::string(internal::STANDARD_FRAGMENT_PRELUDE) + ext + internal::EXTENSION_MAIN;
            return programs.emplace(ext, build(internal::STANDARD_VERTEX, fs, "material extension")).first->second;
        }
        const CustomMaterial& c = *m.custom;
        auto it = custom_programs.find(SourcePair{c.vertex, c.fragment});
        if (it != custom_programs.end()) return it->second;
        std::string vs = c.vertex.empty() ? std::string(internal::STANDARD_VERTEX) : c.vertex;
        return custom_programs.emplace(SourceKey{c.vertex, c.fragment}, build(vs, c.fragment, "custom material"))
            .first->second;
    }

    Program build(const std::string& vs, const std::string& fs, const char* what) {
        auto p = link(vs, fs);
        if (!p) {
            log::error("render: {} does not build: {}", what, p.error());
            return Program{};
        }
        return make_program(*p);
    }

    // ---- meshes ----
    GpuMesh* mesh(const MeshRef& r) {
        if (!r.mesh) return nullptr;
        meshes_drawn.insert(r.id);
        GpuMesh& g = meshes[r.id];
        if (g.version == r.version) return g.ok ? &g : nullptr;
        auto t0 = Clock::now();
        g.version = r.version;
        const Mesh& m = *r.mesh;
        if (std::string why = m.check(); !why.empty()) {
            g.ok = false;
            warn_once("mesh" + std::to_string(r.id) + why, "mesh skipped: " + why);
            return nullptr;
        }
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(ATTR_COUNT, g.vbo.data());
        }
        glBindVertexArray(g.vao);
        const void* data[ATTR_COUNT] = {m.positions.data(), m.normals.data(), m.uv0.data(), m.uv1.data(),
                                        m.colors.data()};
        size_t counts[ATTR_COUNT] = {m.positions.size(), m.normals.size(), m.uv0.size(), m.uv1.size(),
                                     m.colors.size()};
        g.present = 0;
        for (int a = 0; a < ATTR_COUNT; ++a) {
            if (counts[a] == 0) {
                glDisableVertexAttribArray(GLuint(a));
                continue;
            }
            size_t bytes = counts[a] * size_t(ATTR_SIZE[a]) * sizeof(float);
            fill(GL_ARRAY_BUFFER, g.vbo[a], g.cap[a], data[a], bytes);
            glEnableVertexAttribArray(GLuint(a));
            glVertexAttribPointer(GLuint(a), ATTR_SIZE[a], GL_FLOAT, GL_FALSE, 0, nullptr);
            g.present |= uint8_t(1u << a);
            stats.upload_bytes += bytes;
        }
        g.indexed = m.indices.has_value();
        if (g.indexed) {
            if (!g.ebo) glGenBuffers(1, &g.ebo);
            size_t bytes = m.indices->size() * sizeof(uint32_t);
            fill(GL_ELEMENT_ARRAY_BUFFER, g.ebo, g.ebo_cap, m.indices->data(), bytes);
            stats.upload_bytes += bytes;
            g.count = GLsizei(m.indices->size());
        } else {
            g.count = GLsizei(m.positions.size());
        }
        glBindVertexArray(0);
        g.mode = gl_mode(m.topology);
        g.aabb = m.aabb();
        g.ok = g.count > 0;
        stats.upload_ns += uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
        return g.ok ? &g : nullptr;
    }

    // ---- images ----
    void apply_sampler(const Sampler& s) {
        GLint mag = s.filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
        GLint min = mag;
        if (s.mipmaps) min = s.filter == Filter::Nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_wrap(s.wrap_u));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_wrap(s.wrap_v));
    }

    // The image's texture, (re)made when the asset changed; null when it cannot be used.
    GpuImage* image(const ImageRef& r) {
        if (!r.image) return nullptr;
        const Image& im = *r.image;
        GpuImage& g = images[r.id];
        if (g.version == r.version) return g.tex ? &g : nullptr;
        auto t0 = Clock::now();
        g.version = r.version;
        bool sized = im.width > 0 && im.height > 0 && im.width <= max_texture && im.height <= max_texture;
        bool bytes_ok = im.render_target || uint64_t(im.width) * im.height * 4 == im.rgba.size();
        if (!sized || !bytes_ok) {
            warn_once("image" + std::to_string(r.id),
                      fmt::format("image {}x{} with {} bytes skipped", im.width, im.height, im.rgba.size()));
            return nullptr;
        }
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        const void* px = im.rgba.empty() ? nullptr : im.rgba.data();
        if (g.w == im.width && g.h == im.height && px)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(im.width), GLsizei(im.height), GL_RGBA, GL_UNSIGNED_BYTE, px);
        else if (g.w != im.width || g.h != im.height || px)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(im.width), GLsizei(im.height), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, px);
        if (px) stats.upload_bytes += im.rgba.size();
        if (im.sampler.mipmaps && px) glGenerateMipmap(GL_TEXTURE_2D);
        apply_sampler(im.sampler);
        bool resized = g.w != im.width || g.h != im.height;
        g.w = im.width;
        g.h = im.height;
        g.target = im.render_target;
        if (g.target && (resized || !g.fbo)) attach_target(g);
        stats.upload_ns += uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
        return &g;
    }

    void attach_target(GpuImage& g) {
        if (!g.fbo) glGenFramebuffers(1, &g.fbo);
        if (!g.depth) glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(g.w), GLsizei(g.h));
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        g.drawn = false;
    }

    // ---- window targets ----
    void resize_scene(glm::uvec2 size) {
        if (size == scene_size) return;
        scene_size = size;
        if (!scene_fbo) {
            glGenFramebuffers(1, &scene_fbo);
            glGenTextures(1, &scene_tex);
            glGenRenderbuffers(1, &scene_depth);
            glGenFramebuffers(1, &final_fbo);
            glGenTextures(1, &final_tex);
        }
        glm::uvec2 s = glm::max(size, glm::uvec2(1));
        glBindTexture(GL_TEXTURE_2D, scene_tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, GLsizei(s.x), GLsizei(s.y), 0, GL_RGBA, GL_FLOAT, nullptr);
        apply_sampler(Sampler::nearest_clamp());
        glBindRenderbuffer(GL_RENDERBUFFER, scene_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(s.x), GLsizei(s.y));
        glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene_depth);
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

    Msaa& msaa_for(uint32_t w, uint32_t h, uint32_t samples, GLenum format) {
        for (Msaa& m : msaa)
            if (m.w == w && m.h == h && m.samples == samples && m.format == format) return m;
        Msaa m{0, 0, 0, w, h, samples, format};
        glGenFramebuffers(1, &m.fbo);
        glGenRenderbuffers(1, &m.color);
        glGenRenderbuffers(1, &m.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(samples), format, GLsizei(w), GLsizei(h));
        glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, GLsizei(samples), GL_DEPTH24_STENCIL8, GLsizei(w),
                                         GLsizei(h));
        glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.depth);
        // A window resize leaves old sizes behind; keep the cache small.
        if (msaa.size() >= 4) {
            Msaa& old = msaa.front();
            glDeleteFramebuffers(1, &old.fbo);
            glDeleteRenderbuffers(1, &old.color);
            glDeleteRenderbuffers(1, &old.depth);
            msaa.erase(msaa.begin());
        }
        msaa.push_back(m);
        return msaa.back();
    }

    void copy(GLuint src_tex, bool flip, bool encode) {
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

    // ========================================================================================
    // [SECTION] Pipeline state
    // ========================================================================================

    struct State {
        bool blend = false;
        BlendState bs;
        uint8_t mask = WRITE_ALL;
        bool depth_write = true;
        std::optional<Face> cull;
        float offset = 0;
        bool a2c = false;
    };

    static State state_of(AlphaMode mode, bool msaa_on) {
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

    static State state_of(const MaterialRef& m, bool msaa_on) {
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

    static void apply(const State& s) {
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

    // ========================================================================================
    // [SECTION] Views
    // ========================================================================================

    static bool outside(const glm::mat4& clip_from_local, const Aabb& b) {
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

    void set_uniforms(Program& p, const MaterialRef& m, const ViewDesc& v, const glm::mat4& proj,
                      const glm::mat4& model, bool msaa_on) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(v.view));
        glUniformMatrix4fv(p.proj, 1, GL_FALSE, glm::value_ptr(proj));
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
        glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, glm::value_ptr(nm));
        glUniform1i(p.msaa, msaa_on);
        glUniform3fv(p.ambient, 1, glm::value_ptr(v.ambient));
        if (m.standard) {
            const StandardMaterial& s = *m.standard;
            glm::vec4 base = s.base_color.to_linear();
            glUniform4fv(p.base_color, 1, glm::value_ptr(base));
            glm::vec4 em = s.emissive.to_linear();
            glUniform3f(p.emissive, em.r, em.g, em.b);
            glUniformMatrix3fv(p.uv_transform, 1, GL_FALSE, glm::value_ptr(s.uv_transform));
            glUniform1i(p.unlit, s.unlit);
            glUniform1i(p.alpha_mode, int(s.alpha_mode));
            glUniform1f(p.cutoff, s.alpha_cutoff);
            glUniform1ui(p.ext_value, s.extension ? s.extension->value : 0u);
            bool fog = s.fog_enabled && v.fog.has_value();
            glUniform1i(p.fog_on, fog);
            if (fog) {
                glm::vec4 fc = v.fog->color.to_linear();
                glUniform4fv(p.fog_color, 1, glm::value_ptr(fc));
                glUniform2f(p.fog_range, v.fog->start, v.fog->end);
            }
            if (p.light_count >= 0) {
                size_t n = std::min(v.lights.size(), MAX_POINT_LIGHTS);
                glUniform1i(p.light_count, GLint(n));
                if (n > 0) {
                    std::array<glm::vec3, MAX_POINT_LIGHTS> pos, col;
                    std::array<float, MAX_POINT_LIGHTS> range;
                    for (size_t i = 0; i < n; ++i) {
                        pos[i] = v.lights[i].position;
                        col[i] = v.lights[i].color;
                        range[i] = std::max(v.lights[i].range, 1e-3f);
                    }
                    glUniform3fv(p.light_pos, GLsizei(n), glm::value_ptr(pos[0]));
                    glUniform3fv(p.light_color, GLsizei(n), glm::value_ptr(col[0]));
                    glUniform1fv(p.light_range, GLsizei(n), range.data());
                }
            }
            GpuImage* tex = s.base_color_texture ? image(m.base_texture) : nullptr;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex ? tex->tex : white);
            glUniform1i(p.base_tex, 0);
            glUniform1i(p.has_tex, tex != nullptr);
            return;
        }
        const CustomMaterial& c = *m.custom;
        for (const auto& [name, value] : c.uniforms) {
            GLint l = p.at(name);
            if (l < 0) continue;
            std::visit(
                [l](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, float>) glUniform1f(l, x);
                    else if constexpr (std::is_same_v<T, int32_t>) glUniform1i(l, x);
                    else if constexpr (std::is_same_v<T, glm::vec2>) glUniform2fv(l, 1, glm::value_ptr(x));
                    else if constexpr (std::is_same_v<T, glm::vec3>) glUniform3fv(l, 1, glm::value_ptr(x));
                    else if constexpr (std::is_same_v<T, glm::vec4>) glUniform4fv(l, 1, glm::value_ptr(x));
                    else glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(x));
                },
                value);
        }
        for (size_t i = 0; i < c.textures.size() && i < 8; ++i) {
            GLint l = p.at(c.textures[i].first);
            GpuImage* tex = i < m.custom_textures.size() ? image(m.custom_textures[i]) : nullptr;
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, tex ? tex->tex : white);
            if (l >= 0) glUniform1i(l, GLint(i));
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void draw_lines(const glm::mat4& clip_from_world, glm::vec2 vp_size, std::span<const LineStrip> lines) {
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

    // Where a drawn segment ended: its end point (NDC) and its side offset.
    struct End {
        glm::vec3 at;
        glm::vec2 off;
    };

    // One segment as two triangles `width` pixels wide, clipped at the near plane; a bevel
    // fills the wedge between it and the previous segment when they meet.
    static std::optional<End> segment(glm::vec4 a, glm::vec4 b, glm::vec2 vp, float width,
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

    void draw_view(const ViewDesc& v, std::span<const DrawCall> draws, std::span<const LineStrip> lines) {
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
            if (d.cull && outside(clip_from_world * d.model, gm[i]->aabb)) continue;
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

    // ========================================================================================
    // [SECTION] Final pass
    // ========================================================================================

    void finish() {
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

    static Readback read(GLuint fbo, uint32_t w, uint32_t h) {
        Readback r{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, r.rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return r;
    }
};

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
    keep.merge(impl_->meshes_drawn);
    impl_->meshes_drawn.clear();
    for (auto it = impl_->meshes.begin(); it != impl_->meshes.end();) {
        if (keep.contains(it->first)) {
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
