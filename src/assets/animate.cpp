// assets::animate: every frame, for each animated model, advance its action frame, pose its
// skeleton and each part, and lay its ground shadow from the posed triangles of the meshes
// that cast one. Nothing moves in a frame without a current map.
#include "assets/plugin.hpp"

#include <cmath>

#include "assets/mesh.hpp"
#include "assets/shadow.hpp"
#include "engine/log/log.hpp"
#include "world/map.hpp"

namespace assets {

using engine::ecs::Entity;
using engine::ecs::Mut;
using engine::ecs::Opt;

namespace {

// The part's shadow anchor in the owner's space and whether it casts a shadow at all.
struct PartShadow {
    glm::vec3 anchor{0.0f};
    bool casts = true;
};

PartShadow part_shadow(const Part& p, std::span<const glm::mat4> owner) {
    PartShadow out;
    if (p.bone && p.own_skeleton && *p.bone < owner.size())
        out.anchor = glm::mat3(owner[*p.bone]) * glm::vec3(p.offset[3]);
    if (p.bone && !p.own_skeleton && *p.bone == 47) out.casts = false;
    if (p.shine.kind && p.shine.kind->group == 13 && p.shine.kind->index == 1) out.casts = false;
    return out;
}

// Whether mesh `m` of a part hands its corners to the shadow: drawn, not a glow mesh, and
// not one of the small item kinds of group 4 below 33.
bool mesh_casts(const PartMeshes& pm, std::size_t m) {
    if (m >= pm.meshes.size() || !pm.meshes[m]) return false;
    const Shine& s = pm.part.shine;
    if (s.kind && s.kind->group == 4 && s.kind->index < 33) return false;
    return s.base(m, pm.part.model->meshes[m].texture) != DrawClass::Glow;
}

// Posed corner positions and UVs of one mesh (the skin rule, without normals).
void corners(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, std::vector<glm::vec3>& pos,
             std::vector<glm::vec2>& uv) {
    const std::size_t n = mesh.corners.size();
    pos.resize(n);
    uv.resize(n);
    const glm::mat4 identity{1.0f};
    for (std::size_t c = 0; c < n; ++c) {
        const vorn::Corner& k = mesh.corners[c];
        vorn::BmdVertex v{};
        if (k.vertex >= 0 && std::size_t(k.vertex) < mesh.vertices.size()) v = mesh.vertices[std::size_t(k.vertex)];
        const glm::mat4& m = (v.bone >= 0 && std::size_t(v.bone) < bones.size()) ? bones[std::size_t(v.bone)] : identity;
        pos[c] = glm::vec3(m * glm::vec4(v.position, 1.0f));
        uv[c] = (k.uv >= 0 && std::size_t(k.uv) < mesh.uvs.size()) ? mesh.uvs[std::size_t(k.uv)] : glm::vec2(0.0f);
    }
}

}  // namespace

void advance(Animated& a, float dt) {
    a.frame += a.speed * dt;
    if (!a.looping) a.frame = std::min(a.frame, a.last_frame());
    if (a.frame >= 1.0f) a.previous.reset();
}

void animate(engine::ecs::Res<Time> time, std::optional<engine::ecs::Res<world::Map>> map,
             engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes,
             engine::ecs::Query<Entity, Mut<Animated>, const engine::render::Transform, Opt<const Shadow>,
                                Opt<const Fade>> models,
             engine::ecs::Query<Mut<engine::render::Visibility>> visibility,
             std::optional<engine::ecs::Res<world::GroundHidden>> hidden, engine::ecs::Local<AnimateState> st) {
    if (!map) return;
    const float t = time->elapsed_secs();
    const float dt = time->delta_secs();

    bool switch_on = true;
    if (const auto off = shadows_off::off_at(); off && t >= *off) {
        switch_on = false;
        if (!st->told_off) {
            st->told_off = true;
            engine::log::info("assets: shadows off at {:.3f} s (VORN_SHADOW_OFF_AT)", t);
        }
    }
    const bool map_draws = switch_on && map_casts_shadows((*map)->number) && !(hidden && (*hidden)->hidden);
    const std::span<const float> heights = (*map)->terrain.height;

    for (auto [e, animated, transform, shadow, fade] : models) {
        const float o = fade ? fade->alpha : 1.0f;
        advance(*animated, dt);
        const Animated& a = animated.read();
        if (!a.model) continue;

        const bool shown = shadow && shadow_shown(*shadow, o, map_draws);
        if (shadow) st->shadow.begin(*shadow);

        st->bones.clear();
        a.model->pose_into(st->bones, a.blend(), a.action, std::nullopt, a.bends, a.frame);
        apply_base(a.base, st->bones);

        if (shown && shadow->mesh) {
            for (std::size_t i = 0; i < a.parts.size(); ++i) {
                const PartMeshes& pm = a.parts[i];
                if (!pm.part.model) continue;
                const PartShadow ps = part_shadow(pm.part, st->bones);
                if (!ps.casts) continue;
                const ActionFrame af = pm.part.own_pose(a, t);
                const auto part_bones = pm.part.posed(st->bones, af.action, af.frame);
                const std::size_t n = std::min(pm.part.model->meshes.size(), pm.meshes.size());
                for (std::size_t m = 0; m < n; ++m) {
                    if (!mesh_casts(pm, m)) continue;
                    corners(pm.part.model->meshes[m], part_bones, st->pos, st->uv);
                    std::optional<ImageHandle> cut;
                    if (i < a.shadow_pieces.size() && m < a.shadow_pieces[i].size()) cut = a.shadow_pieces[i][m];
                    st->shadow.add(*shadow, cut, st->pos, ps.anchor, st->uv);
                }
            }
        }
        if (!shadow) continue;
        const std::optional<float> fixed = shadow->ground;
        const float g0 = fixed ? *fixed : (*map)->terrain.height_at(transform.translation.x, transform.translation.y);
        shadow_step({*meshes, visibility}, *shadow, st->shadow, shown, ShadowPlace::of(transform, *shadow, heights),
                    o, g0, transform.translation.z);
    }
}

}  // namespace assets
