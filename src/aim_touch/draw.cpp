// aim_touch::draw and its pure parts: the parts' materials, the flash, the drawn shape and its
// triangles on the ground.
#include <cmath>

#include <glm/geometric.hpp>

#include "aim_touch/aim_touch.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/log/log.hpp"
#include "skills/skills.hpp"

namespace aim_touch {

namespace log = engine::log;
using engine::render::Visibility;

engine::render::StandardMaterial part_material(const PartRow& row, bool bad) {
    engine::render::StandardMaterial m;
    m.base_color = bad ? row.bad : row.ok;
    m.unlit = true;
    m.double_sided = true;
    // Both faces are drawn, so the triangles show whichever way they wind; geometry builds the
    // arrow, the cone and the circles without matching their winding.
    m.cull_mode = std::nullopt;
    m.fog_enabled = false;
    m.alpha_mode = row.additive ? engine::render::AlphaMode::Add : engine::render::AlphaMode::Blend;
    return m;
}

engine::asset::Handle<engine::render::Mesh> empty_mesh(engine::asset::Assets<engine::render::Mesh>& meshes) {
    engine::render::Mesh empty;
    empty.indices = std::vector<std::uint32_t>{};
    return meshes.add(std::move(empty));
}

// Replaces the whole content of the mesh. The normals are sized from the positions just copied, so
// the two lists keep the same length.
void fill(engine::render::Mesh& m, const Mesh2& b) {
    m.positions.clear();
    for (const auto& p : b.positions) m.positions.emplace_back(p[0], p[1], p[2]);
    m.normals.assign(m.positions.size(), glm::vec3{0, 0, 1});
    m.indices = b.indices;
}

// [SECTION] The flash

Flash flash(Ping& p, const Aiming& aim, std::optional<float> c, glm::vec2 g, float now) {
    // A new finger starts a new flash. The current cast time is stored as already seen, so a cast
    // made before this aim does not ping, and dir starts at g, so the first frame does not count
    // as a turn.
    if (!p.finger || *p.finger != aim.finger) p = Ping{aim.finger, c, std::nullopt, std::nullopt, aim.at, g, false};
    if (c != p.cast_seen) {
        p.cast_seen = c;
        p.cast = true;
        p.pinged_at = now;
        log::info("aim: ping on the cast");
    }
    // The turn is measured from the direction stored at the start or at the last turn past 15
    // degrees, not from the last frame, so slow turns add up: 10 degrees and then 6 more make 16
    // and ping. The clamp keeps rounding from pushing the dot product outside the range of acos,
    // which would give NaN.
    if (p.dir) {
        const float degrees = std::acos(std::clamp(glm::dot(*p.dir, g), -1.0f, 1.0f)) * 57.29578f;
        if (degrees > 15) {
            p.dir = g;
            p.pinged_at = now;
        }
    }
    if (glm::distance(aim.at, p.last_at) > 1) p.moved_at = now;
    p.last_at = aim.at;
    Flash f;
    // Until the first cast the defaults stand: full glow, disc shown. After it the glow falls in a
    // line from the last ping, so 0.1 s later it is 0.75 and from 0.4 s on it is 0. The disc needs
    // a move of more than one unit between frames within the last 0.3 s.
    if (p.cast) {
        f.glow = p.pinged_at ? std::clamp(1 - (now - *p.pinged_at) / 0.4f, 0.0f, 1.0f) : 0.0f;
        f.fresh = p.moved_at && now - *p.moved_at < 0.3f;
    }
    return f;
}

// [SECTION] Shapes

Drawn drawn_shape(const Aiming& aim) {
    Drawn d{aim.shape, false};
    if (aim.shape.kind == Shape::Teleport) {
        // The teleport's own reach goes into b, which geometry draws as the range disc round the
        // hero.
        d.shape = {Shape::Area, 0, 0.8f, aim.shape.a, 0};
        d.cancelled = glm::distance(aim.at, aim.pad_at) <= aim.pad_radius;
    } else if (aim.shape.kind == Shape::Target) {
        d.shape = {Shape::Sweep, 0, 0.2f, 0.2f, aim.shape.a};
    }
    return d;
}

namespace {

// A fan of triangles from the first point over the consecutive others.
void fan(Mesh2& m, const std::vector<glm::vec2>& pts, const Height& h) {
    for (std::size_t k = 1; k + 1 < pts.size(); ++k) m.tri({pts[0], pts[k], pts[k + 1]}, h);
}

}  // namespace

// Shape sizes are in tiles of 100 units: an area of 0.8 gets a radius of 80 and an inner ring at
// 44. Parts left without triangles are hidden by draw, as the range disc is for a sweep.
std::array<Mesh2, 4> geometry(const Shape& shape, glm::vec2 q, glm::vec2 g, glm::vec2 hero, const Height& h) {
    std::array<Mesh2, 4> m;
    for (std::size_t i = 0; i < 4; ++i) m[i].lift = PARTS[i].lift;
    const glm::vec2 n{-g.y, g.x};
    if (shape.kind == Shape::Area) {
        const std::vector<glm::vec2> a = circle(q, shape.a * 100, 36);
        for (std::size_t k = 1; k + 1 < a.size(); ++k) m[0].tri({a[0], a[k], a[k + 1]}, h);
        m[1].band(a, h, 0.035f);
        m[1].band(circle(q, 0.55f * shape.a * 100, 36), h, 0.0245f);
        m[2].band(a, h, 0.2f);
        fan(m[3], circle(hero, shape.b * 100, 72), h);
        return m;
    }
    // This also keeps the division by len below away from zero.
    if (shape.kind != Shape::Sweep || !(shape.c > 0)) return m;
    const float a = shape.a, b = shape.b, len = shape.c;
    // A sweep starts at the centre of the hero's tile, not at the hero: x 1234 gives 1250.
    const glm::vec2 o = (glm::floor(hero / 100.0f) + 0.5f) * 100.0f;
    const auto at = [&](float along, float side) { return o + (along * g + side * n) * 100.0f; };
    std::vector<glm::vec2> outline;
    // Narrow sweeps become an arrow, wider ones a cone. With a and b 0.2 and len 3 the ratio is
    // 0.07, so the head is 1 tile long and the shaft ends at 2. The outline repeats b1 to close
    // itself.
    if (b / len <= 0.3f) {
        const float head = std::min(0.4f * len, 1.0f);
        const glm::vec2 b1 = at(0.99f, a), s1 = at(len - head, b), s2 = at(len - head, -b), b2 = at(0.99f, -a);
        const glm::vec2 h1 = at(len - head, b + 0.4f), t = at(len, 0), h2 = at(len - head, -(b + 0.4f));
        m[0].tri({b1, s1, s2}, h);
        m[0].tri({b1, s2, b2}, h);
        m[0].tri({h1, t, h2}, h);
        outline = {b1, s1, h1, t, h2, s2, b2, b1};
    } else {
        const float w = std::atan2(b, len);
        outline.push_back(at(0.99f, a));
        for (int i = 0; i <= 24; ++i) {
            // Runs from w through 0 at step 12 to -w at step 24, so the arc is even about the aim
            // direction.
            const float th = w - w * float(i) / 12;
            outline.push_back(o + len * (std::cos(th) * g + std::sin(th) * n) * 100.0f);
        }
        outline.push_back(at(0.99f, -a));
        fan(m[0], outline, h);
    }
    m[1].band(outline, h, 0.035f);
    m[2].band(outline, h, 0.2f);
    return m;
}

// [SECTION] The system

namespace {

float view_height(const engine::window::Window& w, const hud::Display& d) {
    if (!d.upright) return w.height();
    // For example, a width of 1600 gives 900, or 1200 on a tablet, but no more than the window's
    // height.
    return std::min(std::round(w.width() * (d.upright_tablet ? 0.75f : 0.5625f)), w.height());
}

void hide_all(AimParts& parts) {
    for (auto [aimer, mesh, material, vis] : parts) vis.set_if_neq(Visibility::Hidden);
}

}  // namespace

void draw(engine::ecs::Commands commands, engine::ecs::Res<Aiming> aiming, engine::ecs::ResMut<Ping> ping, AimGame game,
          std::optional<engine::ecs::ResMut<Meshes>> meshes, std::optional<engine::ecs::ResMut<Materials>> materials,
          AimParts parts) {
    if (!game.map || !meshes || !materials) return;
    const Aiming& aim = *aiming;
    const bool playing = game.screen && (*game.screen)->current == login::Screen::Playing;
    const bool aimed = playing && aim.shape.kind != Shape::None && aim.moved;
    // Runs whenever no parts exist. They spawn hidden with empty meshes, and drawing waits for a
    // later frame.
    if (parts.empty()) {
        for (const PartRow& row : PARTS) {
            const auto mesh = empty_mesh(**meshes);
            const Aimer a{row.part, (*materials)->add(part_material(row, false)), (*materials)->add(part_material(row, true)),
                          row.ok, row.bad};
            commands.spawn(a, engine::render::Mesh3d{mesh}, engine::render::MeshMaterial3d{a.ok}, engine::render::Transform{},
                           Visibility::Hidden, engine::render::NoFrustumCulling{}, engine::ecs::ChildOf{(*game.map)->root});
        }
        return;
    }
    const float now = game.time ? (*game.time)->elapsed_secs() : 0.0f;
    const engine::window::Window* win = game.window.try_single();
    std::optional<View> view;
    for (auto [cam, g] : game.cams) {
        view = View{cam.computed_projection, g.matrix, cam.logical_viewport_size()};
        break;
    }
    std::optional<glm::vec3> hero;
    for (const engine::render::GlobalTransform& g : game.hero) hero = g.translation();
    const world::Map& map = **game.map;
    const Height height = [&map](float x, float y) { return map.terrain.height_at(x, y); };
    std::optional<Resolved> r;
    if (aimed && win) r = resolve(aim, view, hero, &height, view_height(*win, *game.display));
    if (!r || !hero) {
        // Without this reset, a later aim with the same finger id would keep the old cast flag and
        // could start already faded.
        if (ping->finger || ping->cast || ping->dir) *ping = Ping{};
        hide_all(parts);
        return;
    }
    const std::optional<float> last_cast = game.skills ? (*game.skills)->last_cast : std::nullopt;
    const Flash f = flash(*ping, aim, last_cast, r->dir, now);
    const Drawn shape = drawn_shape(aim);
    // The map frame's y is the negated world z: a hero at z -500 stands at y 500.
    const std::array<Mesh2, 4> built = geometry(shape.shape, r->point, r->dir, {hero->x, -hero->z}, height);
    for (auto [aimer, mesh, material, vis] : parts) {
        const Mesh2& b = built[aimer.part % 4];
        if (b.indices.empty() || !(f.glow > 0) || (aimer.part == 3 && !f.fresh)) {
            vis.set_if_neq(Visibility::Hidden);
            continue;
        }
        fill((*meshes)->get_mut(mesh.mesh), b);
        Color ok = aimer.ok_colour, bad = aimer.bad_colour;
        // Fades from the stored full-strength colour, not from the material's current one, or the
        // fade would compound from frame to frame. Both materials are updated, so a switch to or
        // from cancelled keeps the same strength.
        ok.a *= f.glow;
        bad.a *= f.glow;
        if ((*materials)->get(aimer.ok).base_color != ok) (*materials)->get_mut(aimer.ok).base_color = ok;
        if ((*materials)->get(aimer.bad).base_color != bad) (*materials)->get_mut(aimer.bad).base_color = bad;
        const auto want = shape.cancelled ? aimer.bad : aimer.ok;
        if (material.read().material != want) material->material = want;
        vis.set_if_neq(Visibility::Visible);
    }
}

}  // namespace aim_touch
