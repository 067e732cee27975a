// The bone lights' build step and systems: attach once per actor, then shine every frame.
#include "bone_lights/plugin.hpp"

#include <optional>
#include <vector>

#include "bone_lights/systems.hpp"
#include "engine/app/app.hpp"
#include "vorn/files.hpp"

namespace bone_lights {

// Gives animated actors their glowing quads and keeps those quads on the bones. The attach system
// looks up an actor's rows by kind and spawns one child entity per row, carrying the row, its size
// in world units and a material. The shine system joins that child with its parent's pose,
// transform and fade, then writes the child's transform, visibility and material colour. The two
// are chained, so attach runs first.
void BoneLightsPlugin::build(engine::app::App& app) const {
    using engine::ecs::chain;
    app.add_systems(engine::app::Update, chain(attach, shine));
}

void attach(engine::ecs::Commands commands,
            Query<engine::ecs::Entity, const actors::Actor, engine::ecs::With<assets::Animated>, engine::ecs::Without<Lit>> fresh,
            assets::Loader loader, engine::ecs::Local<std::optional<assets::MeshHandle>> quad) {
    for (auto [e, actor] : fresh) {
        // Marked before the kind is looked at, so an actor without a kind or without lights also
        // leaves the query.
        commands.entity(e).insert(Lit{});
        if (!actor.kind) continue;
        for (const LightRow& row : lights_of(*actor.kind)) {
            const auto path = vorn::data_dir() / "Effect" / row.texture;
            const auto tex = loader.load(path, false);
            // A texture that fails to load counts as 64 x 64 pixels; with a scale of 0.5 its light
            // is 32 x 32 units.
            const glm::vec2 pixels = tex ? glm::vec2(float(tex->width), float(tex->height)) : glm::vec2(64);
            assets::MaterialHandle mat = loader.glow_material(path, assets::Sampling::LinearClamp);
            // A copy of its own, so its colour can pulse and fade alone.
            if (const auto* glow = loader.materials.try_get(mat)) mat = loader.materials.add(*glow);
            if (!*quad) *quad = loader.meshes.add(engine::render::rectangle(1, 1));
            commands.spawn(engine::render::Mesh3d{**quad}, engine::render::MeshMaterial3d{mat}, Transform{},
                           engine::render::Visibility::Inherited, engine::render::NoFrustumCulling{},
                           BoneLight{row, pixels * row.scale}, engine::ecs::ChildOf{e});
        }
    }
}

void shine(engine::ecs::Res<engine::time::Time<>> time, Query<const GlobalTransform, engine::ecs::With<player::OrbitCam>> cams,
           Query<const BoneLight, engine::ecs::Mut<Transform>, engine::ecs::Mut<engine::render::Visibility>,
                 const engine::render::MeshMaterial3d, const engine::ecs::ChildOf, engine::ecs::Without<assets::Animated>>
               lights,
           Query<const assets::Animated, const GlobalTransform, const Transform, engine::ecs::Opt<const assets::Fade>> parents,
           engine::ecs::ResMut<assets::Materials> materials, engine::ecs::Local<std::vector<glm::mat4>> pose) {
    const GlobalTransform* cam = cams.try_single();
    if (!cam) return;
    const float ms = float(time->elapsed_secs_f64() * 1000);
    const glm::quat view = world::rotation_of(cam->matrix);
    // A monster's lights sit side by side among its children: pose it once for all of them.
    std::optional<engine::ecs::Entity> posed;  // `pose` is the pose of this frame's entity, kept for its room
    for (auto [light, tf, vis, mat, link] : lights) {
        auto parent = parents.try_get(link.parent);
        if (!parent) continue;
        auto [anim, global, local, fade] = *parent;
        const float f = fade ? fade->alpha : 1.0f;
        const auto want = fade && fade->alpha < 0.01f ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
        if (vis.read() != want) *vis = want;
        // Lights of one parent that are not adjacent only cost a repeated pose. `posed` starts
        // empty each frame, so last frame's matrices are never reused.
        if (posed != link.parent) {
            anim.pose_into(*pose);
            posed = link.parent;
        }
        if (light.row.bone >= pose->size()) continue;
        Transform t;
        t.translation = glm::vec3((*pose)[light.row.bone] * glm::vec4(light.row.offset, 1));
        // Undoing the parent's world rotation leaves the camera's, so the quad faces the view. The
        // spin is applied first, about the quad's own z axis: 90 degrees per second gives 180
        // after 2000 ms.
        t.rotation = glm::inverse(world::rotation_of(global.matrix)) * view *
                     glm::angleAxis(glm::radians(light.row.spin * ms / 1000), glm::vec3(0, 0, 1));
        // Cancels the parent's scale, taken from x alone: a size of 32 under a scale of 2 is
        // stored as 16 and still shows as 32. The floor keeps the division away from zero.
        const float s = std::max(local.scale.x, 0.01f);
        t.scale = glm::vec3(light.size.x / s, light.size.y / s, 1);
        if (tf.read() != t) *tf = t;
        const float k = brightness(light.row, ms) * f;
        const auto colour = engine::render::Color::linear(light.row.colour.r * k, light.row.colour.g * k, light.row.colour.b * k, 1);
        if (const auto* now = materials.read().try_get(mat.material); now && now->base_color != colour)
            materials->get_mut(mat.material).base_color = colour;
    }
}

}  // namespace bone_lights
