// touch::draw_lock and its pure parts: the marked actor, the mark's motion, size, pulse and
// its three draped shapes.
#include "touch/lock.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "aim_touch/aim_touch.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "vocab/aim_touch/aim.hpp"

namespace touch {

using engine::render::Visibility;

// A drag takes precedence over the lock and needs both a target finger and a flicked actor.
// Without the flick, the locked actor stays marked. The lock counts only with tag 1.
std::optional<Marked> marked(const Fingers& f) {
    if (f.target_finger && f.flick) return Marked{*f.flick, true};
    if (f.lock.tag == 1) return Marked{f.lock.id, false};
    return std::nullopt;
}

// Without a found actor the mark stays at its last point and a full one fades in 0.15 s. The actor
// is forgotten only at zero, so one found again sooner keeps its `since` and doesn't pop a second
// time.
void lock_step(LockMemory& m, std::optional<Found> found, float dt, float t) {
    if (!found) {
        m.v = std::max(m.v - dt / 0.15f, 0.0f);
        if (m.v <= 0) m.actor.reset();
        return;
    }
    // A nearly invisible mark jumps to the actor, so it doesn't slide in from where the previous
    // one faded out.
    if (m.v < 0.05f) m.at = found->at;
    if (m.actor != found->id) {
        m.actor = found->id;
        m.since = t;
    }
    // The exponential makes the glide independent of the frame rate: at dt = 1/60 it covers about
    // 31% of the remaining distance, and a long frame can't overshoot.
    m.at += (found->at - m.at) * (1 - std::exp(-22 * dt));
    m.v = std::min(m.v + dt / 0.12f, 1.0f);
}

// The cubic ease gives 60 * 1.7 = 102 units at `since`, about 65 after 0.1 s (p = 0.5) and 60 from
// 0.2 s on.
float lock_radius(float t, float since) {
    const float p = 1 - std::min(std::max((t - since) / 0.2f, 0.0f), 1.0f);
    return 0.6f * 100.0f * (1 + 0.7f * p * p * p);
}

// Breathing runs between 0.70 and 1.0, one cycle in about 1.8 s.
float lock_pulse(bool pointing, float t) { return pointing ? 0.65f : 0.85f + 0.15f * std::sin(3.5f * t); }

// The meshes stand in the order of LOCK_PARTS, which draw_lock relies on when it pairs them with
// the spawned parts by index.
std::array<aim_touch::Mesh2, 3> lock_geometry(glm::vec2 c, float r, float t, const aim_touch::Height& h) {
    std::array<aim_touch::Mesh2, 3> m;
    for (std::size_t i = 0; i < m.size(); ++i) m[i].lift = LOCK_PARTS[i].lift;
    const std::vector<glm::vec2> rim = aim_touch::circle(c, r, 32);
    for (std::size_t k = 0; k + 1 < rim.size(); ++k) m[0].tri({c, rim[k], rim[k + 1]}, h);
    m[1].band(aim_touch::circle(c, r, 48), h, 0.012f);
    // Four arrowheads a quarter turn apart point inwards, turning at 0.6 rad/s. With r = 60 the
    // tip lies 67 units from the centre and the 20-unit-wide base 87.
    for (int k = 0; k < 4; ++k) {
        const float a = 0.6f * t + float(k) * std::numbers::pi_v<float> / 2;
        const glm::vec2 d{std::cos(a), std::sin(a)}, n = glm::vec2{-std::sin(a), std::cos(a)} * 10.0f;
        const glm::vec2 base = c + d * (r + 0.27f * 100.0f);
        m[2].tri({c + d * (r + 7), base + n, base - n}, h);
    }
    return m;
}

namespace {

void make_parts(engine::ecs::Commands& commands, engine::ecs::Entity root, engine::asset::Assets<engine::render::Mesh>& meshes,
                engine::asset::Assets<engine::render::StandardMaterial>& materials) {
    for (const LockPartRow& row : LOCK_PARTS) {
        const aim_touch::PartRow look{row.part, row.lift, LOCK_COLOUR, LOCK_COLOUR, false};
        // The parts start hidden with empty meshes. Their vertices are later written in map
        // coordinates under an identity transform, and culling is off, so visibility doesn't
        // depend on bounds.
        commands.spawn(LockMark{row.part}, engine::render::Mesh3d{aim_touch::empty_mesh(meshes)},
                       engine::render::MeshMaterial3d{materials.add(aim_touch::part_material(look, false))},
                       engine::render::Transform{}, Visibility::Hidden, engine::render::NoFrustumCulling{},
                       engine::ecs::ChildOf{root});
    }
}

// The named actor's ground point in the map frame, when it is in view.
std::optional<Found> find(const LockWorld& w, std::optional<Marked> named) {
    if (!named) return std::nullopt;
    glm::mat4 to_map{1.0f};
    // Undoing the root's transform gives the coordinates the parts need as its children. Without a
    // global transform on the root, world coordinates are used as they are. The caller must have
    // checked that the map exists.
    if (auto root = w.globals.try_get((*w.map)->root)) to_map = glm::inverse((*root).matrix);
    for (auto [actor, g] : w.actors) {
        if (actor.id != named->id) continue;
        const glm::vec4 p = to_map * glm::vec4(g.translation(), 1.0f);
        return Found{actor.id, {p.x, p.y}};
    }
    return std::nullopt;
}

}  // namespace

void draw_lock(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers, LockWorld world,
               std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>>> meshes,
               std::optional<engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>>> materials,
               LockParts parts, engine::ecs::Local<LockMemory> memory) {
    if (!world.time || !world.map || !meshes || !materials) return;
    // The spawn is queued through commands, so drawing starts on a later run, once the query finds
    // the parts.
    if (parts.empty()) {
        make_parts(commands, (*world.map)->root, **meshes, **materials);
        return;
    }
    const float dt = (*world.time)->delta_secs(), t = (*world.time)->elapsed_secs();
    const std::optional<Marked> named = marked(*fingers);
    LockMemory& m = *memory;
    lock_step(m, find(world, named), dt, t);
    // Decided after lock_step, so the mark is still drawn while it fades out with no actor named.
    const bool shown = m.v > 0;
    std::array<aim_touch::Mesh2, 3> built;
    float pulse = 0;
    if (shown) {
        const world::Map& map = **world.map;
        const aim_touch::Height height = [&map](float x, float y) { return map.terrain.height_at(x, y); };
        built = lock_geometry(m.at, lock_radius(t, m.since), t, height);
        pulse = lock_pulse(named && named->pointing, t);
    }
    for (auto [mark, mesh, material, vis] : parts) {
        vis.set_if_neq(shown ? Visibility::Visible : Visibility::Hidden);
        if (!shown) continue;
        const std::size_t i = std::min<std::size_t>(mark.part, std::size(LOCK_PARTS) - 1);
        if (engine::render::Mesh* out = (*meshes)->try_get_mut(mesh.mesh)) aim_touch::fill(*out, built[i]);
        engine::render::Color want = LOCK_COLOUR;
        // A full ring reaches alpha 0.85 at the peak of a breath and about 0.55 while pointing.
        want.a = LOCK_PARTS[i].weight * pulse * m.v;
        const engine::render::StandardMaterial* now = (*materials)->try_get(material.material);
        // The material is compared through read access first, so it is only opened for writing
        // when the colour differs.
        if (now && now->base_color != want) (*materials)->get_mut(material.material).base_color = want;
    }
}

}  // namespace touch
