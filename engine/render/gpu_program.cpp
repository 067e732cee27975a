// Programs of the GL back end: compiling and linking with GL's log on failure, the standard
// material's program variants (one per feature set, with and without an extension), custom
// materials' programs by source, the uniforms of one draw (sent only when they changed) and
// the bindings the draws share.
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>

#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"
#include "engine/render/product.hpp"
#include "engine/render/shaders.hpp"

namespace engine::render {

namespace internal {

namespace {

// GL's log of a shader or a program that failed.
std::string info_log(GLuint object, bool program) {
    // GL counts the terminating zero in this length and reports 0 when there is no log, so the
    // buffer gets at least one byte. The length written leaves the terminator out, and the last
    // resize cuts the message to its text.
    GLint size = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &size);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &size);
    std::string msg(size_t(std::max(size, 1)), '\0');
    GLsizei len = 0;
    if (program) glGetProgramInfoLog(object, GLsizei(msg.size()), &len, msg.data());
    else glGetShaderInfoLog(object, GLsizei(msg.size()), &len, msg.data());
    msg.resize(size_t(std::max(len, 0)));
    return msg;
}

// On success the caller owns the shader object and must delete it. On failure it is deleted here,
// after its log is read, since the log goes with it.
[[nodiscard]] std::expected<GLuint, std::string> compile(GLenum kind, const std::string& src) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    // The null length array tells GL that the string ends at its zero byte. GL copies the text, so
    // `src` need not outlive the call.
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    std::string msg = info_log(s, false);
    glDeleteShader(s);
    return std::unexpected(msg);
}

}  // namespace

// The caller owns the returned program. The shader objects are released on every path, and the
// error text names the step that failed: vertex shader, fragment shader or link.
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
    // Locations bound here take effect at the next link, so these calls must come before
    // glLinkProgram. Mesh uploads use the same constants as attribute slots, so one vertex array
    // serves different programs.
    glBindAttribLocation(p, POS, "a_position");
    glBindAttribLocation(p, NORMAL, "a_normal");
    glBindAttribLocation(p, UV0, "a_uv0");
    glBindAttribLocation(p, UV1, "a_uv1");
    glBindAttribLocation(p, COLOR, "a_color");
    glLinkProgram(p);
    // A shader still attached is only marked for deletion and goes when the program does, so
    // nothing is lost by doing this before the link status is known.
    glDeleteShader(*v);
    glDeleteShader(*f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    std::string msg = info_log(p, true);
    glDeleteProgram(p);
    return std::unexpected("link: " + msg);
}

// ============================================================================================
// [SECTION] Variants
// ============================================================================================

std::string standard_defines(uint32_t f, bool extension, uint8_t reads) {
    // These names are defined in every variant, with 0 where a feature is off, so a preprocessor
    // test never depends on a name being undefined.
    bool lights = f & F_LIGHTS, fog = f & F_FOG;
    auto line = [](std::string& out, const char* name, uint32_t value) {
        out += "#define ";
        out += name;
        out += ' ';
        out += std::to_string(value);
        out += '\n';
    };
    std::string d;
    // Not a 0 or 1 like most of the others: the alpha mode's own number sits in the lowest feature
    // bits, where prepare() puts it, and is written out as it is.
    line(d, "ALPHA_MODE", f & F_ALPHA);
    line(d, "LIT", (f & F_LIT) != 0);
    line(d, "LIGHTS", lights);
    line(d, "FOG", fog);
    line(d, "TEX", (f & F_TEX) != 0);
    line(d, "MSAA", (f & F_MSAA) != 0);
    line(d, "TINT", (f & F_TINT) != 0);
    line(d, "EMIT", (f & F_EMIT) != 0);
    line(d, "EXTENSION", extension);
    line(d, "SKIN", (f & F_SKIN) != 0);
    // The stage number fills the bits from STAGE_SHIFT up; 0 means skinning with no stage source.
    line(d, "SKIN_STAGE", f >> STAGE_SHIFT);
    // An input is needed either by a built-in feature or by the extension's source. With lights
    // off and an extension that names only v_world, NEED_WORLD is 1 while NEED_NORMAL stays 0.
    line(d, "NEED_WORLD", lights || (reads & READS_WORLD));
    line(d, "NEED_VIEW", fog || (reads & READS_VIEW));
    line(d, "NEED_NORMAL", lights || (reads & READS_NORMAL));
    line(d, "NEED_UV", (reads & READS_UV) != 0);
    line(d, "NEED_UV1", (reads & READS_UV1) != 0);
    return d;
}

