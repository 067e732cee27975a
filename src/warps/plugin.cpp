// The warp effect's plug-in and its three systems.
#include "warps/plugin.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "assets/texture.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/world/map.hpp"
#include "vorn/bmd.hpp"
#include "vorn/files.hpp"
#include "warps/warps.hpp"

namespace warps {

using namespace engine::ecs;
using engine::render::Color;

// [SECTION] Pure parts

std::uint32_t step(std::uint32_t& s) {
    // The order and the shift widths fix the sequence, and with it the look of the layers. A state
    // of 0 would stay 0 for good, so the seed must be nonzero; a nonzero state never turns into 0.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// The first draw sets the scale and the second the speed; swapping them changes the look of each
// glow layer.
std::pair<float, float> glow_values(std::uint32_t& state) {
    const float r1 = float(step(state) % 10000) / 10000;
    const float r2 = float(step(state) % 10000) / 10000;
    // Scale runs from 1.3 to 1.79 in steps of 0.01 and speed from 0 to 7.9 in steps of 0.1. Draws
    // of 0.5 and 0.5 give floor(25) / 100 + 1.3 = 1.55 and floor(40) / 10 = 4.
    return {std::floor(r1 * 50) / 100 + 1.3f, std::floor(r2 * 80) / 10};
}

glm::quat turn(float angle) {
    // Quaternions take half angles, in radians: h is half the spin and t, 5 degrees, half the 10
    // degree tilt. The result is the tilt times the spin, so at angle 0 only the tilt is left:
    // (cos 5, 0, 0, sin 5).
    const float h = angle / 2 * std::numbers::pi_v<float> / 180;
    const float t = 5 * std::numbers::pi_v<float> / 180;
    // glm takes w first.
    return glm::normalize(glm::quat(std::cos(t) * std::cos(h), -std::sin(t) * std::sin(h), std::cos(t) * std::sin(h),
                                    std::sin(t) * std::cos(h)));
}

glm::vec3 glow(glm::vec3 light, double ms) {
    // Each channel swings between -0.19 and +0.21 at its own rate, with periods of about 3.7, 5.7
    // and 4.8 s for red, green and blue, so the tint drifts and does not pulse as one. The sines
    // are taken in double because ms keeps growing and a float would lose the fine steps.
    const glm::vec3 flicker{float(0.2 * std::sin(ms * 0.0017) + 0.01), float(0.2 * std::sin(ms * 0.0011) + 0.01),
                            float(0.2 * std::sin(ms * 0.0013) + 0.01)};
    return glm::clamp(light + flicker, glm::vec3(0), glm::vec3(1));
}

// [SECTION] Systems

namespace {

using Placed = Query<Entity, With<Warp>>;
using Spinning = Query<Mut<Warp>, Mut<engine::render::Transform>>;

engine::render::StandardMaterial material(std::optional<assets::Tex> tex, bool multiply) {
    engine::render::StandardMaterial m;
    if (tex) m.base_color_texture = tex->image;
    // A glow layer starts black, which adds nothing to the scene, and gets its colour from spin.
    // The multiply layer keeps this colour, since spin passes it over.
    m.base_color = multiply ? Color::linear(1, 1, 1, 0.8f) : Color::linear(0, 0, 0, 1);
    m.alpha_mode = multiply ? engine::render::AlphaMode::Multiply : engine::render::AlphaMode::Add;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    m.fog_enabled = true;
    return m;
}

void place(Commands commands, assets::Loader loader, Res<world::Map> map, Placed placed) {
    // Everything is rebuilt on a change of the map resource. The old roots go first, so a change
    // that stays on the same map does not stack a second set.
    if (!map.is_changed()) return;
    for (const Entity e : placed) commands.entity(e).despawn();
    if (map->number != MAP) return;
    const glm::vec3 light = map->light_at(X, Y);
    // Starting from the same seed at each placing gives the layers the same scales and speeds
    // every time.
    std::uint32_t state = SEED;
    for (const Layer& layer : LAYERS) {
        const auto model = loader.bmd(layer.model);
        if (!model) {
            engine::log::warn("warps: no {}", layer.model);
            continue;
        }
        // The multiply layer takes no draw. A glow layer whose model is missing takes none either,
        // so the layers after it get the values it would have had.
        const auto [scale, speed] = layer.multiply ? std::pair{0.9f, 0.0f} : glow_values(state);
        engine::render::Transform t = engine::render::Transform::from_translation({X, Y + layer.rise, HEIGHT});
        t.scale = glm::vec3(scale);
        const Entity root = commands.spawn(t, engine::render::Visibility::Inherited, ChildOf{map->root}).id();
        const std::vector<glm::mat4> bones = (*model)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
        Warp warp{{}, 0, speed, scale, light, layer.multiply};
        for (const vorn::BmdMesh& mesh : (*model)->meshes) {
            // The pose is worked into the vertices once; from then on the layer moves only through
            // its root's transform.
            const vorn::Skinned posed = vorn::skin(mesh, bones);
            const auto path = assets::texture_path(vorn::data_dir() / "NPC", mesh.texture);
            const auto tex = layer.multiply ? loader.inverted(path) : loader.load(path, false);
            const auto handle = loader.materials.add(material(tex, layer.multiply));
            const auto m = loader.meshes.add(assets::tri_mesh(posed.positions, posed.normals, posed.uvs));
            commands.spawn(engine::render::Mesh3d{m}, engine::render::MeshMaterial3d{handle},
                           engine::render::Transform{}, engine::render::Visibility::Inherited, ChildOf{root});
            warp.materials.push_back(handle);
        }
        // Inserted after the loop, when the list of material handles is complete; spin needs them
        // to tint the layer.
        commands.entity(root).insert(std::move(warp));
    }
    const float ground = map->terrain.height_at(X, Y);
    // The tile and the numbers in this text are written by hand from X / 100, Y / 100, LAYERS and
    // HEIGHT, so change them together.
    engine::log::info("warps: Noria's Aida warp at tile (223, 30), 5 effects 350 up, ground {}, light ({}, {}, {})",
                      ground, light.x, light.y, light.z);
}

void spin(Res<engine::time::Time<>> time, Spinning warps, ResMut<assets::Materials> materials) {
    // Speeds are in degrees per 1/25 s. With speed 3.5 and a 0.02 s frame, t is 0.5 and the layer
    // turns (3.5 + 4) * 0.5 = 3.75 degrees. The multiply layer, with speed 0, makes 100 degrees a
    // second.
    const float t = time->delta_secs() * 25;
    const double ms = time->elapsed_secs_f64() * 1000;
    for (auto [warp, transform] : warps) {
        // The wrap at 360 keeps the float small, so the steps stay precise however long the map is
        // open.
        warp->angle = std::fmod(warp.read().angle + (warp.read().speed + 4) * t, 360.0f);
        transform->rotation = turn(warp.read().angle);
        transform->scale = glm::vec3(warp.read().scale);
        if (warp.read().multiply || warp.read().materials.empty()) continue;
        const glm::vec3 c = glow(warp.read().light, ms);
        for (const auto& h : warp.read().materials)
            if (auto* m = materials->try_get_mut(h)) m->base_color = Color::linear(c.r, c.g, c.b, 1.0f);
    }
}

void clear(Commands commands, Placed placed) {
    for (const Entity e : placed) commands.entity(e).despawn();
}

}  // namespace

void WarpsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_systems(Update, systems(place, spin).chain().run_if(in_state(login::Screen::Playing)));
    // place and spin stop running outside play, so the layers have to be removed here.
    app.add_systems(OnExit(login::Screen::Playing), clear);
}

}  // namespace warps
