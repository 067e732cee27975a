// select_forest::spawn: the clearing of the select screen laid out from fixed tables: the pool
// of light on the ground, the back wall, bushes, trunks, branches, ferns, stones, light shafts
// and the motes that ride them. Every piece is a child of the select stage.
#include "select_forest/select_forest.hpp"
#include "select_forest/clearing.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "vorn/files.hpp"

namespace select_forest {

using namespace engine::ecs;
using engine::render::AlphaMode;
using engine::render::Mesh3d;
using engine::render::MeshMaterial3d;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

// The clearing's pictures in the data folder's "Logo" folder.
constexpr const char* PICTURES[] = {"main_earth.OZJ", "main_wood1.OZJ", "main_wood2.OZJ", "main_wood3.ozt",
                                    "main_wood4.ozt", "main_wood5.ozt", "main_wood6.ozt", "main_stone.OZJ",
                                    "main_wood6.OZJ"};

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// A flat quad turned to stand facing -Y.
const glm::quat UPRIGHT = glm::normalize(glm::quat(0.707107f, 0.707107f, 0.0f, 0.0f));

// Holds references to the caller's Commands and Loader, so it may live no longer than the spawn
// call that makes it. Pieces go through here to become children of `stage`, which is why the
// transforms below are relative to the stage.
struct Spawner {
    Commands& commands;
    assets::Loader& loader;
    Entity stage;

    // Stores the mesh first and is meant for a shape used once; the overload below takes a ready
    // handle, so that fern blades and motes can share one mesh among many entities.
    Entity piece(engine::render::Mesh mesh, assets::MaterialHandle material, Transform t,
                 Visibility v = Visibility::Inherited) {
        return commands
            .spawn(Mesh3d{loader.meshes.add(std::move(mesh))}, MeshMaterial3d{material}, t, v, ChildOf{stage})
            .id();
    }
    Entity piece(assets::MeshHandle mesh, assets::MaterialHandle material, Transform t,
                 Visibility v = Visibility::Inherited) {
        return commands.spawn(Mesh3d{mesh}, MeshMaterial3d{material}, t, v, ChildOf{stage}).id();
    }
};

// The ground: an 8 x 8 grid over the unit square, lit in a round pool.
engine::render::Mesh ground() {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    // Adds one vertex to all four arrays, which must stay the same length. v runs down as y runs
    // up: (0, 0) lands at (-850, 850).
    const auto corner = [&](float u, float v) {
        positions.emplace_back(1700.0f * (u - 0.5f), 1700.0f * (0.5f - v), 0.0f);
        uvs.emplace_back(u, v);
        normals.emplace_back(0, 0, 1);
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        // Full brightness up to r = 0.3 (510 units from the centre), then a linear fall to black
        // at r = 0.5 (850 units); r = 0.4 gives 0.2 / 0.4 = 0.5. The square's corners, at r =
        // 0.707, would go negative without the clamp.
        const float c = std::clamp((1.0f - 2.0f * r) / 0.4f, 0.0f, 1.0f);
        colours.emplace_back(c, c, c, 1.0f);
    };
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            // Each cell is two triangles with vertices of their own, 8 x 8 x 6 = 384 in all.
            // Brightness is worked out only at the grid's corners and blended across the cells
            // between.
            const float u = float(i) / 8, v = float(j) / 8, u1 = float(i + 1) / 8, v1 = float(j + 1) / 8;
            corner(u, v), corner(u1, v), corner(u1, v1);
            corner(u, v), corner(u1, v1), corner(u, v1);
        }
    engine::render::Mesh mesh = assets::tri_mesh(positions, normals, uvs);
    mesh.colors = std::move(colours);
    return mesh;
}

// glm's quaternion constructor takes w first, so the default (1, 0, 0, 0) is no rotation.
Transform at(glm::vec3 p, glm::quat r = glm::quat(1, 0, 0, 0), glm::vec3 s = glm::vec3(1)) {
    Transform t = Transform::from_translation(p);
    t.rotation = r;
    t.scale = s;
    return t;
}

glm::vec3 tint(float t) { return glm::vec3(t); }

// The lit pool of ground and the back wall behind the trees.
void spawn_ground(Spawner& s) {
    s.piece(ground(), material(s.loader, "main_earth.OZJ", {1.25f, 1.2f, 1.2f}, AlphaMode::Opaque, 0.5f, {1, 1}),
            at({-44, 350, 0}));
    // The foot lies 50 units under the ground so that no gap shows, and the brightness reaches 0
    // at the top, so the wall fades into the dark. strip already stands upright facing -Y, hence
    // no rotation in the transform.
    const Point wall[] = {{-50, 0.6f, 1}, {350, 0.3f, 0.6f}, {950, 0, 0}};
    s.piece(strip(wall, 2600),
            material(s.loader, "main_earth.OZJ", {0.35f, 0.5f, 0.25f}, AlphaMode::Opaque, 0.5f, {5, 2}),
            at({176, 1700, 0}));
}

