// Cloud sprites: the seeded scatter of the map build and the per-frame turning. The build
// makes each sprite's eleven fade materials once per emitter kind; the turning system only
// swaps handles, so a steady sky writes nothing but transforms.
#include "world/clouds.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "vocab/world/world.hpp"
#include "vocab/world/rotation.hpp"

namespace world {

namespace {

// A row's place among the rows of its world becomes the sprite's material index, so order matters.
// Type 7 in folder 19 matches the second row: kind 7 - 6 = 1, and 10 clouds because 7 is at most
// 8. Type 12 matches the third row, keeps kind 7 and gets 7 clouds.
constexpr CloudEmitter EMITTERS[] = {
    {11, 0, 5, false, 0, 2, 20, 10, {0.1f, 0.1f, 0.1f}, false},     // Vazeri: kind = type
    {19, 6, 11, false, 6, 8, 10, 5, {0.05f, 0.05f, 0.1f}, false},  // kind = type - 6
    {19, 12, 12, true, 7, 12, 7, 7, {0.3f, 0.3f, 0.3f}, true},     // the dark cloud
};
static_assert(std::size(EMITTERS) == 3);

// Step 10 is reached only at the enhanced fade cap, 1.25 x 8 = 10. A higher cap needs more steps
// here, since turn_clouds skips a sprite whose step has no material.
constexpr std::size_t STEPS = 11;  // fade steps 0 to 10
constexpr float SIDE = 128.0f;     // the sprite rectangle, world units

}  // namespace

std::span<const CloudEmitter> cloud_emitters() { return EMITTERS; }

std::vector<const CloudEmitter*> cloud_emitters_of(std::uint32_t world) {
    std::vector<const CloudEmitter*> out;
    // By reference, because the address is kept: the pointers lead into the static table and
    // outlive the returned vector.
    for (const CloudEmitter& e : EMITTERS)
        if (e.world == world) out.push_back(&e);
    return out;
}

std::vector<CloudPlace> scatter_clouds(std::uint32_t world, std::span<const vorn::MapObj> objects) {
    std::vector<CloudPlace> out;
    // The start state is fixed, so the same objects in the same order give the same clouds on
    // every build.
    CloudRandom rng;  // one generator per build, carried over every entry and object
    const auto entries = cloud_emitters_of(world);
    // Entries are the outer loop, so in folder 19 the clouds of types 6 to 11 take their random
    // numbers before the first dark cloud does.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CloudEmitter& e = *entries[i];
        for (const vorn::MapObj& o : objects) {
            if (o.kind < e.first || o.kind > e.last) continue;
            const std::int16_t k = e.kind_of(o.kind);
            const std::uint32_t count = e.count_of(o.kind);
            for (std::uint32_t n = 0; n < count; ++n) {
                float f[7];
                // Seven draws per cloud, whether or not its kind uses them differently; one more
                // or fewer would shift every later cloud. Values run from 0 to 0.9999.
                for (float& v : f) v = rng.fraction();
                CloudPlace p;
                // The index among this world's entries, not the emitter kind k: place_clouds
                // builds its material lists from the same entries in the same order.
                p.cloud.kind = std::uint32_t(i);
                p.cloud.at = {o.position.x - 250 + 500 * f[0], o.position.y - 250 + 500 * f[1],
                              o.position.z + 20 + 20 * f[2]};
                float sign;
                // Kinds 1 and 4 turn one way, 2 and 5 the other; the rest, the dark cloud's 7
                // included, alternate from sprite to sprite.
                switch (k) {
                    case 1: case 4: sign = 20; break;
                    case 2: case 5: sign = -20; break;
                    default: sign = n % 2 == 0 ? 20.0f : -20.0f;
                }
                // With object scale 1 and a draw of 0.5 this is 20 x (1 + 0.15) = 23 degrees per
                // second.
                p.cloud.spin = sign * (o.scale + 0.3f * f[3]);
                p.cloud.angle = 360 * f[4];
                p.cloud.bob = 1000 * f[5];
                p.cloud.anchor = o.position;
                p.scale = 1.8f + 0.2f * f[6];
                out.push_back(p);
            }
        }
    }
    return out;
}

