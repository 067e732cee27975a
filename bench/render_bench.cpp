// Renderer throughput with CPU-skinned figures: 500 meshes of 2,000 vertices, each rewritten
// from the CPU every frame (positions, normals, colours, UVs) and drawn at 1024x768.
//   BM_SkinnedFiguresRewrittenEveryFrame   the engine alone: frame rate, upload time
//   BM_EngineAgainstPlainGl                the engine beside a plain OpenGL baseline doing the
//       same uploads (glBufferSubData into buffers made once) and draws (a trivial shader,
//       the default framebuffer), in one context, alternating blocks of 10 frames so both
//       meet the same load on a shared machine. Argument 0 lets the rasteriser's threads finish
//       a frame while the next one is posed (pipelined, as a game runs; each block ends with
//       glFinish); argument 1 waits for every frame's pixels (glFinish after each swap).
//   BM_Antialias/A/N                       N of the same figures (0 or 500), still, in a view of a
//       1024 x 768 image that asks for 4x multisampling, drawn with each antialiasing A (0
//       multisampling, 1 edge smoothing, 2 none); "cpu_ms" the whole process's CPU per frame (the
//       rasteriser's threads too), every frame waited for. N = 0 shows what the choice costs alone.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
using Clock = std::chrono::steady_clock;

constexpr int MESHES = 500;
constexpr int VERTICES = 2000;  // a triangle list: 666 triangles and two spare corners
constexpr uint32_t WIDTH = 1024, HEIGHT = 768;
constexpr int BLOCK = 10;       // frames per side and turn in the comparison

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

std::vector<Mesh> figures() {
    std::vector<Mesh> meshes;
    for (int i = 0; i < MESHES; ++i) meshes.push_back(figure(i));
    return meshes;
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

// The engine's GPU side, or nothing with the reason given as the benchmark's skip.
std::unique_ptr<Gpu> create_gpu(benchmark::State& state, GpuOptions options = {}) {
    auto gpu = Gpu::create(options);
    if (!gpu) {
        state.SkipWithError(gpu.error().c_str());
        return nullptr;
    }
    return std::move(*gpu);
}

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// ---- the engine ----

struct EngineScene {
    std::unique_ptr<Gpu> gpu;
    std::vector<Mesh> meshes = figures();
    StandardMaterial material;
    MaterialRef ref;
    ViewDesc view;
    std::vector<DrawCall> calls = std::vector<DrawCall>(MESHES);
    uint64_t frame = 0;

    explicit EngineScene(std::unique_ptr<Gpu> g) : gpu(std::move(g)) {
        material.unlit = true;
        material.cull_mode.reset();
        ref.standard = &material;
        view.projection = projection();
        view.view = camera();
        view.clear_color = glm::vec4(0.1f, 0.1f, 0.1f, 1);
        view.msaa_samples = 1;
    }

    int count = MESHES;  // figures drawn

    // Poses and draws a frame; `still` leaves the figures as they are (nothing uploaded).
    void draw(glm::uvec2 size, bool still = false) {
        ++frame;
        calls.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            if (!still) pose(meshes[size_t(i)], float(frame) * 0.1f + float(i));
            calls[size_t(i)] = {{uint64_t(i + 1), still ? 1 : frame, &meshes[size_t(i)]}, &ref, place(i), false};
        }
        gpu->begin_frame(size);
        gpu->draw_view(view, calls);
        gpu->finish_frame();
    }
};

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

struct PlainScene {
    // One figure's buffers, made once at their full size and rewritten in place every frame.
    struct Buffers {
        GLuint vao = 0;
        std::array<GLuint, 4> vbo{};
    };
    static constexpr GLuint LOCATION[4] = {0, 1, 2, 4};  // position, normal, uv, colour: the engine's
    static constexpr GLint COMPONENTS[4] = {3, 3, 2, 4};

    std::vector<Mesh> meshes = figures();
    std::vector<Buffers> buffers = std::vector<Buffers>(MESHES);
    GLuint program = 0;
    GLint clip_from_local = -1;
    uint64_t frame = 0;

