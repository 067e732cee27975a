// Renderer throughput with CPU-skinned figures: 500 meshes of 2,000 vertices, each rewritten
// from the CPU every frame (positions, normals, colours, UVs) and drawn at 1024x768, once
// through the engine and once through a plain OpenGL baseline in the same run. Argument 0 lets
// the rasteriser's threads finish a frame while the next one is posed (pipelined, as a game
// runs); argument 1 waits for every frame's pixels (glFinish after the swap).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/gpu.hpp"
#include "engine/window/native.hpp"

namespace {

using namespace engine::render;

constexpr int MESHES = 500;
constexpr int VERTICES = 2000;  // a triangle list: 666 triangles and two spare corners
constexpr uint32_t WIDTH = 1024, HEIGHT = 768;

// Frame time of the baseline per argument, for the engine's ratio to it (the baseline runs first).
double baseline_ms[2] = {0, 0};

// Ends a frame: the swap, and with argument 1 the wait for its pixels.
void end_frame(benchmark::State& state, engine::window::Native& win) {
    win.swap();
    if (state.range(0) != 0) glFinish();
}

Mesh figure(int seed) {
    Mesh m;
    m.positions.resize(VERTICES);
    m.normals.assign(VERTICES, {0, 0, 1});
    m.colors.assign(VERTICES, {1, 1, 1, 1});
    m.uv0.resize(VERTICES);
    for (int i = 0; i < VERTICES; ++i) {
        float a = float(i) * 0.37f + float(seed);
        m.positions[size_t(i)] = {std::cos(a) * 0.5f, float(i % 40) * 0.05f - 1.0f, std::sin(a) * 0.5f};
        m.uv0[size_t(i)] = {float(i % 7) / 7.0f, float(i % 11) / 11.0f};
    }
    m.positions.resize(VERTICES - VERTICES % 3);
    m.normals.resize(m.positions.size());
    m.colors.resize(m.positions.size());
    m.uv0.resize(m.positions.size());
    return m;
}

// What the animation system does to every figure each frame.
void pose(Mesh& m, float t) {
    float s = std::sin(t);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        m.positions[i].x += 0.001f * s;
        m.normals[i] = glm::normalize(glm::vec3(m.positions[i].x, 0.2f, m.positions[i].z + 0.01f));
        m.colors[i].r = 0.5f + 0.5f * s;
    }
}

glm::mat4 place(int i) { return glm::translate(glm::mat4(1.0f), glm::vec3(float(i % 25) * 2 - 24, 0, float(i / 25) * -2)); }
glm::mat4 projection() { return glm::perspective(0.8f, float(WIDTH) / float(HEIGHT), 0.1f, 200.0f); }
glm::mat4 camera() { return glm::lookAt(glm::vec3(0, 10, 40), glm::vec3(0), glm::vec3(0, 1, 0)); }

std::unique_ptr<engine::window::Native> open_window(benchmark::State& state) {
    auto win = engine::window::Native::open(
        {.title = "render bench", .width = WIDTH, .height = HEIGHT, .name = std::nullopt, .resizable = false, .visible = false});
    if (!win) {
        state.SkipWithError(("no GL context: " + win.error()).c_str());
        return nullptr;
    }
    return std::move(*win);
}

void report(benchmark::State& state, uint64_t frames, std::chrono::steady_clock::time_point start) {
    double total_ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = frames ? total_ns / 1e6 / double(frames) : 0;
}

// ---- the baseline: what a minimal OpenGL program does with the same data ----

constexpr const char* PLAIN_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_color;
uniform mat4 u_clip_from_local;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_clip_from_local * vec4(a_position, 1.0);
}
)";
constexpr const char* PLAIN_FRAGMENT = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

GLuint plain_program() {
    auto stage = [](GLenum kind, const char* src) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint v = stage(GL_VERTEX_SHADER, PLAIN_VERTEX), f = stage(GL_FRAGMENT_SHADER, PLAIN_FRAGMENT);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
}

// One figure's buffers, made once at their full size and rewritten in place every frame.
struct PlainMesh {
    GLuint vao = 0;
    std::array<GLuint, 4> vbo{};
};

