// Levels of detail: meshoptimizer's simplifier and vertex-cache order over the mesh's indices.
#include "engine/render/lod.hpp"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

namespace {

std::vector<uint32_t> cache_ordered(const std::vector<uint32_t>& list, size_t vertices) {
    std::vector<uint32_t> out(list.size());
    meshopt_optimizeVertexCache(out.data(), list.data(), list.size(), vertices);
    return out;
}

bool finite(std::span<const glm::vec3> shape) {
    return std::ranges::all_of(shape, [](const glm::vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

}  // namespace

void make_levels(Mesh& m, std::span<const glm::vec3> shape) {
    m.levels.clear();
    if (m.topology != Topology::Triangles || !m.indices || m.indices->size() < 3 ||
        shape.size() != m.positions.size() || !finite(shape) || !m.check().empty())
        return;
    const size_t n = m.positions.size();
    std::vector<uint32_t>& full = *m.indices;
    full.resize(full.size() - full.size() % 3);
    full = cache_ordered(full, n);
    std::vector<uint32_t> simple(full.size());
    for (const LodStep& step : LOD_STEPS) {
        const std::vector<uint32_t>& before = m.levels.empty() ? full : m.levels.back();
        const size_t target = size_t(float(full.size() / 3) * step.share) * 3;
        const size_t got = meshopt_simplify(simple.data(), full.data(), full.size(), &shape[0].x, n,
                                            sizeof(glm::vec3), target, step.error, 0, nullptr);
        if (got == 0 || float(got) > LOD_KEEP_MAX * float(before.size())) {
            m.levels.push_back(before);
            continue;
        }
        simple.resize(got);
        m.levels.push_back(cache_ordered(simple, n));
        simple.resize(full.size());
    }
    // Levels that all stand for the full list are no levels.
    if (std::ranges::all_of(m.levels, [&](const auto& l) { return l.size() == full.size(); })) m.levels.clear();
}

uint8_t lod_for(float pixels, uint8_t current) {
    size_t level = std::min<size_t>(current, LOD_STEPS.size());
    while (level < LOD_STEPS.size() && pixels < LOD_STEPS[level].below * (1.0f - LOD_MARGIN)) ++level;
    while (level > 0 && pixels > LOD_STEPS[level - 1].below * (1.0f + LOD_MARGIN)) --level;
    return uint8_t(level);
}

}  // namespace engine::render
