// Programs of the GL back end: compiling and linking with GL's log on failure, the standard
// material's program and its extensions' programs, custom materials' programs by source, and
// the uniforms of one draw.
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/render/gpu_local.hpp"
#include "engine/render/shaders.hpp"

namespace engine::render {

namespace internal {

namespace {

// GL's log of a shader or a program that failed.
std::string info_log(GLuint object, bool program) {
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

std::expected<GLuint, std::string> compile(GLenum kind, const std::string& src) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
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
    glBindAttribLocation(p, POS, "a_position");
    glBindAttribLocation(p, NORMAL, "a_normal");
    glBindAttribLocation(p, UV0, "a_uv0");
    glBindAttribLocation(p, UV1, "a_uv1");
    glBindAttribLocation(p, COLOR, "a_color");
    glLinkProgram(p);
    glDeleteShader(*v);
    glDeleteShader(*f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    std::string msg = info_log(p, true);
    glDeleteProgram(p);
    return std::unexpected("link: " + msg);
}

GLint Program::at(const std::string& name) {
    auto it = extra.find(name);
    if (it != extra.end()) return it->second;
    GLint l = glGetUniformLocation(id, name.c_str());
    extra.emplace(name, l);
    return l;
}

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

}  // namespace internal

using namespace internal;

Program& Gpu::Impl::program_for(const MaterialRef& m) {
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

Program Gpu::Impl::build(const std::string& vs, const std::string& fs, const char* what) {
    auto p = link(vs, fs);
    if (!p) {
        log::error("render: {} does not build: {}", what, p.error());
        return Program{};
    }
    return make_program(*p);
}

void Gpu::Impl::set_uniforms(Program& p, const MaterialRef& m, const ViewDesc& v, const glm::mat4& proj,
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

}  // namespace engine::render