// Joins the version line, the defines, the shared head, the stage's source and the main function,
// in that order: GLSL wants the version first, and the stage may use what the head declares and be
// called from main. `stage` is left out unless the variant is skinned and its stage number is not
// 0.
std::string standard_vertex(uint32_t features, bool extension, uint8_t reads, const std::string& stage) {
    std::string vs = std::string(GLSL_VERSION) + standard_defines(features, extension, reads) + STANDARD_VERTEX_HEAD;
    if ((features & F_SKIN) && (features >> STAGE_SHIFT)) vs += stage;
    return vs + STANDARD_VERTEX_MAIN;
}

namespace {

// Whether `name` appears in `src` as a whole identifier.
bool mentions(std::string_view src, std::string_view name) {
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // The search resumes one character after each hit, so a rejected partial match does not hide a
    // later whole one. Looking for v_uv in "v_uv1 + v_uv", the first hit is followed by 1, an
    // identifier character, and fails; the second ends the text and counts.
    for (size_t at = src.find(name); at != std::string_view::npos; at = src.find(name, at + 1)) {
        bool starts = at == 0 || !ident(src[at - 1]);
        bool ends = at + name.size() == src.size() || !ident(src[at + name.size()]);
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

// This is a text search, not a parse: a name inside a comment or a dead branch counts too, which
// at worst computes an input that goes unused.
uint8_t reads_of(std::string_view src) {
    uint8_t r = 0;
    if (mentions(src, "v_world")) r |= READS_WORLD;
    if (mentions(src, "v_view")) r |= READS_VIEW;
    if (mentions(src, "v_normal")) r |= READS_NORMAL;
    // base_uv counts as a read of the first UV set, so an extension that uses only that name still
    // gets NEED_UV.
    if (mentions(src, "v_uv") || mentions(src, "base_uv")) r |= READS_UV;
    if (mentions(src, "v_uv1")) r |= READS_UV1;
    return r;
}

// Looks every location up once, at build time. A uniform the program lacks, or that the GLSL
// compiler dropped as unused, gets -1, and the senders skip it.
Program make_program(GLuint id) {
    Program p;
    p.id = id;
    auto u = [id](const char* n) { return glGetUniformLocation(id, n); };
    p.clip_from_local = u("u_clip_from_local");
    p.model = u("u_model");
    p.view = u("u_view");
    p.proj = u("u_proj");
    p.normal_matrix = u("u_normal_matrix");
    p.base_color = u("u_base_color");
    p.base_tex = u("u_base_tex");
    p.uv_transform = u("u_uv_transform");
    p.emissive = u("u_emissive");
    p.cutoff = u("u_cutoff");
    p.fog_color = u("u_fog_color");
    p.fog_range = u("u_fog_range");
    p.ambient = u("u_ambient");
    p.msaa = u("u_msaa");
    p.has_uv = u("u_has_uv");
    p.ext_value = u("u_ext_value");
    p.light_count = u("u_light_count");
    p.light_pos = u("u_light_pos");
    p.light_color = u("u_light_color");
    p.light_range = u("u_light_range");
    p.time = u("u_time");
    p.skin_first = u("u_skin_first");
    // glUniform1i acts on the program in use, so the sampler units below need this one current. It
    // goes around use(), which is why build() clears used_program.
    glUseProgram(id);
    // Fixed units: the base texture on 0, a skinned draw's stage textures and bones above it.
    if (p.base_tex >= 0) glUniform1i(p.base_tex, 0);
    if (GLint l = u("u_stage_tex0"); l >= 0) glUniform1i(l, GLint(STAGE_UNIT));
    if (GLint l = u("u_stage_tex1"); l >= 0) glUniform1i(l, GLint(STAGE_UNIT + 1));
    if (GLint l = u("u_skin"); l >= 0) glUniform1i(l, GLint(SKIN_UNIT));
    return p;
}

}  // namespace internal

using namespace internal;

// ============================================================================================
// [SECTION] Program families
// ============================================================================================

Program* Gpu::Impl::build(const std::string& vs, const std::string& fs, const char* what) {
    // `programs` owns the result while families keep bare pointers into it, so its elements must
    // not move when another is added.
    auto p = link(vs, fs);
    used_program = 0;
    if (!p) {
        log::error("render: {} does not build: {}", what, p.error());
        // A failed build still yields an entry, a default Program, which the caller stores under
        // the variant's key. The error is thus logged once per variant and not at each draw.
        return &programs.emplace_back();
    }
    return &programs.emplace_back(make_program(*p));
}

// Families are shared by source text: two materials with the same extension get the same index and
// so the same programs. The plain standard material is the family whose extension is empty.
uint32_t Gpu::Impl::standard_family(const std::string& extension) {
    auto it = standard_families.find(extension);
    if (it != standard_families.end()) return it->second;
    Family& f = families.emplace_back();
    f.fragment = extension;
    f.reads = reads_of(extension);
    return standard_families.emplace(extension, uint32_t(families.size() - 1)).first->second;
}

uint32_t Gpu::Impl::custom_family(const CustomMaterial& c) {
    std::string key = c.vertex;
    // The zero byte keeps the two sources apart in the key. Without it, vertex "ab" with fragment
    // "c" and vertex "a" with fragment "bc" would both give "abc".
    key += '\0';
    key += c.fragment;
    auto it = custom_families.find(key);
    if (it != custom_families.end()) return it->second;
    Family& f = families.emplace_back();
    f.custom = true;
    f.vertex = c.vertex;
    f.fragment = c.fragment;
    return custom_families.emplace(std::move(key), uint32_t(families.size() - 1)).first->second;
}

// Works out the parts of a material that do not depend on the view: family, fixed feature bits,
// linear colours and custom uniform locations. It runs once per cache and renderer, so a change to
// any of these is seen only after the cache is emptied; the UV transform and alpha cutoff are read
// afresh at each draw.
void Gpu::Impl::prepare(const MaterialRef& m) {
    MaterialCache& c = m.cache;
    if (c.owner == this) return;
    c = MaterialCache{};
    c.owner = this;
    if (m.standard) {
        const StandardMaterial& s = *m.standard;
        const auto& ext = s.extension;
        c.family = standard_family(ext ? ext->fragment : std::string());
        // The alpha mode starts the key in its lowest bits, and the flags are added above it.
        c.features = uint32_t(s.alpha_mode);
        if (!s.unlit) c.features |= F_LIT;
        if (s.fog_enabled) c.features |= F_FOG;
        if (s.base_color_texture) c.features |= F_TEX;
        c.base_color = s.base_color.to_linear();
        c.emissive = glm::vec3(s.emissive.to_linear());
        // Multiplying by white and adding black change no bit, so their variants leave them out.
        if (c.base_color != glm::vec4(1.0f)) c.features |= F_TINT;
        if (c.emissive != glm::vec3(0.0f)) c.features |= F_EMIT;
        return;
    }
    const CustomMaterial& cm = *m.custom;
    c.family = custom_family(cm);
    // Locations belong to a linked program, so it is built here, ahead of the first draw. Custom
    // families use the single key 0, which is the key program_for() asks for later.
    Program& p = variant(families[c.family], 0);
    // Uniforms come first and textures after them, so texture i has its location at
    // uniforms.size() + i; set_custom_uniforms() relies on this order. A program that did not
    // build gives -1 throughout, which keeps the list at full length.
    for (const auto& u : cm.uniforms) c.locations.push_back(p.id ? glGetUniformLocation(p.id, u.first.c_str()) : -1);
    for (const auto& t : cm.textures) c.locations.push_back(p.id ? glGetUniformLocation(p.id, t.first.c_str()) : -1);
}

// Returns the unskinned program for a key, building it at the first request. `slot` refers to the
// map's own entry, so assigning it is what stores the result.
Program& Gpu::Impl::variant(Family& f, uint32_t features) {
    Program*& slot = f.variants[features];
    if (slot) return *slot;
    if (f.custom) {
        std::string vs = f.vertex;
        // A custom material without a vertex shader takes the standard one, with a fixed set of
        // defines in place of a feature key.
        if (vs.empty()) vs = std::string(GLSL_VERSION) + CUSTOM_VERTEX_DEFINES + STANDARD_VERTEX_HEAD + STANDARD_VERTEX_MAIN;
        slot = build(vs, f.fragment, "custom material");
        return *slot;
    }
    bool ext = !f.fragment.empty();
    // Both shaders get defines made from the same three values. If they differed, the inputs one
    // stage writes and the other reads could fail to match at link.
    std::string head = std::string(GLSL_VERSION) + standard_defines(features, ext, f.reads);
    std::string fs = head + STANDARD_FRAGMENT + (ext ? f.fragment + EXTENSION_MAIN : std::string(STANDARD_MAIN));
    slot = build(standard_vertex(features, ext, f.reads, {}), fs, ext ? "material extension" : "standard material");
    return *slot;
}

// Does for skinned draws what variant() does for the others, with a list searched in order. The
// key holds F_SKIN and the stage number, so each stage of a material has its own program.
Program& Gpu::Impl::skinned_variant(Family& f, uint32_t features) {
    for (auto& [key, program] : f.skinned)
        if (key == features) return *program;
    const uint32_t stage = features >> STAGE_SHIFT;
    // Stage numbers count from 1: with two stages registered, 1 and 2 are good and 3 is refused. A
    // refused key is stored with an empty program, so later draws find it in the search above.
    if (f.custom || (stage > 0 && stage > skin_stages.size())) {
        warn_once(fmt::format("skin{}", features), fmt::format("skinned draws with stage {} skipped: {}", stage,
                                                               f.custom ? "a custom material" : "no such stage"));
        f.skinned.emplace_back(features, &programs.emplace_back());
        return *f.skinned.back().second;
    }
    const bool ext = !f.fragment.empty();
    const std::string head = std::string(GLSL_VERSION) + standard_defines(features, ext, f.reads);
    const std::string fs = head + STANDARD_FRAGMENT + (ext ? f.fragment + EXTENSION_MAIN : std::string(STANDARD_MAIN));
    const std::string& source = stage > 0 ? skin_stages[stage - 1].source : std::string();
    f.skinned.emplace_back(features, build(standard_vertex(features, ext, f.reads, source), fs, "skinned material"));
    return *f.skinned.back().second;
}

// Completes the material's key with what this view and draw add, so set_view_uniforms() must have
// run for the view. `base_texture` is set on every call and is null for custom materials and for a
// missing or rejected image.
Program& Gpu::Impl::program_for(const MaterialRef& m, GpuImage*& base_texture, const SkinRef* skin) {
    prepare(m);
    Family& f = families[m.cache.family];
    base_texture = nullptr;
    if (f.custom) return skin ? skinned_variant(f, F_SKIN) : variant(f, 0);
    uint32_t k = m.cache.features;
    // Bits that would change nothing in this view are removed so that fewer variants get built. A
    // lit, fogged material in a view with one light and no fog loses F_FOG and gains F_LIGHTS.
    if (!vu.fog_color) k &= ~uint32_t(F_FOG);
    if ((k & F_LIT) && !vu.lights.empty()) k |= F_LIGHTS;
    if (k & F_TEX) {
        // The image is uploaded here if need be, because whether that works decides the variant:
        // without a usable image the draw falls back to the untextured one.
        base_texture = try_image(m.base_texture);
        if (!base_texture) k &= ~uint32_t(F_TEX);
    }
    if ((k & F_ALPHA) == uint32_t(AlphaMode::AlphaToCoverage) && vu.msaa) k |= F_MSAA;
    if (skin) return skinned_variant(f, k | F_SKIN | (uint32_t(skin->stage) << STAGE_SHIFT));
    return variant(f, k);
}

// ============================================================================================
// [SECTION] Uniforms
// ============================================================================================

namespace {

// Sends `now` to `loc` when it differs from what was sent last.
template <class T, class Send>
void put(GLint loc, std::optional<T>& sent, const T& now, Send send) {
    // The remembered value belongs to the program, as GL's uniforms do, so it stays right across
    // program switches. The program must be in use when `send` runs, and a uniform set in another
    // way would leave `sent` out of step.
    if (loc < 0 || (sent && *sent == now)) return;
    sent = now;
    send();
}

// The value's type picks the GL call; what is not listed goes out as a 4x4 matrix, so a new
// non-matrix type needs its own branch here.
void send_value(GLint l, const UniformValue& value) {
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

}  // namespace

// Stores what the draws of one view share; nothing goes to GL yet. program_for() and
// set_uniforms() read it, so it must run before a view's first draw.
void Gpu::Impl::set_view_uniforms(const ViewDesc& v, const glm::mat4& proj, bool msaa_on) {
    vu.view = v.view;
    vu.proj = proj;
    vu.clip_from_world = proj * v.view;
    // Cleared first, because an empty fog colour is how the later steps know that a view has no
    // fog; otherwise the previous view's fog would carry over.
    vu.fog_color.reset();
    if (v.fog) {
        vu.fog_color = v.fog->color.to_linear();
        vu.fog_range = {v.fog->start, v.fog->end};
    }
    vu.ambient = v.ambient;
    vu.lights.clear();
    for (PointLightDesc l : v.lights) {
        // A range of 0 or less becomes 0.001, so the shader is never handed a zero or negative
        // one.
        l.range = std::max(l.range, 1e-3f);
        vu.lights.push_back(l);
    }
    vu.msaa = msaa_on;
    vu.time = v.time;
}

// Expects `p` to be the program in use, since glUniform calls act on that one. `present` is the
// mesh's mask of uploaded attributes.
void Gpu::Impl::set_uniforms(Program& p, const MaterialRef& m, GpuImage* base_texture, const glm::mat4& model,
                             uint8_t present) {
    Program::Sent& s = p.sent;
    const glm::mat4 clip = product(vu.clip_from_world, model);
    put(p.clip_from_local, s.clip_from_local, clip, [&] { glUniformMatrix4fv(p.clip_from_local, 1, GL_FALSE, glm::value_ptr(clip)); });
    // Two uniforms hang on the model matrix, so it is compared once by hand and not through put().
    // The normal matrix, costly to work out, is then redone only when the model changed and the
    // program reads it.
    if ((p.model >= 0 || p.normal_matrix >= 0) && !(s.model && *s.model == model)) {
        s.model = model;
        if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
        if (p.normal_matrix >= 0) {
            // Normals need the inverse transpose to stay perpendicular under uneven scale: a model
            // scaled by (2, 1, 1) gives a normal matrix scaled by (0.5, 1, 1). The cut to 3x3
            // drops the translation.
            glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
            glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, glm::value_ptr(nm));
        }
    }
    put(p.view, s.view, vu.view, [&] { glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(vu.view)); });
    put(p.proj, s.proj, vu.proj, [&] { glUniformMatrix4fv(p.proj, 1, GL_FALSE, glm::value_ptr(vu.proj)); });
    put(p.ambient, s.ambient, vu.ambient, [&] { glUniform3fv(p.ambient, 1, glm::value_ptr(vu.ambient)); });
    put(p.msaa, s.msaa, int(vu.msaa), [&] { glUniform1i(p.msaa, vu.msaa); });
    if (m.custom) {
        put(p.time, s.time, vu.time, [&] { glUniform1f(p.time, vu.time); });
        set_custom_uniforms(p, m);
        return;
    }
    const StandardMaterial& sm = *m.standard;
    const MaterialCache& c = m.cache;
    put(p.base_color, s.base_color, c.base_color, [&] { glUniform4fv(p.base_color, 1, glm::value_ptr(c.base_color)); });
    put(p.emissive, s.emissive, c.emissive, [&] { glUniform3fv(p.emissive, 1, glm::value_ptr(c.emissive)); });
    put(p.uv_transform, s.uv_transform, sm.uv_transform,
        [&] { glUniformMatrix3fv(p.uv_transform, 1, GL_FALSE, glm::value_ptr(sm.uv_transform)); });
    put(p.cutoff, s.cutoff, sm.alpha_cutoff, [&] { glUniform1f(p.cutoff, sm.alpha_cutoff); });
    uint32_t ext_value = sm.extension ? sm.extension->value : 0u;
    put(p.ext_value, s.ext_value, ext_value, [&] { glUniform1ui(p.ext_value, ext_value); });
    // This depends on the mesh and not the material, so it can change between two draws of one
    // program.
    int has_uv = (present & (1u << UV0)) != 0;
    put(p.has_uv, s.has_uv, has_uv, [&] { glUniform1i(p.has_uv, has_uv); });
    // No need to reset these without fog: program_for() has then taken F_FOG out of the variant.
    if (vu.fog_color) {
        put(p.fog_color, s.fog_color, *vu.fog_color, [&] { glUniform4fv(p.fog_color, 1, glm::value_ptr(*vu.fog_color)); });
        put(p.fog_range, s.fog_range, vu.fog_range, [&] { glUniform2fv(p.fog_range, 1, glm::value_ptr(vu.fog_range)); });
    }
    // The whole light list is compared as one value, and the count's location stands for all four
    // uniforms: a program without it is sent no lights.
    put(p.light_count, s.lights, vu.lights, [&] {
        size_t n = vu.lights.size();
        glUniform1i(p.light_count, GLint(n));
        // A count of 0 is enough; the arrays keep their old values.
        if (n == 0) return;
        std::array<glm::vec3, MAX_POINT_LIGHTS> pos, col;
        std::array<float, MAX_POINT_LIGHTS> range;
        for (size_t i = 0; i < n; ++i) {
            pos[i] = vu.lights[i].position;
            col[i] = vu.lights[i].color;
            range[i] = vu.lights[i].range;
        }
        // GL wants each array as one run of floats, hence the split of the light records into
        // three.
        glUniform3fv(p.light_pos, GLsizei(n), glm::value_ptr(pos[0]));
        glUniform3fv(p.light_color, GLsizei(n), glm::value_ptr(col[0]));
        glUniform1fv(p.light_range, GLsizei(n), range.data());
    });
    // The sampler of variants without a texture is bound to white for extensions that sample.
    if (p.base_tex >= 0) bind_texture(0, base_texture ? base_texture->tex : white);
}

void Gpu::Impl::set_custom_uniforms(Program& p, const MaterialRef& m) {
    const CustomMaterial& c = *m.custom;
    const std::vector<int32_t>& loc = m.cache.locations;
    for (size_t i = 0; i < c.uniforms.size(); ++i) {
        GLint l = loc[i];
        if (l < 0) continue;
        // The memory of sent values is indexed by GL location, so location 5 needs a table of 6.
        // The reference below is taken after the resize, which may move the elements.
        if (size_t(l) >= p.custom_sent.size()) p.custom_sent.resize(size_t(l) + 1);
        std::optional<UniformValue>& sent = p.custom_sent[size_t(l)];
        const UniformValue& now = c.uniforms[i].second;
        // The comparison covers the type as well as the value: an int 1 does not equal a float
        // 1.0.
        if (sent && *sent == now) continue;
        sent = now;
        send_value(l, now);
    }
    // Texture i goes on unit i, for the first eight; further ones are ignored.
    const size_t textures = std::min<size_t>(c.textures.size(), 8);
    for (size_t i = 0; i < textures; ++i) {
        GLint l = loc[c.uniforms.size() + i];
        GpuImage* tex = i < m.custom_textures.size() ? try_image(m.custom_textures[i]) : nullptr;
        // White stands in for an absent image, so the sampler does not read what an earlier draw
        // left on this unit.
        bind_texture(uint32_t(i), tex ? tex->tex : white);
        if (l < 0) continue;
        if (size_t(l) >= p.custom_sent.size()) p.custom_sent.resize(size_t(l) + 1);
        std::optional<UniformValue>& sent = p.custom_sent[size_t(l)];
        // A sampler uniform holds its unit's number, not a texture. Since that number is fixed by
        // the order in the material, it is normally sent once per program.
        if (sent && *sent == UniformValue(int32_t(i))) continue;
        sent = int32_t(i);
        glUniform1i(l, GLint(i));
    }
}

// Binds the bone buffer and the stage's textures to the units that make_program() gave their
// samplers. Like set_uniforms(), it needs `p` in use.
void Gpu::Impl::set_skin_uniforms(Program& p, const SkinRef& skin, int32_t first_record) {
    put(p.skin_first, p.sent.skin_first, int(first_record), [&] { glUniform1i(p.skin_first, first_record); });
    // bind_texture() cannot serve here, as it binds GL_TEXTURE_2D and this is a buffer texture.
    // Only the active unit is shared with it, so that record is kept up to date.
    if (active_unit != GL_TEXTURE0 + SKIN_UNIT) {
        glActiveTexture(GL_TEXTURE0 + SKIN_UNIT);
        active_unit = GL_TEXTURE0 + SKIN_UNIT;
    }
    glBindTexture(GL_TEXTURE_BUFFER, skin_tex);
    // The same numbering as in skinned_variant(): 0 is no stage, and n is entry n - 1.
    if (skin.stage == 0 || skin.stage > skin_stages.size()) return;
    const SkinStageDesc& stage = skin_stages[skin.stage - 1];
    for (uint32_t i = 0; i < stage.textures.size(); ++i) {
        GpuImage* tex = try_image(stage.textures[i]);
        bind_texture(STAGE_UNIT + i, tex ? tex->tex : white);
    }
}

// ============================================================================================
// [SECTION] Bindings
// ============================================================================================

void Gpu::Impl::use(GLuint program) {
    // Skips the GL call when the program is already current. This holds only if code that calls
    // glUseProgram directly resets used_program, as build() does.
    if (used_program == program) return;
    glUseProgram(program);
    used_program = program;
}

void Gpu::Impl::bind_vao(GLuint vao) {
    if (bound_vao == vao) return;
    glBindVertexArray(vao);
    bound_vao = vao;
}

// The early return also leaves the active unit alone, so a caller must not count on `unit` being
// active afterwards.
void Gpu::Impl::bind_texture(uint32_t unit, GLuint tex) {
    if (bound_tex[unit] == tex) return;
    GLenum u = GLenum(GL_TEXTURE0 + unit);
    if (active_unit != u) {
        glActiveTexture(u);
        active_unit = u;
    }
    glBindTexture(GL_TEXTURE_2D, tex);
    bound_tex[unit] = tex;
}

// For use after GL state was changed without these helpers: the next binds then reach GL.
void Gpu::Impl::forget_bindings() {
    used_program = 0;
    bound_vao = 0;
    // Not 0, which is GL's name for no texture; ~0u stands for unknown and matches no texture in
    // use, so the next bind on each unit is a real one.
    bound_tex.fill(~0u);
    // GL's unit names start at GL_TEXTURE0, which is not 0, so this value matches no unit.
    active_unit = 0;
}

}  // namespace engine::render