    PlainScene() {
        auto stage = [](GLenum kind, const char* src) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        GLuint v = stage(GL_VERTEX_SHADER, PLAIN_VERTEX), f = stage(GL_FRAGMENT_SHADER, PLAIN_FRAGMENT);
        program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        glLinkProgram(program);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) program = 0;
        clip_from_local = glGetUniformLocation(program, "u_clip_from_local");
        for (int i = 0; i < MESHES; ++i) {
            Buffers& g = buffers[size_t(i)];
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(4, g.vbo.data());
            glBindVertexArray(g.vao);
            for (size_t a = 0; a < 4; ++a) {
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo[a]);
                glBufferData(GL_ARRAY_BUFFER, bytes(meshes[size_t(i)], a), nullptr, GL_DYNAMIC_DRAW);
                glEnableVertexAttribArray(LOCATION[a]);
                glVertexAttribPointer(LOCATION[a], COMPONENTS[a], GL_FLOAT, GL_FALSE, 0, nullptr);
            }
        }
        glBindVertexArray(0);
    }
    ~PlainScene() {
        for (Buffers& g : buffers) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(4, g.vbo.data());
        }
        glDeleteProgram(program);
    }

    static GLsizeiptr bytes(const Mesh& m, size_t attribute) {
        return GLsizeiptr(m.positions.size() * size_t(COMPONENTS[attribute]) * sizeof(float));
    }

    void draw(glm::uvec2 size) {
        ++frame;
        // Its own state in full: the engine shares the context.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_FRAMEBUFFER_SRGB);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        const glm::mat4 clip_from_world = projection() * camera();
        for (int i = 0; i < MESHES; ++i) {
            Mesh& m = meshes[size_t(i)];
            pose(m, float(frame) * 0.1f + float(i));
            const Buffers& g = buffers[size_t(i)];
            const void* data[4] = {m.positions.data(), m.normals.data(), m.uv0.data(), m.colors.data()};
            for (size_t a = 0; a < 4; ++a) {
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo[a]);
                glBufferSubData(GL_ARRAY_BUFFER, 0, bytes(m, a), data[a]);
            }
            glm::mat4 mvp = clip_from_world * place(i);
            glUniformMatrix4fv(clip_from_local, 1, GL_FALSE, glm::value_ptr(mvp));
            glBindVertexArray(g.vao);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(m.positions.size()));
        }
        glBindVertexArray(0);
    }
};

// ---- benchmarks ----

void BM_SkinnedFiguresRewrittenEveryFrame(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    auto gpu = create_gpu(state);
    if (!gpu) return;
    EngineScene scene(std::move(gpu));
    glm::uvec2 size = win->physical_size();
    uint64_t upload_ns = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        scene.draw(size);
        win->swap();
        upload_ns += scene.gpu->stats().upload_ns;
    }
    glFinish();
    double frames = double(scene.frame);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = frames > 0 ? ms_since(start) / frames : 0;
    state.counters["upload_ms"] = frames > 0 ? double(upload_ns) / 1e6 / frames : 0;
}
BENCHMARK(BM_SkinnedFiguresRewrittenEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_EngineAgainstPlainGl(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    auto gpu = create_gpu(state);
    if (!gpu) return;
    PlainScene plain;
    if (!plain.program) {
        state.SkipWithError("baseline shader does not build");
        return;
    }
    EngineScene engine(std::move(gpu));
    const glm::uvec2 size = win->physical_size();
    const bool wait_each = state.range(0) != 0;
    // One side's turn: BLOCK frames, its pipeline drained at the end.
    auto turn = [&](auto& scene) {
        auto t0 = Clock::now();
        for (int f = 0; f < BLOCK; ++f) {
            scene.draw(size);
            win->swap();
            if (wait_each) glFinish();
        }
        glFinish();
        return ms_since(t0);
    };
    double plain_ms = 0, engine_ms = 0;
    for (auto _ : state) {
        plain_ms += turn(plain);
        engine_ms += turn(engine);
    }
    const double frames = double(engine.frame);
    state.counters["baseline_ms"] = frames > 0 ? plain_ms / frames : 0;
    state.counters["engine_ms"] = frames > 0 ? engine_ms / frames : 0;
    state.counters["x_baseline"] = plain_ms > 0 ? engine_ms / plain_ms : 0;
}
BENCHMARK(BM_EngineAgainstPlainGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);

double process_cpu_s() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_Antialias(benchmark::State& state) {
    constexpr const char* SETTINGS[] = {"4", "smooth", "0"};
    auto win = open_window(state);
    if (!win) return;
    auto gpu = create_gpu(state, {.antialias_setting = SETTINGS[state.range(0)]});
    if (!gpu) return;
    EngineScene scene(std::move(gpu));
    scene.view.msaa_samples = 4;
    scene.count = int(state.range(1));
    // Into the image that stands in for the window, as the client draws offscreen: smoothed
    // whole, so N = 0 still shows the pass over a full view (an ordinary image's view that
    // drew nothing is left unsmoothed).
    const Image target = Image::window_stand_in(WIDTH, HEIGHT);
    scene.view.target = ImageRef{0xFFFF'FFFF'0000'0001ull, 1, &target};
    const glm::uvec2 size = win->physical_size();
    scene.draw(size, true);
    glFinish();
    const double cpu0 = process_cpu_s();
    uint64_t frames = 0;
    for (auto _ : state) {
        scene.draw(size, true);
        win->swap();
        glFinish();
        ++frames;
    }
    state.counters["cpu_ms"] = frames ? 1000.0 * (process_cpu_s() - cpu0) / double(frames) : 0;
    state.SetLabel(antialias_name(scene.gpu->antialias()));
}
BENCHMARK(BM_Antialias)->ArgsProduct({{0, 1, 2}, {0, 500}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