void BM_PlainGlBaseline(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    GLuint prog = plain_program();
    if (!prog) {
        state.SkipWithError("baseline shader does not build");
        return;
    }
    std::vector<Mesh> meshes;
    std::vector<PlainMesh> gl(MESHES);
    constexpr GLuint LOCATION[4] = {0, 1, 2, 4};  // position, normal, uv, colour: the engine's
    constexpr GLint COMPONENTS[4] = {3, 3, 2, 4};
    for (int i = 0; i < MESHES; ++i) {
        meshes.push_back(figure(i));
        PlainMesh& g = gl[size_t(i)];
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(4, g.vbo.data());
        glBindVertexArray(g.vao);
        for (size_t a = 0; a < 4; ++a) {
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo[a]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(meshes.back().positions.size() * size_t(COMPONENTS[a]) * 4), nullptr,
                         GL_DYNAMIC_DRAW);
            glEnableVertexAttribArray(LOCATION[a]);
            glVertexAttribPointer(LOCATION[a], COMPONENTS[a], GL_FLOAT, GL_FALSE, 0, nullptr);
        }
    }
    glBindVertexArray(0);
    GLint clip_from_local = glGetUniformLocation(prog, "u_clip_from_local");
    glm::mat4 clip_from_world = projection() * camera();
    glm::uvec2 size = win->physical_size();

    uint64_t frame = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(prog);
        for (int i = 0; i < MESHES; ++i) {
            Mesh& m = meshes[size_t(i)];
            pose(m, float(frame) * 0.1f + float(i));
            const PlainMesh& g = gl[size_t(i)];
            const void* data[4] = {m.positions.data(), m.normals.data(), m.uv0.data(), m.colors.data()};
            for (size_t a = 0; a < 4; ++a) {
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo[a]);
                glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m.positions.size() * size_t(COMPONENTS[a]) * 4), data[a]);
            }
            glm::mat4 mvp = clip_from_world * place(i);
            glUniformMatrix4fv(clip_from_local, 1, GL_FALSE, glm::value_ptr(mvp));
            glBindVertexArray(g.vao);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(m.positions.size()));
        }
        end_frame(state, *win);
    }
    report(state, frame, start);
    baseline_ms[state.range(0) != 0] = frame ? state.counters["frame_ms"].value : 0;
    for (PlainMesh& g : gl) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(4, g.vbo.data());
    }
    glDeleteProgram(prog);
}
BENCHMARK(BM_PlainGlBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// ---- the engine ----

void BM_SkinnedFiguresRewrittenEveryFrame(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    auto gpu = Gpu::create();
    if (!gpu) {
        state.SkipWithError(gpu.error().c_str());
        return;
    }
    std::vector<Mesh> meshes;
    for (int i = 0; i < MESHES; ++i) meshes.push_back(figure(i));
    StandardMaterial mat;
    mat.unlit = true;
    mat.cull_mode.reset();
    MaterialRef ref{&mat, nullptr, {}, {}};
    ViewDesc view;
    view.projection = projection();
    view.view = camera();
    view.clear_color = glm::vec4(0.1f, 0.1f, 0.1f, 1);
    view.msaa_samples = 1;
    std::vector<DrawCall> calls(MESHES);
    glm::uvec2 size = win->physical_size();

    uint64_t frame = 0, upload_ns = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < MESHES; ++i) {
            pose(meshes[size_t(i)], float(frame) * 0.1f + float(i));
            calls[size_t(i)] = {{uint64_t(i + 1), frame, &meshes[size_t(i)]}, &ref, place(i), false};
        }
        (*gpu)->begin_frame(size);
        (*gpu)->draw_view(view, calls);
        (*gpu)->finish_frame();
        end_frame(state, *win);
        upload_ns += (*gpu)->stats().upload_ns;
    }
    report(state, frame, start);
    state.counters["upload_ms"] = frame ? double(upload_ns) / 1e6 / double(frame) : 0;
    double base = baseline_ms[state.range(0) != 0];
    if (base > 0 && frame) state.counters["x_baseline"] = state.counters["frame_ms"].value / base;
}
BENCHMARK(BM_SkinnedFiguresRewrittenEveryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
