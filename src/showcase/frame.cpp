// The showcase's framing: the orbit camera placed on the figure from zoom, rise and lift over
// a near-black clear colour, and the vignette, a full-window node whose UI material darkens
// everything outside an ellipse above the figure.
#include <cmath>

#include "engine/base/env.hpp"
#include "showcase/systems.hpp"
#include "vocab/windows/on_top.hpp"

namespace showcase {

namespace er = engine::render;
namespace eui = engine::ui;

// [SECTION] Camera

er::Color scene_colour() { return er::Color::srgb(11.0f / 255.0f, 12.0f / 255.0f, 14.0f / 255.0f, 1.0f); }

Transform aim_at(glm::vec3 figure, const Scene& scene) {
    // The focus shifts by lift along the ground diagonal (-1, 1): a lift of 10 moves x by -7.07
    // and y by +7.07, 10 in all.
    const float l = scene.lift * 0.70710677f;
    const glm::vec3 focus(figure.x - l, figure.y + l, figure.z);
    Transform t = player::cam_at(focus, -0.7853982f, scene.zoom);
    if (scene.rise <= 0) return t;
    const glm::vec3 back = t.rotation * glm::vec3(0, 0, 1);
    // With back.z near zero the view is almost level and the division below would throw the ground
    // point far away; below zero the camera looks up. Either way the unraised pose stands.
    if (back.z <= 0.01f) return t;
    // Where the line of sight meets z = 0: from height 10 with back (0.6, 0, 0.8) that is 7.5 to
    // the side. It is taken before the rise, so the higher camera tilts down onto the same spot.
    const glm::vec3 ground = t.translation - back * (t.translation.z / back.z);
    t.translation.z += scene.rise;
    return t.looking_at(ground, glm::vec3(0, 0, 1));
}

// Without<OrbitCam> keeps the figure query apart from the cameras, whose Transform is written
// here. With no figure the cameras keep their pose and only get the clear colour.
void aim(Res<Showcase> show, Cam cams, Query<const Transform, With<Figure>, Without<player::OrbitCam>> figures) {
    const Showcase& s = *show;
    std::optional<Transform> pose;
    if (s.figure)
        if (const Transform* f = figures.try_get(*s.figure)) pose = aim_at(f->translation, s.scene);
    for (auto [t, cam] : cams) {
        set_clear(cam, er::ClearColorConfig::custom(scene_colour()));
        if (pose) t.set_if_neq(*pose);
    }
}

// [SECTION] Vignette

namespace {

// The alpha formula is the same as veil_alpha's, so change both together. The uniform names must
// match the strings in material_of.
constexpr const char* VEIL_SHADER = R"(
uniform vec2 size;
uniform vec2 centre;
uniform vec2 radii;
uniform float clear;
uniform vec4 tint;
vec4 ui_fragment(vec2 uv, vec4 color) {
    vec2 d = (uv * size - centre) / max(radii, vec2(0.001));
    float a = clamp((length(d) - clear) / max(1.0 - clear, 0.0001), 0.0, 1.0);
    return vec4(tint.rgb, tint.a * a);
}
)";

eui::UiMaterial material_of(const Gradient& g, glm::vec2 size) {
    eui::UiMaterial m;
    m.fragment = VEIL_SHADER;
    m.uniforms = {{"size", size}, {"centre", g.centre}, {"radii", g.radii}, {"clear", g.clear},
                  {"tint", scene_colour().to_linear()}};
    return m;
}

}  // namespace

bool env_bare() { return env::present("VORN_SHOWCASE_BARE"); }

Gradient gradient_for(glm::vec2 at, float height, const Scene& scene) {
    // Screen y grows downwards, so the centre lies above the point. Both radii are percentages of
    // the height, not the width: height 1000 and a fade of 50, 40, 30 give radii 500 and 400 and a
    // clear part of 0.3.
    return {glm::vec2(at.x, at.y - 0.07f * height), glm::vec2(scene.fade[0], scene.fade[1]) * (height / 100.0f),
            scene.fade[2] / 100.0f};
}

float veil_alpha(const Gradient& g, glm::vec2 p) {
    const glm::vec2 d = (p - g.centre) / glm::max(g.radii, glm::vec2(0.001f));
    // With clear 0.4, a point at 0.7 of the radius gets 0.3 / 0.6 = 0.5. The 0.0001 floor avoids a
    // division by zero when clear is 1.
    return std::clamp((glm::length(d) - g.clear) / std::max(1.0f - g.clear, 0.0001f), 0.0f, 1.0f);
}

Entity spawn_veil(Commands& commands) {
    eui::Node node = eui::Node::absolute();
    node.left = node.top = eui::Val::px(0);
    node.width = node.height = eui::Val::percent(100);
    return commands.spawn(node, Veil{}, eui::GlobalZIndex{80}, windows::OnTop{}, eui::Pickable::ignore()).id();
}

void veil(Commands commands, Res<Showcase> show, CamView cams, FigureAt figures, PrimaryWindow windows, Veils veils,
          ResMut<engine::asset::Assets<eui::UiMaterial>> materials) {
    const Showcase& s = *show;
    if (!s.veil_node || !s.figure) return;
    const auto figure = figures.try_get(*s.figure);
    const engine::window::Window* w = windows.try_single();
    const auto node = veils.try_get(*s.veil_node);
    if (!figure || !w || !node) return;
    const er::GlobalTransform& at = std::get<1>(*figure);
    std::optional<glm::vec2> point;
    for (auto [g, cam] : cams) {
        if (!cam.is_active) continue;
        point = er::world_to_viewport(cam.computed_projection, g.matrix, cam.logical_viewport_size(), at.translation());
        break;
    }
    if (!point) return;
    const float height = float(w->physical_height()) / w->scale_factor();
    const Gradient want = gradient_for(*point, height, s.scene);
    auto [e, has_material, has] = *node;
    // The Gradient stored on the node records what was last drawn; while it equals the new one,
    // the material is left alone.
    if (has && *has == want && has_material) return;
    const glm::vec2 size(float(w->physical_width()) / w->scale_factor(), height);
    if (has_material) {
        // An existing material is rewritten in place, so a moving figure does not add an asset per
        // change.
        if (auto* m = materials->try_get_mut(has_material->material)) *m = material_of(want, size);
    } else {
        commands.entity(e).insert(eui::MaterialNode{materials->add(material_of(want, size))});
    }
    commands.entity(e).insert(want);
}

}  // namespace showcase