void spawn_bushes(Spawner& s, Counts& n) {
    for (std::size_t i = 0; i < BUSHES.size(); ++i) {
        const Bush& b = BUSHES[i];
        // As wide as it is high, darkening to 0.4 at the top. v is 1 at the foot because the
        // picture's top row is v = 0.
        const Point pts[] = {{0, 1, 1}, {b.size, 0.4f, 0}};
        // Rows 2 and 5 of the table get main_wood4, the others main_wood3, so reordering the table
        // changes which bush wears which picture.
        const char* name = i % 3 == 2 ? "main_wood4.ozt" : "main_wood3.ozt";
        s.piece(strip(pts, b.size), material(s.loader, name, {0.8f, 0.6f, 0.7f}, AlphaMode::Mask, 0.25f, {1, 1}),
                at({MID_X + b.x, MID_Y + b.y, -20}));
        ++n.bushes;
    }
}

void spawn_trunks(Spawner& s, Counts& n) {
    for (const Trunk& t : TRUNKS) {
        // v follows the height as 1 - z / 1150, so the bark is not stretched between the uneven
        // points: 150 gives 1000 / 1150 = 0.869565 and 450 gives 700 / 1150 = 0.608696. A point
        // moved in height needs its v worked out again.
        const Point pts[] = {{-10, 0.8f, 1}, {150, 1, 0.869565f}, {450, 0.9f, 0.608696f}, {1150, 0, 0}};
        const char* name = t.bark == 1 ? "main_wood1.OZJ" : "main_wood2.OZJ";
        s.piece(strip(pts, t.width), material(s.loader, name, tint(t.shade), AlphaMode::Opaque, 0.5f, {1, 1}),
                at({MID_X + t.x, MID_Y + t.y, 0}));
        ++n.trunks;
    }
}

void spawn_branches(Spawner& s, Counts& n) {
    for (const Branch& b : BRANCHES) {
        // rectangle lies flat, so UPRIGHT stands it up. `b.at` is used as it is, without the MID_X
        // and MID_Y that bushes, trunks and ferns add.
        s.piece(engine::render::rectangle(b.w, b.h),
                material(s.loader, b.name, tint(b.tint), AlphaMode::Mask, 0.25f, {1, 1}), at(b.at, UPRIGHT));
        ++n.branches;
    }
}

// Each fern is four blades about its foot, leaning out by a little more or less.
void spawn_ferns(Spawner& s, Counts& n) {
    for (const Fern& f : FERNS) {
        // One material and one mesh serve all four blades of a fern; only their rotations differ.
        const assets::MaterialHandle mat =
            material(s.loader, "main_wood3.ozt", tint(f.tint), AlphaMode::Mask, 0.5f, {1, 1});
        // The ribbon starts at z = 0, so the rotations below pivot the blade about its foot.
        const Point pts[] = {{0, 0.6f, 1}, {f.size, 1, 0}};
        const assets::MeshHandle mesh = s.loader.meshes.add(strip(pts, 0.8f * f.size));
        const int k = int(std::trunc(f.angle));
        for (int j = 0; j < 4; ++j) {
            const float turn = f.angle + 90.0f * float(j);
            // As 3 and 4 share no factor, the four blades take the leans 40, 45, 50 and 55 degrees
            // once each, in an order set by the angle. Angle 10 gives remainders 2, 1, 0, 3, so
            // 50, 45, 40, 55. A negative angle could give a negative remainder and a lean below
            // 40.
            const float lean = 40.0f + 5.0f * float((k + 3 * j) % 4);
            // The right-hand factor acts first: the blade leans towards -Y, then the lean is swung
            // round z. In the other order all four blades would lean the same way.
            const glm::quat r = glm::angleAxis(radians(turn), glm::vec3(0, 0, 1)) *
                                glm::angleAxis(radians(lean), glm::vec3(1, 0, 0));
            s.piece(mesh, mat, at({MID_X + f.x, MID_Y + f.y, 0}, r));
            ++n.blades;
        }
        ++n.ferns;
    }
}

void spawn_stones(Spawner& s, Counts& n) {
    for (const Stone& st : STONES) {
        s.piece(engine::render::uv_sphere(st.radius, 12, 8),
                material(s.loader, "main_stone.OZJ", tint(0.75f), AlphaMode::Opaque, 0.5f, {1, 1}),
                at(st.at, glm::quat(1, 0, 0, 0), {1.3f, 1.0f, 0.6f}));
        ++n.stones;
    }
}

