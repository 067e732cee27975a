// Renderer throughput with CPU-skinned figures: 500 meshes of 2,000 vertices, each rewritten
// from the CPU every frame (positions, normals, colours, UVs) and drawn offscreen at 1024x768.
// Reports frames per second and the share of frame time spent uploading vertex data.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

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

void BM_SkinnedFiguresRewrittenEveryFrame(benchmark::State& state) {
    auto win = engine::window::Native::open(
        {.title = "render bench", .width = 1024, .height = 768, .name = std::nullopt, .resizable = false, .visible = false});
    if (!win) {
        state.SkipWithError(("no GL context: " + win.error()).c_str());
        return;
    }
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
    view.projection = glm::perspective(0.8f, 1024.0f / 768.0f, 0.1f, 200.0f);
    view.view = glm::lookAt(glm::vec3(0, 10, 40), glm::vec3(0), glm::vec3(0, 1, 0));
    view.clear_color = glm::vec4(0.1f, 0.1f, 0.1f, 1);
    view.msaa_samples = 1;
    std::vector<DrawCall> calls(MESHES);
    glm::uvec2 size = (*win)->physical_size();

    uint64_t frame = 0, upload_ns = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < MESHES; ++i) {
            pose(meshes[size_t(i)], float(frame) * 0.1f + float(i));
            glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(float(i % 25) * 2 - 24, 0, float(i / 25) * -2));
            calls[size_t(i)] = {{uint64_t(i + 1), frame, &meshes[size_t(i)]}, &ref, model, false};
        }
        (*gpu)->begin_frame(size);
        (*gpu)->draw_view(view, calls);
        (*gpu)->finish_frame();
        (*win)->swap();
        upload_ns += (*gpu)->stats().upload_ns;
    }
    double total_ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
    state.counters["upload_share"] = total_ns > 0 ? double(upload_ns) / total_ns : 0;
    state.counters["upload_ms"] = frame ? double(upload_ns) / 1e6 / double(frame) : 0;
}
BENCHMARK(BM_SkinnedFiguresRewrittenEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