engine::render::StandardMaterial cloud_fade(const CloudEmitter& e, int step, std::optional<assets::ImageHandle> plain,
                                            std::optional<assets::ImageHandle> inverted) {
    using namespace engine::render;
    // Each step adds an eighth, so step 8 is the table colour at full strength and step 10 is 1.25
    // times it.
    const float s = float(step) * 0.125f;
    StandardMaterial m;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    m.fog_enabled = true;
    // A dark cloud fades through alpha and reads only the first colour channel: 0.3 gives alpha
    // 0.3 at step 8 and 0.375 at step 10. The others fade through their colour, since black adds
    // nothing.
    if (e.dark) {
        m.base_color = Color::linear(1, 1, 1, std::min(s * e.colour[0], 1.0f));
        m.base_color_texture = plain;
        m.alpha_mode = AlphaMode::Multiply;
    } else {
        m.base_color = Color::linear(s * e.colour[0], s * e.colour[1], s * e.colour[2], 1);
        m.base_color_texture = inverted;
        m.alpha_mode = AlphaMode::Add;
    }
    return m;
}

std::size_t place_clouds(engine::ecs::Commands& commands, assets::Loader& loader, std::uint32_t world,
                         std::span<const vorn::MapObj> objects, engine::ecs::Entity root) {
    using namespace engine::render;
    const auto entries = cloud_emitters_of(world);
    // Without emitters no CloudFades is inserted here, which is why turn_clouds takes that
    // resource as optional.
    if (entries.empty()) return 0;
    const auto path = vorn::data_dir() / "Effect/clouds.OZJ";
    // A texture that fails to load stays empty; the materials and sprites are still made,
    // untextured.
    std::optional<assets::ImageHandle> plain, inverted;
    if (auto t = loader.load(path, false)) plain = t->image;
    if (auto t = loader.inverted(path)) inverted = t->image;
    CloudFades fades;
    for (const CloudEmitter* e : entries) {
        auto& steps = fades.kinds.emplace_back();
        for (int s = 0; s < int(STEPS); ++s) steps.push_back(loader.materials.add(cloud_fade(*e, s, plain, inverted)));
    }
    const auto quad = loader.meshes.add(rectangle(SIDE, SIDE));
    const auto placed = scatter_clouds(world, objects);
    for (const CloudPlace& p : placed) {
        Transform t = Transform::from_translation(p.cloud.at);
        t.scale = glm::vec3(p.scale);
        // Hidden with the step 0 material matches the starting fade of 0; turn_clouds reveals the
        // sprite once its fade reaches 0.125.
        commands.spawn(Mesh3d{quad}, MeshMaterial3d{fades.kinds[p.cloud.kind][0]}, t, p.cloud, Visibility::Hidden,
                       engine::ecs::ChildOf{root}, MapPart{});
    }
    engine::log::info("world: {} cloud sprites from the map's emitters (folder {})", placed.size(), world);
    commands.insert_resource(std::move(fades));
    return placed.size();
}

// [SECTION] Turning

float next_fade(float fade, float seen, float t, float dt, bool enhanced) {
    const float cap = enhanced ? 1.25f : 1.0f;
    // A never-seen cloud has seen = -inf, so t - seen is infinite and the first test fails. The
    // finite test keeps it out of the enhanced branch too, until its emitter has been in view
    // once.
    if (t - seen < 2.0f || (enhanced && std::isfinite(seen))) return std::min(fade + dt, cap);
    return std::max(fade - dt / 1.5f, 0.0f);
}

std::size_t fade_step(float fade) {
    const float k = fade * 8.0f;
    return k > 0 ? std::size_t(k) : 0;
}

bool in_view(const glm::mat4& clip_from_world, glm::vec3 world) {
    const glm::vec4 clip = clip_from_world * glm::vec4(world, 1.0f);
    // Points level with or behind the camera have no usable projection, and dividing by their w
    // would mirror them into view. The negated form also rejects NaN.
    if (!(clip.w > 0)) return false;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // The engine's clip depth runs -1..1; the test wants it as 0..1.
    const float depth = ndc.z * 0.5f + 0.5f;
    return ndc.x >= -1 && ndc.x <= 1 && ndc.y >= -1 && ndc.y <= 1 && depth >= 0 && depth <= 1;
}

