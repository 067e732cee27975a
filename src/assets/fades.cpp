// assets::fades: a fading model's opaque and alpha-cut materials are swapped for blended copies
// that still write depth, so the opacity that animate writes into the vertex colours shows;
// when the fade is over (or its component goes) the model's own materials come back. The
// copies are made once per material and shared.
#include "assets/fades.hpp"

#include "assets/kinds.hpp"
#include "engine/log/log.hpp"

namespace assets {

using engine::ecs::Entity;
using engine::render::AlphaMode;
using engine::render::MeshMaterial3d;

std::optional<MaterialHandle> depth_written(Materials& materials, Cache& cache, MaterialHandle source) {
    if (auto it = cache.depth_written.find(source); it != cache.depth_written.end()) return it->second;
    const auto* m = materials.try_get(source);
    if (!m) return std::nullopt;
    if (m->alpha_mode != AlphaMode::Opaque && m->alpha_mode != AlphaMode::Mask &&
        m->alpha_mode != AlphaMode::AlphaToCoverage)
        return std::nullopt;
    engine::render::StandardMaterial copy = *m;
    copy.alpha_mode = AlphaMode::Blend;
    copy.depth_bias -= 200.0f;
    copy.extension = DepthWritten{}.extension();
    const MaterialHandle h = materials.add(std::move(copy));
    cache.depth_written.emplace(source, h);
    cache.depth_source.emplace(h, source);
    return h;
}

namespace {

// Swaps the materials of one model's mesh entities; the number swapped.
std::size_t swap(engine::ecs::Commands& commands, Materials& materials, Cache& cache, const Animated& a, bool fading,
                 const engine::ecs::Query<const MeshMaterial3d>& meshes) {
    const auto written = DepthWritten{}.extension();
    std::size_t count = 0;
    for (const Entity me : a.entities) {
        const MeshMaterial3d* mat = meshes.try_get(me);
        if (!mat) continue;
        const auto* m = materials.try_get(mat->material);
        const bool copy = m && is_kind(*m, written);
        if (fading && !copy) {
            const auto blended = depth_written(materials, cache, mat->material);
            if (!blended) continue;
            commands.entity(me).insert(MeshMaterial3d{*blended});
            ++count;
        } else if (!fading && copy) {
            const auto it = cache.depth_source.find(mat->material);
            if (it == cache.depth_source.end()) continue;
            commands.entity(me).insert(MeshMaterial3d{it->second});
            ++count;
        }
    }
    return count;
}

void report(std::size_t count, Entity e, bool fading) {
    if (count == 0) return;
    engine::log::debug("assets: {} meshes of {} {}", count, e,
                      fading ? "blended, depth written" : "back to their own materials");
}

}  // namespace

void fades(engine::ecs::Commands commands, engine::ecs::ResMut<Materials> materials, engine::ecs::ResMut<Cache> cache,
           engine::ecs::Query<Entity, const Animated, engine::ecs::Opt<const Fade>> models,
           engine::ecs::RemovedComponents<Fade> removed, engine::ecs::Query<const MeshMaterial3d> meshes) {
    for (const Entity e : removed.read()) {
        auto model = models.try_get(e);
        if (!model) continue;
        const auto& [entity, a, fade] = *model;
        if (fade) continue;  // a new fade since: handled below
        report(swap(commands, *materials, *cache, a, false, meshes), e, false);
    }
    for (auto [e, a, fade] : models) {
        if (!fade) continue;
        const bool fading = fade->alpha < 1.0f;
        report(swap(commands, *materials, *cache, a, fading, meshes), e, fading);
    }
}

}  // namespace assets