// The light shafts, each with a material of its own that frame light pulses; the start and
// end of each, for the motes.
std::vector<std::pair<glm::vec3, glm::vec3>> spawn_rays(Spawner& s, Counts& n) {
    // Loaded once for all shafts. A failed load leaves them untextured, and Ray::texture then
    // stays empty too.
    const auto picture = s.loader.load(vorn::data_dir() / "Logo" / "main_wood6.OZJ", false);
    std::vector<std::pair<glm::vec3, glm::vec3>> ends;
    for (std::size_t i = 0; i < RAYS.size(); ++i) {
        const RayRow& r = RAYS[i];
        engine::render::StandardMaterial m = assets::common_material();
        if (picture) m.base_color_texture = picture->image;
        // This is the vanilla look, the same colour that shimmer sets in that style; keep the two
        // in step.
        m.base_color = engine::render::Color::linear(r.strength, r.strength, 0.95f * r.strength, 1);
        m.alpha_mode = AlphaMode::Add;
        m.fog_enabled = false;
        const assets::MaterialHandle mat = s.loader.materials.add(std::move(m));
        // Brightness 0 at the start lets the shaft fade in, since black adds nothing in additive
        // blending; it is full at a quarter of the length.
        const Point pts[] = {{0, 0, 1}, {0.25f * r.length, 1, 0.75f}, {r.length, 0.8f, 0}};
        const glm::vec3 start{MID_X + r.x, MID_Y + r.y, r.z};
        const float a = radians(r.angle);
        // Must match the rotation given to the piece, which turns +z to (sin a, 0, cos a), or the
        // motes would leave the drawn shaft. Row 0 starts at (-126.1, 400, 160.4) and, at -18
        // degrees over 732.9 units, ends near (-352.6, 400, 857.4).
        const glm::vec3 end = start + r.length * glm::vec3(std::sin(a), 0.0f, std::cos(a));
        const Entity e = s.piece(strip(pts, r.width), mat, at(start, glm::angleAxis(a, glm::vec3(0, 1, 0))));
        s.commands.entity(e).insert(Ray{mat, picture ? std::optional(picture->image) : std::nullopt, r.strength,
                                        1.7f * float(i)});
        ends.emplace_back(start, end);
        ++n.rays;
    }
    return ends;
}

// The motes, hidden until they ride; each rides a shaft in turn, at its own phase and drift.
void spawn_motes(Spawner& s, Counts& n, const std::vector<std::pair<glm::vec3, glm::vec3>>& ends) {
    const assets::MaterialHandle glow =
        s.loader.glow_material(vorn::data_dir() / "Effect" / "Shiny01.OZJ", assets::Sampling::LinearClamp);
    const assets::MeshHandle dot = s.loader.meshes.add(engine::render::rectangle(6, 6));
    for (std::size_t i = 0; i < MOTES; ++i) {
        // Needs at least one shaft, as the index is taken modulo their number. With 24 motes on 7
        // shafts, the first three carry four motes and the rest three.
        const auto& [start, end] = ends[i % ends.size()];
        // Steps of the golden ratio's fraction spread the phases without clumping: 0, 0.618,
        // 0.236, 0.854 and so on.
        const float c = 0.618034f * float(i);
        const Entity e = s.piece(dot, glow, at(start, UPRIGHT), Visibility::Hidden);
        // Mote lists its end before its start. The sway is a multiple of 4 from -20 to 20, the
        // sign choosing the side it swings to first: mote 1 has 37 % 11 = 4, so -4. The cast to
        // int comes before the subtraction, which would wrap in an unsigned type.
        s.commands.entity(e).insert(Mote{end, start, c - std::trunc(c), 4.0f * float(int((37 * i) % 11) - 5)});
        ++n.motes;
    }
}

// The pieces of missing pictures are drawn plain; one line names them all.
void warn_missing(assets::Loader& loader) {
    std::string missing;
    // PICTURES repeats the names used by the spawn functions and the branch table; a picture added
    // there has to be added to it as well, or its absence goes unreported.
    for (const char* name : PICTURES)
        if (!loader.load(vorn::data_dir() / "Logo" / name, false)) missing += missing.empty() ? name : std::string(", ") + name;
    if (!loader.effect_texture(vorn::data_dir() / "Effect" / "Shiny01.OZJ", assets::Sampling::LinearClamp))
        missing += missing.empty() ? "Effect/Shiny01.OZJ" : ", Effect/Shiny01.OZJ";
    if (!missing.empty()) engine::log::warn("select_forest: pictures missing, drawn plain: {}", missing);
}

}  // namespace

// Counts what was queued, whether or not the pictures loaded. Blades are counted besides their
// ferns (13 ferns, 52 blades), while the ground and the wall are not counted.
Counts spawn(Commands& commands, assets::Loader& loader, Entity stage) {
    Spawner s{commands, loader, stage};
    Counts n;
    spawn_ground(s);
    spawn_bushes(s, n);
    spawn_trunks(s, n);
    spawn_branches(s, n);
    spawn_ferns(s, n);
    spawn_stones(s, n);
    // The shafts are spawned first, as the argument, because the motes need their end points.
    spawn_motes(s, n, spawn_rays(s, n));
    warn_missing(loader);
    return n;
}

}  // namespace select_forest
