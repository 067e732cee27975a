// Outlines: Loader::edge builds two shells per drawn mesh of a posed figure (additive, tinted
// by vertex colour, with the mesh's own texture) and assets::edges grows them about each bone
// and pushes them away from the orbit camera every frame, so they follow the animation.
#include "assets/edges.hpp"

#include <cmath>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "assets/texture.hpp"

namespace assets {

using engine::ecs::Entity;
using engine::render::Mesh;

std::array<ShellLook, 2> shell_looks(std::uint8_t kind, float scale) {
    // NaN needs its own test, since std::max(NaN, 0.3f) compares false and returns the NaN.
    const float t = std::isnan(scale) ? 0.3f : std::max(scale, 0.3f);
    switch (kind) {
    case 0:
        // Dividing by the owner's scale keeps the rim about equally thick on small and large
        // figures: at scale 1 the shells grow to 1.1 and 1.04, at 2 to 1.05 and 1.02. At the floor
        // of 0.3 they reach about 1.33 and 1.13.
        return {ShellLook{1.0f + 0.1f / t, {0.1f, 0.01f, 0.0f}}, ShellLook{1.0f + 0.04f / t, {0.7f, 0.07f, 0.0f}}};
    case 1:
        return {ShellLook{1.2f, {0.02f, 0.1f, 0.0f}}, ShellLook{1.08f, {0.16f, 0.7f, 0.0f}}};
    default:
        return {ShellLook{1.0f + 0.1f / t, {0.1f, 0.08f, 0.01f}}, ShellLook{1.0f + 0.04f / t, {0.7f, 0.58f, 0.12f}}};
    }
}

// Returns the shells without attaching them; edges moves only those that the caller puts in an
// Edge component on the owner.
std::vector<EdgeShell> Loader::edge(engine::ecs::Commands& commands, Entity owner, const Animated& animated,
                                    std::uint8_t kind, float scale) {
    const auto looks = shell_looks(kind, scale);
    const auto pose = animated.pose();
    std::vector<EdgeShell> out;
    for (std::size_t pi = 0; pi < animated.parts.size(); ++pi) {
        const PartMeshes& pm = animated.parts[pi];
        if (!pm.part.model) continue;
        // This first pose is unscaled and unpushed, so a new shell coincides with the figure until
        // edges first rewrites it.
        const auto bones = pm.part.posed(pose, 0, 0.0f);
        const std::size_t n = std::min(pm.part.model->meshes.size(), pm.meshes.size());
        for (std::size_t k = 0; k < n; ++k) {
            // An empty handle marks a mesh that gets no shell, so the index k is stored with each
            // shell rather than implied by its place in the list.
            if (!pm.meshes[k]) continue;
            const vorn::BmdMesh& mesh = pm.part.model->meshes[k];
            const auto path = texture_path(pm.part.folder, mesh.texture);
            // The prefix keeps this additive material apart from others stored for the same path.
            // The colour is not part of the key because the tint lies in the vertex colours, so
            // both shells and all kinds share one material.
            const std::string key = "edge:" + path.string();
            MaterialHandle material;
            if (auto it = cache.materials.find(key); it != cache.materials.end()) {
                material = it->second;
            } else {
                engine::render::StandardMaterial m = common_material();
                // Without a texture the material is still made and cached, so later outlines of
                // this path do not look for the picture again.
                if (const auto tex = model_texture(path)) m.base_color_texture = tex->image;
                m.alpha_mode = engine::render::AlphaMode::Add;
                m.double_sided = false;
                material = materials.add(std::move(m));
                cache.materials.emplace(key, material);
            }
            for (const ShellLook& look : looks) {
                const vorn::Skinned posed = vorn::skin(mesh, bones);
                // Each shell needs a mesh of its own because the two are re-posed at different
                // scales. The UVs and colours set here stay for good: edges rewrites just
                // positions and normals, in the same corner order.
                Mesh shell = tri_mesh(posed.positions, posed.normals, posed.uvs);
                std::fill(shell.colors.begin(), shell.colors.end(), glm::vec4(look.colour, 1.0f));
                const MeshHandle handle = meshes.add(std::move(shell));
                // The identity transform under the owner puts the vertices in the owner's model
                // space, which edges relies on when it converts the push. Culling is off since the
                // vertices move away from where they were built.
                const Entity e = commands
                                     .spawn(engine::render::Mesh3d{handle}, engine::render::MeshMaterial3d{material},
                                            engine::render::NoFrustumCulling{}, engine::render::Transform{},
                                            engine::render::Visibility::Inherited, engine::ecs::ChildOf{owner})
                                     .id();
                out.push_back({handle, e, pi, k, look.scale});
            }
        }
    }
    return out;
}

void edges(engine::ecs::Res<Time> time, engine::ecs::ResMut<engine::asset::Assets<Mesh>> meshes,
           engine::ecs::Query<const Animated, const Edge, const engine::render::GlobalTransform> outlined,
           PushCamera camera, engine::ecs::Local<deform::Posed> scratch) {
    const auto* cam = camera.try_single();
    if (!cam) return;
    const glm::vec3 back = glm::vec3(cam->matrix[2]);
    const float len = glm::length(back);
    // Written as a negated comparison so that NaN is refused along with zero.
    if (!(len > 0.0f) || !std::isfinite(len)) return;
    // The third column is the camera's backward axis, hence the minus sign. Dividing by its length
    // removes any camera scale: (0, 0, 2) gives a push of (0, 0, -45).
    const glm::vec3 push = back / len * -45.0f;
    const float t = time->elapsed_secs();
    // Declared outside the loops so their storage is reused from shell to shell.
    std::vector<glm::mat4> bones, grown;

    for (auto [a, edge, global] : outlined) {
        // The shells live in the owner's model space; a transform without an inverse (a zero
        // scale) leaves them as they were, since nothing of the figure shows then.
        const glm::mat3 linear(global.matrix);
        if (!(std::fabs(glm::determinant(linear)) > 0.0f)) continue;
        // The owner's transform will be applied again when the shell is drawn, so the push is
        // undone by it first: an owner scaled by 2 gets 22.5 units here, which come out as 45 in
        // the world.
        const glm::vec3 local = glm::inverse(linear) * push;
        // A determinant just above zero passes the test before, yet its inverse can overflow.
        if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) continue;
        const auto pose = a.pose();
        for (const EdgeShell& s : edge.shells) {
            // The indices date from when the outline was built, while the owner's parts or their
            // models may have changed since; a shell that no longer matches keeps its last shape.
            if (s.part >= a.parts.size()) continue;
            const Part& part = a.parts[s.part].part;
            if (!part.model || s.mesh_index >= part.model->meshes.size()) continue;
            Mesh* out = meshes->try_get_mut(s.mesh);
            if (!out) continue;
            // A part may run its own action and frame, so both are asked for per shell to keep the
            // rim in step with the part it surrounds.
            const ActionFrame af = part.own_pose(a, t);
            part.posed_into(pose, af.action, af.frame, bones);
            deform::scaled(bones, s.scale, grown);
            const vorn::BmdMesh& mesh = part.model->meshes[s.mesh_index];
            // The scratch is overwritten for each shell, so its corners must be copied out before
            // the next one.
            deform::pose(mesh, grown, *scratch);
            const std::size_t n = mesh.corners.size();
            // Resized before the calls below, which take the lists as spans and fill just the
            // length they find.
            out->positions.resize(n);
            out->normals.resize(n);
            // The push is added after the bones have acted, so neither their rotation nor the
            // shell's growth alters it.
            deform::corner_positions(mesh, *scratch, local, out->positions);
            deform::corner_normals(mesh, *scratch, out->normals);
        }
    }
}

}  // namespace assets
