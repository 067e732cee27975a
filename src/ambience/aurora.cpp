// The aurora: with enhanced effects the map's own aurora model is hidden and a sky of
// generated curtains hangs around it instead, drawn by the aurora shader, with a faint tint on
// the ground. Each cell of 600 units near an aurora object gets one curtain whose shape comes
// from the cell alone, so every client and every visit sees the same sky.
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "shaders/aurora.hpp"
#include "ambience/systems.hpp"
#include "engine/log/log.hpp"
#include "vorn/terrain.hpp"

namespace ambience {

namespace {

using engine::render::CustomMaterial;

constexpr int COLUMNS = 96;  // column spans; 97 columns of vertices
constexpr int ROWS = 4;      // five vertices a column
constexpr int REACH = 3;     // cells around an aurora object's own
constexpr float TINT_REACH = 3000;
constexpr glm::vec3 RAMP[] = {{0.15f, 1.0f, 0.45f}, {0.2f, 0.5f, 1.0f}, {0.6f, 0.15f, 1.0f}, {1.0f, 0.25f, 0.65f}};

// Both stages are built from one source, and the define selects the half to compile. GLSL wants
// the version line first, so the define can only follow it.
std::string stage(const char* define) {
    return std::string("#version 330 core\n#define ") + define + "\n" + std::string(shaders::AURORA);
}

// The inverse of a transform of uniform scale, as a transform.
Transform inverse_of(const Transform& t) {
    Transform inv;
    // Only the x scale is read, so a parent with uneven scale would not be undone. A zero scale
    // counts as 1 to avoid dividing by it.
    const float s = t.scale.x != 0 ? 1.0f / t.scale.x : 1.0f;
    inv.rotation = glm::inverse(t.rotation);
    inv.scale = glm::vec3(s);
    // Undoing p' = R(s p) + T gives p = R⁻¹(p' - T) / s; with no rotation, a scale of 2 and a
    // shift of 10, the inverse shift is -5.
    inv.translation = (inv.rotation * -t.translation) * s;
    return inv;
}

template <class Visible>
void show(Visible& v, Visibility want) {
    // Reads first and writes only on a difference, so a frame without a change leaves the
    // component untouched.
    if (v.read() != want) *v = want;
}

}  // namespace

// [SECTION] The material

CustomMaterial aurora_material(const AuroraMat& m) {
    using namespace engine::render;
    CustomMaterial c;
    c.vertex = stage("VERTEX");
    c.fragment = stage("FRAGMENT");
    // set_aurora_distance and aurora_distance find the value by the name "u_q", so a rename must
    // be made in all three places.
    c.uniforms = {{"u_p", m.p}, {"u_q", m.q}};
    c.alpha_mode = AlphaMode::Add;
    // Colour is added to the target at full strength, while the second triple keeps the target's
    // alpha as it was.
    c.blend = BlendState{{BlendFactor::One, BlendFactor::One, BlendOp::Add}, {BlendFactor::Zero, BlendFactor::One, BlendOp::Add}};
    c.cull_mode = std::nullopt;
    c.depth_write = false;
    return c;
}

// Replaces the whole vector, so y, z and w return to 0. A material without u_q is left alone.
void set_aurora_distance(CustomMaterial& m, float distance) {
    for (auto& [name, value] : m.uniforms)
        if (name == "u_q") value = glm::vec4(distance, 0, 0, 0);
}

float aurora_distance(const CustomMaterial& m) {
    for (const auto& [name, value] : m.uniforms)
        if (name == "u_q")
            if (const auto* q = std::get_if<glm::vec4>(&value)) return q->x;
    // With no u_q of the right type the distance reads as 0.
    return 0;
}

// [SECTION] Curtains

std::vector<CurtainCell> aurora_cells(std::span<const glm::vec3> objects) {
    std::vector<CurtainCell> out;
    for (const glm::vec3& o : objects) {
        // Floor rather than a plain cast, so that x = -10 lands in cell -1 and not 0. An object at
        // x = 1500 sits in cell 2 and reaches -1 to 5, of which 0 to 5 survive the bounds test.
        const auto cx = std::int32_t(std::floor(o.x / AURORA_CELL)), cy = std::int32_t(std::floor(o.y / AURORA_CELL));
        for (std::int32_t dy = -REACH; dy <= REACH; ++dy)
            for (std::int32_t dx = -REACH; dx <= REACH; ++dx) {
                const CurtainCell c{cx + dx, cy + dy};
                if (c.x >= 0 && c.x < AURORA_CELLS && c.y >= 0 && c.y < AURORA_CELLS) out.push_back(c);
            }
    }
    // unique drops only neighbouring duplicates, so the sort has to come first. Two objects in one
    // inner cell give 49 cells, not 98.
    std::ranges::sort(out);
    const auto [first, last] = std::ranges::unique(out);
    out.erase(first, last);
    return out;
}

std::uint32_t curtain_seed(CurtainCell c) {
    // The lowest bit keeps the seed non-zero, so draw never replaces it with its own; cell (0, 0)
    // gets 1. The products are unsigned and may wrap.
    return ((std::uint32_t(c.y) * 0x127409Fu) ^ (std::uint32_t(c.x) * 0x466F45Du)) | 1u;
}

CurtainMesh curtain_mesh(CurtainCell c, const vorn::Terrain& terrain) {
    std::uint32_t state = curtain_seed(c);
    // The order of the draws from here on is part of the shape: one added, removed or moved
    // changes the sky of every cell.
    for (int i = 0; i < 4; ++i) (void)draw(state, 1);
    const auto u = [&] { return draw(state, 1); };
    constexpr float TAU = 2 * std::numbers::pi_v<float>;
    // The base point falls anywhere inside the cell: column 3 with a draw of 0.5 gives 2100.
    const float bx = (u() + float(c.x)) * AURORA_CELL;
    const float by = (u() + float(c.y)) * AURORA_CELL;
    // The curtain runs along the map's diagonal, turned by up to 0.6 radians either way.
    const float theta = (u() - 0.5f) * 1.2f + std::numbers::pi_v<float> / 4;
    const float length = 1600 + u() * 1400;
    const float amp = 120 + u() * 230;
    const float k = TAU / (2500 + u() * 1500);
    const float phi = u() * TAU;
    const float lift = 60 + u() * 340;
    const float height = 1500 + u() * 700;
    const float s0 = u() * 4000;

    const glm::vec2 base{bx, by}, dir{std::cos(theta), std::sin(theta)}, side{-dir.y, dir.x};
    // A point at a along the curtain: straight on along dir, swung sideways by a sine whose
    // wavelength is 2500 to 4000 units.
    const auto at = [&](float a) { return base + a * dir + amp * std::sin(phi + k * a) * side; };

    CurtainMesh out;
    engine::render::Mesh& m = out.mesh;
    m.positions.reserve((COLUMNS + 1) * (ROWS + 1));
    float s = s0;
    glm::vec2 last{0.0f};
    for (int i = 0; i <= COLUMNS; ++i) {
        const float a = length * (float(i) / COLUMNS - 0.5f);
        const glm::vec2 p = at(a);
        float ground = terrain.height_at(p.x, p.y);
        // The foot follows the highest of five ground samples, the column and four points 150
        // units around it, so the lower edge clears nearby slopes.
        for (glm::vec2 d : {glm::vec2(150, 0), glm::vec2(-150, 0), glm::vec2(0, 150), glm::vec2(0, -150)})
            ground = std::max(ground, terrain.height_at(p.x + d.x, p.y + d.y));
        const float foot = ground + lift;
        // The two samples lie at least 32 units apart along dir, since the length is 1600 or more,
        // so the tangent is never zero and normalize is well defined.
        const glm::vec2 tangent = at(a + 0.01f * length) - at(a - 0.01f * length);
        const glm::vec2 normal = glm::normalize(glm::vec2(-tangent.y, tangent.x));
        // s adds up the distance actually covered, so a pattern laid by uv0 does not stretch where
        // the curtain bends. uv0 is in map units; uv1 runs from 0 to 1 both ways.
        if (i > 0) s += glm::distance(p, last);
        last = p;
        for (int r = 0; r <= ROWS; ++r) {
            const float h = float(r) / ROWS;
            m.positions.push_back({p.x, p.y, foot + height * h});
            m.normals.push_back({normal, 0});
            m.uv0.push_back({s, height * h});
            m.uv1.push_back({float(i) / COLUMNS, h});
        }
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(COLUMNS * ROWS * 6);
    for (std::uint32_t i = 0; i < COLUMNS; ++i)
        for (std::uint32_t r = 0; r < ROWS; ++r) {
            const std::uint32_t v = (ROWS + 1) * i + r;
            // Each column holds five vertices, so v + 5 is the same row one column on. Column 1,
            // row 2 gives v = 7 and the triangles 7, 12, 8 and 8, 12, 13. The 5 and 6 are tied to
            // ROWS and must change with it.
            idx.insert(idx.end(), {v, v + 5, v + 1, v + 1, v + 5, v + 6});
        }
    m.indices = std::move(idx);
    out.anchor = {bx, by, terrain.height_at(bx, by)};
    return out;
}

glm::vec3 aurora_tint(float t) {
    const float q = 0.012f * t + 0.45f;
    // The ramp takes about 83 s to go round. At t = 0, q is 0.45 and x is 1.8: four fifths of the
    // way from the second colour to the third. The last colour blends back into the first.
    const float x = 4 * (q - std::floor(q));
    const int j = std::min(int(x), 3);
    const glm::vec3 colour = glm::mix(RAMP[j], RAMP[(j + 1) % 4], x - float(j));
    return colour * (0.04f + 0.01f * std::sin(0.6f * t));
}

// [SECTION] Systems

void aurora_layers(Commands commands, std::optional<Res<world::Map>> map,
                   Query<const engine::ecs::ChildOf, engine::ecs::Added<Curtain>> fresh, Query<const Transform> transforms,
                   std::optional<ResMut<CustomMaterials>> materials, std::optional<ResMut<assets::Meshes>> meshes,
                   Local<std::optional<AuroraHandle>> shared) {
    // Work is done only in a frame that brings new Curtain entities; otherwise the sky already
    // spawned stays.
    if (fresh.empty()) return;
    std::vector<glm::vec3> objects;
    std::optional<std::pair<Entity, Transform>> hung;  // the first object and its inverse
    for (const engine::ecs::ChildOf& link : fresh) {
        const Transform* t = transforms.try_get(link.parent);
        if (!t) continue;
        objects.push_back(t->translation);
        // All curtains hang under the first object. Their vertices are in the map's frame, so each
        // carries the inverse of that parent's transform to cancel it.
        if (!hung) hung = {link.parent, inverse_of(*t)};
    }
    if (!hung || !map || !materials || !meshes) return;
    const auto cells = aurora_cells(objects);
    // One material serves every curtain, so a single change of distance reaches them all. It is
    // made again if the handle no longer resolves.
    if (!*shared || !(*materials)->try_get(**shared)) *shared = (*materials)->add(aurora_material(AuroraMat{}));
    for (const CurtainCell c : cells) {
        CurtainMesh made = curtain_mesh(c, (*map)->terrain);
        commands.spawn(engine::render::Mesh3d{(*meshes)->add(std::move(made.mesh))},
                       engine::render::CustomMaterial3d{**shared}, hung->second, Visibility::Hidden,
                       engine::render::NoFrustumCulling{}, AuroraLayer{made.anchor}, engine::ecs::ChildOf{hung->first});
    }
    engine::log::info(
        "ambience: aurora sky: {} curtains, one per {} tiles square within {} cells of {} aurora objects, foot {}-{} over "
        "the snow, {}-{} tall, {}-{} long, folds travelling along them",
        cells.size(), 6, REACH, objects.size(), 60, 400, 1500, 2200, 1600, 3000);
}

void aurora(Res<Clock> time, std::optional<Res<menu::Menu>> menu, Hero hero,
            Query<const Transform, With<player::OrbitCam>> cams,
            Query<Mut<Visibility>, With<Curtain>, Without<AuroraLayer>> vanilla,
            Query<Mut<Visibility>, const engine::render::CustomMaterial3d, const AuroraLayer> layers,
            std::optional<ResMut<CustomMaterials>> materials, ResMut<world::TerrainLights> lights,
            Local<std::optional<bool>> told) {
    const bool e = menu && (**menu).enhanced_effects;
    for (auto vis : vanilla) show(vis, e ? Visibility::Hidden : Visibility::Inherited);
    std::size_t count = 0;
    std::optional<AuroraHandle> shared;
    for (auto [vis, mat, layer] : layers) {
        show(vis, e ? Visibility::Inherited : Visibility::Hidden);
        shared = mat.material;
        ++count;
    }
    // Leaving here also guards the use of the shared handle below. Clearing told lets the state be
    // logged again when curtains next appear.
    if (count == 0) {
        told->reset();
        return;
    }
    const Transform* me = hero.try_single();
    const Transform* cam = cams.try_single();
    if (me && cam && materials) {
        const float d = glm::distance(me->translation, cam->translation);
        const auto* now = (*materials)->try_get(*shared);
        // The material is fetched for writing only after the distance has moved by more than 5
        // units, so small camera motion does not rewrite it.
        if (now && std::abs(d - aurora_distance(*now)) > 5) set_aurora_distance(*(*materials)->try_get_mut(*shared), d);
    }
    // told starts empty, which differs from both true and false, so the first frame with curtains
    // logs its state too.
    if (*told != e) {
        *told = e;
        if (!e) {
            engine::log::info("ambience: enhanced aurora off (vanilla mesh only)");
            return;
        }
        engine::log::info(
            "ambience: enhanced aurora on ({} sky curtains hanging from above the view, speed {} brightness {} motes {}; "
            "vanilla mesh hidden, nothing on the ground)",
            count, 1, 0.75, 0.04);
    } else if (!e) {
        return;
    }
    if (!me) return;
    const glm::vec3 colour = aurora_tint(time->elapsed_secs_wrapped());
    for (auto [vis, mat, layer] : layers) {
        const glm::vec2 off = glm::vec2(layer.anchor) - glm::vec2(me->translation);
        // Distance is measured flat and squared, from the hero to the curtain's base point, so a
        // curtain's height has no say in whether it tints the ground.
        if (glm::dot(off, off) < TINT_REACH * TINT_REACH)
            lights->lights.push_back(world::FrameLight{layer.anchor.x, layer.anchor.y, colour, 8});
    }
}

}  // namespace ambience