void turn_clouds(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
                 std::optional<engine::ecs::Res<menu::Menu>> menu,
                 engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                    engine::ecs::With<player::OrbitCam>> cams,
                 engine::ecs::Query<const engine::render::GlobalTransform> globals,
                 std::optional<engine::ecs::Res<CloudFades>> fades,
                 engine::ecs::Query<engine::ecs::Mut<Cloud>, engine::ecs::Mut<engine::render::Transform>,
                                    engine::ecs::Mut<engine::render::Visibility>,
                                    engine::ecs::Mut<engine::render::MeshMaterial3d>> clouds,
                 engine::ecs::Local<bool> told_steps, engine::ecs::Local<std::optional<bool>> told_enhanced) {
    using engine::render::Visibility;
    if (!fades || clouds.empty()) return;
    const auto cam = cams.try_single();
    if (!cam) return;
    const auto& [camera, cam_global] = *cam;
    const Map& m = *map;
    const bool vazeri = m.info.world == 11;
    const bool enhanced = vazeri && menu && (**menu).enhanced_effects;
    // The remembered value starts empty and so differs from either setting: the line is logged on
    // the first run, then only when the setting flips.
    if (vazeri && *told_enhanced != enhanced) {
        *told_enhanced = enhanced;
        engine::log::info("world: Vazeri clouds {}", enhanced ? "kept and brighter (enhanced)" : "as vanilla");
    }
    glm::mat4 root(1.0f);
    if (const auto* g = globals.try_get(m.root)) root = g->matrix;
    // Undoes the map root's turn before applying the camera's, because the sprite's rotation is
    // local to the root. Combined with the root again, it leaves the quad parallel to the screen.
    const glm::quat facing = glm::conjugate(world::rotation_of(root)) * world::rotation_of(cam_global.matrix);
    const glm::mat4 clip_from_world = camera.computed_projection * glm::inverse(cam_global.matrix);
    const float t = time->elapsed_secs(), t_ms = 1000.0f * t, dt = time->delta_secs();
    const auto& kinds = (**fades).kinds;
    // Offsets from the anchor in the map's frame; one probe in view is enough, so an emitter just
    // past the screen edge can still count as seen.
    static constexpr glm::vec3 PROBES[] = {{0, 0, 0}, {-40, -40, 0}, {40, 40, 80}};
    for (auto [cloud, transform, visibility, material] : clouds) {
        // The seen time and fade change nearly every frame; writing them around change detection
        // keeps the component from being marked as changed each time.
        Cloud& c = cloud.bypass_change_detection();
        for (const glm::vec3& probe : PROBES) {
            if (in_view(clip_from_world, glm::vec3(root * glm::vec4(c.anchor + probe, 1.0f)))) {
                c.seen = t;
                break;
            }
        }
        c.fade = next_fade(c.fade, c.seen, t, dt, enhanced);
        const std::size_t k = fade_step(c.fade);
        if (c.kind >= kinds.size() || k >= kinds[c.kind].size()) continue;
        const assets::MaterialHandle want = kinds[c.kind][k];
        // Compared through read() first, so the material is marked as changed only when the sprite
        // moves to another step.
        if (material.read().material != want) material->material = want;
        if (k >= 4 && !*told_steps) {
            *told_steps = true;
            engine::log::info("world: {} clouds fade in and out over {} steps", vazeri ? "Vazeri" : "Zeruz Ozedar", 8);
        }
        (void)visibility.set_if_neq(k == 0 ? Visibility::Hidden : Visibility::Inherited);
        // Computed from total time rather than added up per frame, so the frame rate does not
        // affect the spin.
        const float turn = c.angle + t_ms * c.spin / 1000.0f;
        transform->rotation = facing * glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1));
        // Swings 20 units either side of the home height, once in about 31 seconds (2 pi x 5000
        // ms). The home position itself is never changed, so no drift builds up.
        transform->translation = {c.at.x, c.at.y, c.at.z + 20.0f * std::sin((c.bob + t_ms) / 5000.0f)};
    }
}

}  // namespace world
