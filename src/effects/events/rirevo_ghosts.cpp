// effects::rirevo::ghosts: the first run over a ghost model builds, per mesh, a dark skin drawn
// twice with the colour-inverted texture multiplied over the model and a black core shrunk to
// 0.7 of each bone; every run re-poses them, and once per effect tick past frame 3 the core fades.
#include <algorithm>
#include <cmath>

#include "effects/events/rirevo.hpp"
#include "assets/mesh.hpp"
#include "assets/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "vorn/files.hpp"
#include "vorn/skin.hpp"

namespace effects::rirevo {

using engine::ecs::Entity;
using engine::render::StandardMaterial;
namespace log = engine::log;
namespace render = engine::render;

namespace {

StandardMaterial unlit_two_sided() {
    StandardMaterial m;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    return m;
}

// Hangs the mesh on the ghost with an identity transform, so it follows the ghost's place, scale
// and visibility. Culling is off because replace moves the vertices without renewing any bounds.
void show(Fxs& fxs, Entity ghost, assets::MeshHandle mesh, assets::MaterialHandle material) {
    fxs.commands.spawn(render::Mesh3d{mesh}, render::MeshMaterial3d{material}, render::NoFrustumCulling{},
                       render::Transform{}, render::Visibility::Inherited, engine::ecs::ChildOf{ghost});
}

void build(Fxs& fxs, Entity e, const assets::Animated& a, Ghost& g) {
    StandardMaterial core = unlit_two_sided();
    core.base_color = render::Color::linear(0, 0, 0, 1);
    core.alpha_mode = render::AlphaMode::Blend;
    const assets::MaterialHandle core_material = fxs.loader.materials.add(core);
    const std::filesystem::path folder = a.parts.empty() ? vorn::data_dir() / "Monster" : a.parts.front().part.folder;
    const std::vector<glm::mat4> pose = a.pose();
    for (std::size_t i = 0; i < a.model->meshes.size(); ++i) {
        const vorn::BmdMesh& mesh = a.model->meshes[i];
        StandardMaterial dark = unlit_two_sided();
        if (auto tex = fxs.loader.inverted(assets::texture_path(folder, mesh.texture))) dark.base_color_texture = tex->image;
        dark.alpha_mode = render::AlphaMode::Multiply;
        dark.depth_bias = 10000;
        const assets::MaterialHandle dark_material = fxs.loader.materials.add(dark);
        const vorn::Skinned s = vorn::skin(mesh, pose);
        const assets::MeshHandle skin = fxs.loader.meshes.add(assets::tri_mesh(s.positions, s.normals, s.uvs));
        const assets::MeshHandle inner = fxs.loader.meshes.add(assets::tri_mesh(s.positions, s.normals, s.uvs));
        // The same mesh and material go in twice to deepen the dark: where the inverted texture is
        // 0.5, one pass leaves half of what lies behind and two leave a quarter. Sharing the
        // handle lets one rewrite move both.
        show(fxs, e, skin, dark_material);
        show(fxs, e, skin, dark_material);
        show(fxs, e, inner, core_material);
        g.shells.push_back({skin, i, inner});
    }
    g.core_material = core_material;
    // Starting at the present tick keeps the first fade_core from counting ticks that passed
    // before the ghost was built.
    g.tick = fxs.scene.tick;
    log::info("effects: Rirevo's ghost drawn dark over {} meshes, a black core inside", g.shells.size());
}

// Overwrites the vertices in place and leaves the mesh alone when it is gone or its vertex count
// differs; normals are copied only when their count matches too.
void replace(assets::Meshes& meshes, assets::MeshHandle h, const vorn::Skinned& s) {
    render::Mesh* m = meshes.try_get_mut(h);
    if (!m || m->positions.size() != s.positions.size()) return;
    std::copy(s.positions.begin(), s.positions.end(), m->positions.begin());
    if (m->normals.size() == s.normals.size()) std::copy(s.normals.begin(), s.normals.end(), m->normals.begin());
}

}  // namespace

// Ticks at or before frame 3 are used up without fading. From 1, the core needs about 40 fading
// ticks to reach 0.2. The loop ends on equality, so `stamp` must not lie behind `ghost.tick`, or
// the count would run on until it wraps round.
void fade_core(Ghost& ghost, std::uint32_t stamp, float frame) {
    while (ghost.tick != stamp) {
        ++ghost.tick;
        if (frame > 3 && ghost.opacity > 0.2f) ghost.opacity -= 0.02f;
    }
}

void ghosts(Fxs fxs, engine::ecs::Query<Entity, const assets::Animated, engine::ecs::Mut<Ghost>> ghosts,
            engine::ecs::Local<GhostScratch> scratch) {
    GhostScratch& sc = *scratch;
    for (auto [e, a, ghost] : ghosts) {
        if (!a.model) continue;
        Ghost& g = *ghost;
        // The material is tested as well as the shells, so a model without meshes is built once
        // and not on every run.
        if (g.shells.empty() && !g.core_material) build(fxs, e, a, g);
        fade_core(g, fxs.scene.tick, a.frame);
        if (g.core_material)
            if (StandardMaterial* m = fxs.loader.materials.try_get_mut(*g.core_material))
                m->base_color = render::Color::linear(0, 0, 0, g.opacity);
        a.pose_into(sc.pose);
        sc.core.assign(sc.pose.begin(), sc.pose.end());
        // Scales the three axis columns and leaves the fourth, the bone's position, so each part
        // shrinks toward its own bone: a point 10 from the bone's origin ends up 7 from it.
        for (glm::mat4& m : sc.core)
            for (int c = 0; c < 3; ++c) m[c] *= 0.7f;
        for (const Ghost::Shell& s : g.shells) {
            if (s.mesh >= a.model->meshes.size()) continue;
            const vorn::BmdMesh& mesh = a.model->meshes[s.mesh];
            // One buffer serves both skins, so the dark result must be copied out before the core
            // is skinned over it.
            vorn::skin_into(mesh, sc.pose, sc.skinned);
            replace(fxs.loader.meshes, s.dark, sc.skinned);
            vorn::skin_into(mesh, sc.core, sc.skinned);
            replace(fxs.loader.meshes, s.core, sc.skinned);
        }
    }
}

}  // namespace effects::rirevo
