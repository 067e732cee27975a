// The cloth of 20 capes (spec 3: 10 x 10 particles, 333 links, four spheres), each on a figure
// walking along x, at 25 frames a second: five substeps per cape per frame.
//   BM_TwentyCapes   one frame of the 20 capes, step and mesh rewrite (target under 0.5 ms)
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

#include "cloth/cloth.hpp"

namespace {

constexpr int CAPES = 20;

void BM_TwentyCapes(benchmark::State& state) {
    const auto& spec = cloth::SPECS[2];
    std::vector<glm::mat4> bones;
    for (int i = 0; i < 30; ++i) bones.push_back(glm::translate(glm::mat4(1), glm::vec3(float(i % 5), 0, 100 + i)));
    std::vector<cloth::Sim> sims;
    std::vector<glm::mat4> models;
    for (int c = 0; c < CAPES; ++c) {
        models.push_back(glm::translate(glm::mat4(1), glm::vec3(300.0f * float(c), 0, 0)));
        sims.push_back(cloth::lay_out(spec, bones, models.back(), 1));
    }
    std::vector<engine::render::Mesh> meshes(CAPES, cloth::grid_mesh(spec.cols, spec.rows));
    cloth::Rng rng;
    float wind = 0;
    double t = 0;
    for (auto _ : state) {
        t += 0.04;
        const cloth::Frame f = cloth::begin_frame(0.04f, t, rng, wind);
        for (int c = 0; c < CAPES; ++c) {
            models[c] = glm::translate(models[c], glm::vec3(2, 0, 0));
            cloth::step(spec, sims[c], bones, models[c], {0, 1, 0}, f, rng);
            const glm::mat4 inv = glm::inverse(models[c]);
            for (std::size_t i = 0; i < sims[c].pos.size(); ++i)
                meshes[c].positions[i] = glm::vec3(inv * glm::vec4(sims[c].pos[i], 1));
        }
        benchmark::DoNotOptimize(meshes.data());
    }
}
BENCHMARK(BM_TwentyCapes)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
