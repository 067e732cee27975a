// Ground shadows: the shadow materials and entities, the drawn ground height, the slanted
// projection and the per-frame writing of the shadow meshes.
#include "assets/shadow.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "assets/deform.hpp"
#include "assets/kinds.hpp"
#include "assets/mesh.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "vorn/terrain.hpp"
#include "worlds/worlds.hpp"

namespace assets {

using engine::ecs::Entity;
using engine::render::Visibility;

// ============================================================================================
// [SECTION] Materials and entities
// ============================================================================================

MaterialHandle shadow_cut_material(engine::asset::Assets<engine::render::StandardMaterial>& materials,
                                   std::optional<ImageHandle> texture, float alpha) {
    // Each call adds a new material to the store, so callers keep the handle: the plain one lives
    // in ShadowMaterials::plain, and cut_material keeps one per texture.
    engine::render::StandardMaterial m = common_material();
    m.base_color = engine::render::Color::linear(0, 0, 0, alpha);
    m.base_color_texture = texture;
    m.alpha_mode = engine::render::AlphaMode::Blend;
    m.depth_bias = BIAS_SHADOW;
    m.extension = OnceDark{}.extension();
    return materials.add(std::move(m));
}

// The apply copy is a child with inherited visibility, so hiding or showing the returned entity
// switches both draws. Identity transforms are right here because project() writes its points back
// in the parent's own space.
Entity spawn_shadow(engine::ecs::Commands& commands, Entity parent, MeshHandle mesh, MaterialHandle material,
                    MaterialHandle apply) {
    using namespace engine::render;
    // Culling is off because the mesh starts as the placeholder at the origin, and bounds taken
    // from that would say nothing about where the shadow lands later.
    const Entity e = commands
                         .spawn(Mesh3d{mesh}, MeshMaterial3d{material}, NoFrustumCulling{}, Transform{},
                                Visibility::Hidden, engine::ecs::ChildOf{parent})
                         .id();
    commands.spawn(Mesh3d{mesh}, MeshMaterial3d{apply}, NoFrustumCulling{}, Transform{}, Visibility::Inherited,
                   engine::ecs::ChildOf{e});
    return e;
}

namespace {

// One triangle at the origin: a shadow mesh before its first frame.
MeshHandle placeholder(engine::asset::Assets<engine::render::Mesh>& meshes) {
    // All three corners coincide, so the triangle has no area and covers no pixel even if it is
    // drawn before its first real frame.
    const glm::vec3 p[3]{};
    const glm::vec3 n[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const glm::vec2 uv[3]{};
    return meshes.add(tri_mesh(p, n, uv));
}

}  // namespace

// The tests run from the draw class to the part's kind, and a part without a kind passes both kind
// tests.
bool casts_shadow(const Part& p, DrawClass cls) {
    if (cls == DrawClass::Glow) return false;
    // The bone number means a bone of the wearer only while the part has no skeleton of its own,
    // so a part with its own skeleton is not ruled out here.
    if (p.bone && !p.own_skeleton && *p.bone == 47) return false;
    const auto& kind = p.shine.kind;
    if (kind && kind->group == 13 && kind->index == 1) return false;
    // The bound is exclusive: in group 4, index 32 casts nothing and index 33 casts.
    return !(kind && kind->group == 4 && kind->index < 33);
}

namespace {

// try_emplace first puts an empty handle under the texture, and the material is made only when the
// key was new. Figures that share a cut texture therefore share one material, which also holds for
// pieces and GPU casters, since both come through here.
MaterialHandle cut_material(ShadowMaterials& kept, engine::asset::Assets<engine::render::StandardMaterial>& materials,
                            ImageHandle texture) {
    auto [it, made] = kept.cut.try_emplace(texture);
    if (made) it->second = shadow_cut_material(materials, texture, 1.0f);
    return it->second;
}

// The casting meshes of the figure posed on the GPU, in part and mesh order.
template <class F>
void each_gpu_caster(const Animated& a, F f) {
    // sync_casters walks this twice, once to compare and once to build, and matches casters by
    // position. The visiting order must therefore stay the same for the same figure.
    for (std::size_t pi = 0; pi < a.parts.size(); ++pi) {
        const PartMeshes& pm = a.parts[pi];
        if (!pm.part.model) continue;
        // The three lists are indexed by the same mesh number but may differ in length, so the
        // shortest one bounds the loop.
        const std::size_t n = std::min({pm.skinned.size(), pm.meshes.size(), pm.part.model->meshes.size()});
        for (std::size_t m = 0; m < n; ++m)
            if (pm.skinned[m] && pm.meshes[m] &&
                casts_shadow(pm.part, pm.part.shine.base(m, pm.part.model->meshes[m].texture)))
                f(pi, m, *pm.skinned[m], *pm.meshes[m]);
    }
}

// The figure's casters, made anew when its casting GPU meshes are not those they follow.
void sync_casters(engine::ecs::Commands& commands, Entity e, Shadow& shadow, const Animated& a, ShadowMaterials& kept,
                  engine::asset::Assets<engine::render::StandardMaterial>& materials, MaterialHandle apply,
                  std::uint8_t stage) {
    // The kept casters are compared by source entity, in order. The size test comes before the
    // index, so a figure that gained meshes ends as "not the same" instead of reading past the
    // list.
    std::size_t n = 0;
    bool same = true;
    each_gpu_caster(a, [&](std::size_t, std::size_t, Entity source, MeshHandle) {
        same = same && n < shadow.casters.size() && shadow.casters[n].source == source;
        ++n;
    });
    // The count catches lost meshes, which the comparison alone misses: with kept sources A, B, C
    // and only A, B now, `same` stays true but n is 2 against 3, so the casters are rebuilt.
    if (same && n == shadow.casters.size()) return;
    for (const Shadow::Caster& c : shadow.casters) commands.entity(c.entity).despawn();
    shadow.casters.clear();
    // The plain material may not exist yet, because shadow_meshes makes it only for a Shadow that
    // arrives without its main mesh.
    if (!kept.plain) kept.plain = shadow_cut_material(materials, std::nullopt, 1.0f);
    each_gpu_caster(a, [&](std::size_t pi, std::size_t m, Entity source, MeshHandle mesh) {
        // shadow_pieces may be shorter than the parts or their meshes, so both indices are checked
        // first; a mesh without an entry casts through the plain material.
        const auto& cut = pi < a.shadow_pieces.size() && m < a.shadow_pieces[pi].size() ? a.shadow_pieces[pi][m]
                                                                                         : std::nullopt;
        const MaterialHandle material = cut ? cut_material(kept, materials, *cut) : *kept.plain;
        using namespace engine::render;
        Skin skin;
        skin.owner = e;
        skin.stage = stage;
        const Entity dark = commands
                                .spawn(Mesh3d{mesh}, MeshMaterial3d{material}, skin, NoFrustumCulling{}, Transform{},
                                       Visibility::Hidden, engine::ecs::ChildOf{e})
                                .id();
        const Entity applied = commands
                                   .spawn(Mesh3d{mesh}, MeshMaterial3d{apply}, skin, NoFrustumCulling{}, Transform{},
                                          Visibility::Inherited, engine::ecs::ChildOf{dark})
                                   .id();
        // The part and mesh numbers are stored beside the source, so a caster can be traced back
        // to its entry in Animated::parts. They hold only as long as the sources still match,
        // which is what the comparison above checks each run.
        shadow.casters.push_back({source, pi, m, dark, applied});
    });
}

// The figure's box apply (see Shadow::box), hidden until animate lays its box.
void spawn_box(engine::ecs::Commands& commands, Entity e, Shadow& shadow, ShadowMaterials& kept,
               engine::asset::Assets<engine::render::Mesh>& meshes, MaterialHandle apply, std::uint8_t stage) {
    using namespace engine::render;
    // One cube serves all figures; what differs between them is the Skin, whose parameters
    // box_params fills with the figure's own laid box.
    if (!kept.box_mesh) kept.box_mesh = meshes.add(box_mesh());
    Skin skin;
    skin.owner = e;
    skin.stage = stage;
    shadow.box = commands
                     .spawn(Mesh3d{*kept.box_mesh}, MeshMaterial3d{apply}, skin, NoFrustumCulling{}, Transform{},
                            Visibility::Hidden, engine::ecs::ChildOf{e})
                     .id();
}

// Mostly references into shadow_meshes' arguments, bundled for a single spawn_blob call; an object
// of this type must not be kept beyond it.
struct BlobParts {
    ShadowMaterials& kept;
    engine::asset::Assets<engine::render::Mesh>& meshes;
    engine::asset::Assets<engine::render::StandardMaterial>& materials;
    MaterialHandle apply;
    const SkinLooks& looks;
};

// The figure's blob pair, hidden until animate picks the blob; its Skin poses nothing (every
// corner lies past the pose) and takes the shadow's place and alpha from animate.
void spawn_blob(engine::ecs::Commands& commands, Entity e, Shadow& shadow, BlobParts b) {
    using namespace engine::render;
    // The mesh stands for the whole set: the two materials are made in the same block, and the
    // dereferences below rely on that.
    if (!b.kept.blob_mesh) {
        b.kept.blob_mesh = b.meshes.add(blob_mesh(BLOB_RADIUS));
        StandardMaterial dark = b.materials.get(shadow_cut_material(b.materials, b.looks.blob, 1.0f));
        dark.depth_bias = BIAS_BLOB;
        b.kept.blob = b.materials.add(std::move(dark));
        // Taken by value, so the new depth bias applies to the blobs' copy only and the apply
        // material shared by the other shadows keeps its own.
        StandardMaterial apply = b.materials.get(b.apply);
        apply.depth_bias = BIAS_BLOB_APPLY;
        b.kept.blob_apply = b.materials.add(std::move(apply));
    }
    Skin skin;
    skin.owner = e;
    skin.stage = b.looks.shadow;
    shadow.blob = commands
                      .spawn(Mesh3d{*b.kept.blob_mesh}, MeshMaterial3d{*b.kept.blob}, skin, NoFrustumCulling{},
                             Transform{}, Visibility::Hidden, engine::ecs::ChildOf{e})
                      .id();
    shadow.blob_apply = commands
                            .spawn(Mesh3d{*b.kept.blob_mesh}, MeshMaterial3d{*b.kept.blob_apply}, skin,
                                   NoFrustumCulling{}, Transform{}, Visibility::Inherited,
                                   engine::ecs::ChildOf{shadow.blob})
                            .id();
}

}  // namespace

// One pass counts the figures that already cast, a second gives each Shadow what it lacks: the
// main entity, then the pieces, the casters, the box and the blob. New entities are hidden, and
// their contents are filled in elsewhere.
void shadow_meshes(engine::ecs::Commands commands,
                   engine::ecs::Query<Entity, engine::ecs::Mut<Shadow>, engine::ecs::Opt<const Animated>> q,
                   engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes,
                   engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials,
                   engine::ecs::Local<ShadowMaterials> kept, engine::ecs::Res<ShadowApply> apply,
                   std::optional<engine::ecs::Res<SkinLooks>> looks) {
    // Blobs only once there is a crowd: a scene of a few figures keeps the entities it had.
    std::size_t casting = 0;
    // Casters are synced only in the loop below, so this count sees those of earlier runs. A crowd
    // that forms in this run gets its blobs in a later one.
    for (auto [e, shadow, animated] : q) casting += !shadow.read().casters.empty();
    // The comparison is strict: with levels of detail on, eight casting figures are not yet a
    // crowd and nine are.
    const bool crowd = casting > (levels_on() ? BLOB_PAST : BLOB_PAST_IN_FULL);
    for (auto [e, shadow, animated] : q) {
        // The optional mesh doubles as the "already made" mark, so it is set together with the
        // entity.
        if (!shadow.read().mesh) {
            if (!kept->plain) kept->plain = shadow_cut_material(*materials, std::nullopt, 1.0f);
            const MeshHandle mesh = placeholder(*meshes);
            shadow->entity = spawn_shadow(commands, e, mesh, *kept->plain, apply->material);
            shadow->mesh = mesh;
        }
        // A Shadow without an Animated still gets its main entity, but there are no parts to take
        // pieces or casters from.
        if (!animated) continue;
        for (const auto& per_part : animated->shadow_pieces) {
            for (const auto& cut : per_part) {
                if (!cut) continue;
                const auto& pieces = shadow.read().pieces;
                // Pieces are matched by texture alone, not by part or mesh: three meshes cut
                // through one texture share a single piece, and a later run finds it again instead
                // of adding another.
                if (std::any_of(pieces.begin(), pieces.end(), [&](const Shadow::Piece& p) { return p.texture == *cut; }))
                    continue;
                const MeshHandle mesh = placeholder(*meshes);
                const Entity piece = spawn_shadow(commands, e, mesh, cut_material(*kept, *materials, *cut), apply->material);
                shadow->pieces.push_back({piece, *cut, mesh});
                engine::log::info("assets: {} casts a feathered shadow through a cut texture ({} so far)", e,
                                  shadow.read().pieces.size());
            }
        }
        if (!looks) continue;
        sync_casters(commands, e, *shadow, *animated, *kept, *materials, apply->material, (*looks)->shadow);
        // Follows sync_casters so that casters made a moment ago already count. A box stage of 0
        // means no box. Once made, the box entity is kept even if the figure loses its casters.
        if (shadow.read().box.is_null() && !shadow.read().casters.empty() && (*looks)->box)
            spawn_box(commands, e, *shadow, *kept, *meshes, apply->material, (*looks)->box);
        // The blob is made at most once per figure and is not removed here when the crowd thins
        // out, so choosing between blob and casters is a matter of visibility.
        if (crowd && shadow.read().blob.is_null() && !shadow.read().casters.empty())
            spawn_blob(commands, e, *shadow, BlobParts{*kept, *meshes, *materials, apply->material, **looks});
    }
}

engine::render::Image blob_picture() {
    constexpr std::uint32_t N = 32;
    // Red, green and blue stay at 255 and only alpha is written below; the material's black base
    // colour supplies the darkness.
    std::vector<std::uint8_t> bytes(N * N * 4, 255);
    for (std::uint32_t y = 0; y < N; ++y)
        for (std::uint32_t x = 0; x < N; ++x) {
            // Distance of the pixel's centre from the middle, with 1 at the edge of the picture.
            // Pixel 0 lies at 0.5 / 32 * 2 - 1 = -0.96875 on an axis, so a corner pixel has r of
            // about 1.37 and stays clear.
            const float r = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) / float(N) * 2.0f - 1.0f);
            // Alpha falls evenly from 1 in the middle to 0.3 at the rim, then drops straight to 0.
            // Half way out it is 0.3 + 0.7 * 0.5 = 0.65, stored as 166.
            const float a = r < 1.0f ? 0.3f + 0.7f * (1.0f - r) : 0.0f;
            bytes[(y * N + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    return *engine::render::Image::from_rgba(N, N, bytes);
}

engine::render::Mesh blob_mesh(float radius) {
    engine::render::Mesh m;
    m.positions = {{-radius, -radius, 0}, {radius, -radius, 0}, {radius, radius, 0}, {-radius, radius, 0}};
    m.normals.assign(4, glm::vec3(0, 0, 1));
    // V runs against y: the corners at -radius take v = 1 and those at +radius take v = 0.
    m.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m.joints.assign(4, glm::u16vec2(0xFFFF));
    m.indices = std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    return m;
}

engine::render::Mesh box_mesh() {
    engine::render::Mesh m;
    // The bits of the corner's number are its coordinates: corner 5 is binary 101, so x = 1, y =
    // 0, z = 1. The index list below is written for this numbering.
    for (int c = 0; c < 8; ++c) m.positions.emplace_back(float(c & 1), float((c >> 1) & 1), float((c >> 2) & 1));
    m.normals.assign(8, glm::vec3(0, 0, 1));
    m.uv0.assign(8, glm::vec2(0.0f));
    m.joints.assign(8, glm::u16vec2(0xFFFF));
    // Two triangles a face; the apply draws both sides.
    m.indices = std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                           2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return m;
}

std::optional<float> blob_beyond(std::span<float> d2, std::size_t keep) {
    if (d2.size() <= keep) return std::nullopt;
    // Squared distances are never negative, so a limit of -1 puts every figure past it. Returning
    // here also keeps `keep - 1` from wrapping round.
    if (keep == 0) return -1.0f;
    // Only the keep-th smallest value is needed, so a partial ordering is enough. With distances
    // 9, 1, 16, 4 and keep = 2 the result is 4, and the figures at 9 and 16 lie past it.
    std::nth_element(d2.begin(), d2.begin() + std::ptrdiff_t(keep - 1), d2.end());
    return d2[keep - 1];
}

engine::render::Image ground_picture(std::span<const float> heights) {
    std::vector<std::uint8_t> bytes(vorn::CELLS * 4, 0);
    // The floats' raw bytes become the four channels of a texel. A grid that is too short leaves
    // the zeros, and only the first CELLS values of a longer one are used.
    if (heights.size() >= vorn::CELLS) std::memcpy(bytes.data(), heights.data(), bytes.size());
    // Nearest sampling is required: blending neighbouring texels would mix the bytes of different
    // floats and give meaningless heights.
    return *engine::render::Image::from_rgba(256, 256, bytes, engine::render::Sampler::nearest_clamp());
}

void shadow_ground(std::optional<engine::ecs::Res<world::Map>> map,
                   engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images,
                   std::optional<engine::ecs::Res<SkinLooks>> looks, engine::ecs::Local<std::vector<float>> shown) {
    if (!map || !looks || !map->is_changed()) return;
    const std::vector<float>& h = (*map)->terrain.height;
    // The map can be marked changed while its heights are the same, so they are compared with the
    // copy last shown. That copy starts empty, which fits the all-zero picture skin_looks_setup
    // begins with.
    if (h == *shown) return;
    *shown = h;
    // The picture is replaced under its existing handle, because the shadow stage was registered
    // with that handle at start-up.
    if (engine::render::Image* im = images->try_get_mut((*looks)->heights)) *im = ground_picture(h);
}

// ============================================================================================
// [SECTION] Ground and projection
// ============================================================================================

float drawn_height(std::span<const float> h, float x, float y) {
    if (h.size() < vorn::CELLS) return 0.0f;
    auto coord = [](float c) {
        const float u = c / 100.0f;
        // clamp would let a NaN through, and converting it to an index is undefined, so it becomes
        // 0. The upper limit of 254 leaves room for the next grid point: the largest i is 254 +
        // 254 * 256 = 65278, and i + 257 = 65535 is the last cell.
        return std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, 254.0f);
    };
    const float u = coord(x), v = coord(y);
    const float tu = std::trunc(u), tv = std::trunc(v);
    const std::size_t i = static_cast<std::size_t>(tu) + static_cast<std::size_t>(tv) * 256;
    const float fu = u - tu, fv = v - tv;
    // The triangle on the x side of the diagonal. With corner heights 0, 10 along x, 20 along y
    // and 40 opposite, the point (75, 25) gives 0 + 0.75 * 10 + 0.25 * 30 = 15.
    if (fu >= fv) return h[i] + fu * (h[i + 1] - h[i]) + fv * (h[i + 257] - h[i + 1]);
    // The other triangle: with the same corners, (25, 75) gives 0 + 0.75 * 20 + 0.25 * 20 = 20. On
    // the diagonal both formulas agree, so there is no step between the triangles.
    return h[i] + fv * (h[i + 256] - h[i]) + fu * (h[i + 257] - h[i + 256]);
}

namespace shadows_off {

std::optional<float> parse(const char* value) {
    if (!value) return std::nullopt;
    const char* end = value + std::strlen(value);
    float out = 0;
    auto [p, ec] = std::from_chars(value, end, out);
    // The whole text has to be the number: "12s" stops before the end, an empty text fails to
    // parse, and "nan" is turned away by the last test.
    if (ec != std::errc{} || p != end || std::isnan(out)) return std::nullopt;
    return out;
}

std::optional<float> off_at() {
    static const std::optional<float> OFF_AT = [] {
        const auto v = env::raw("VORN_SHADOW_OFF_AT");
        return parse(v ? v->c_str() : nullptr);
    }();
    return OFF_AT;
}

}  // namespace shadows_off

bool map_casts_shadows(std::uint16_t number) {
    return number != worlds::MAP_VAZERI && !worlds::is_dizizi_map(number);
}

ShadowPlace ShadowPlace::of(const engine::render::Transform& t, const Shadow& s, std::span<const float> heights) {
    ShadowPlace p;
    const glm::mat4 m = t.matrix();
    p.translation = t.translation;
    p.linear = glm::mat3(m);
    // The transform must be invertible. A scale of zero on an axis has no inverse, and the
    // projected points could not be brought back into the entity's space.
    p.inverse = glm::inverse(m);
    p.strength = s.strength;
    p.ground = s.ground;
    // Only a view is kept, so the height grid must outlive the place.
    p.heights = heights;
    return p;
}

namespace {

// The anchor is passed as a callable so that one loop serves both a list of anchors and a single
// shared one.
template <class Anchor>
void project(const ShadowPlace& place, std::span<const glm::vec3> pos, Anchor anchor, std::span<glm::vec3> out) {
    const glm::mat3 l = place.linear;
    const glm::vec3 t = place.translation;
    const glm::mat4& inv = place.inverse;
    const float k = place.strength;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        const glm::vec3 p = t + l * pos[i];
        const glm::vec3 a = t + l * anchor(i);
        const glm::vec3 d = p - a;
        const float lift = std::min(d.z, SHADOW_LIFT_MAX);
        // Points above the anchor are pushed towards -x. With strength 1 and a point 100 straight
        // above its anchor, x moves by 100 * 2000 / (100 - 4000), about -51. At the lift cap of
        // 1000 it moves by about -667, and a point 3000 up lands in the same spot. The cap also
        // keeps the divisor away from zero.
        const float x = a.x + k * (d.x + lift * (d.x + 2000.0f) / (lift - 4000.0f));
        const float y = a.y + k * d.y;
        // The ground is read where the point lands, not under the vertex, so the shadow follows
        // slopes. The 5 units of clearance are added to a fixed ground as well.
        const float z = (place.ground ? *place.ground : drawn_height(place.heights, x, y)) + 5.0f;
        out[i] = glm::vec3(inv * glm::vec4(x, y, z, 1.0f));
    }
}

}  // namespace

void project_shadow(const ShadowPlace& place, std::span<const glm::vec3> pos, std::span<const glm::vec3> anchor,
                    std::span<glm::vec3> out) {
    project(place, pos, [&](std::size_t i) { return anchor[i]; }, out);
}

void project_shadow(const ShadowPlace& place, std::span<const glm::vec3> pos, glm::vec3 anchor, std::span<glm::vec3> out) {
    project(place, pos, [&](std::size_t) { return anchor; }, out);
}

// ============================================================================================
// [SECTION] Laying shadows
// ============================================================================================

bool shadow_shown(const Shadow& s, float opacity, bool map_draws) {
    // The 0.01 floor matters only for a Shadow whose min_opacity is set lower than that. A fixed
    // ground overrides the map's switch, but not `on` or the opacity limits.
    return s.on && opacity >= 0.01f && opacity >= s.min_opacity && (map_draws || s.ground.has_value());
}

float shadow_alpha(const Shadow& s, float opacity, float ground0, float z) {
    // With the ground at 100 and the model at 40 it is 60 under, so the fade is 0.5; at full
    // opacity and the default darkness and strength the alpha is 0.275. Above the ground the term
    // exceeds 1 and is clamped.
    const float fade = std::clamp(1.0f - (ground0 - z) / 120.0f, 0.0f, 1.0f);
    return opacity * fade * s.darkness * s.strength;
}

void shadow_params(const ShadowPlace& place, glm::vec3 anchor, float alpha, engine::render::Skin& out) {
    // The vertex stage reads these by position: translation and strength, three columns of the
    // linear part, four of the inverse, anchor and alpha, then the ground. A change of order or
    // count has to be made on both sides.
    out.param_count = 10;
    out.params[0] = glm::vec4(place.translation, place.strength);
    for (int c = 0; c < 3; ++c) out.params[std::size_t(1 + c)] = glm::vec4(place.linear[c], 0.0f);
    for (int c = 0; c < 4; ++c) out.params[std::size_t(4 + c)] = place.inverse[c];
    out.params[8] = glm::vec4(anchor, alpha);
    // The first component says whether a fixed ground exists, so a fixed height of 0 is told apart
    // from none.
    out.params[9] = glm::vec4(place.ground ? 1.0f : 0.0f, place.ground.value_or(0.0f), 0.0f, 0.0f);
}

namespace {

// The lowest and highest drawn ground under the rectangle [lo, hi]: the grid points of every
// cell it touches, as drawn_height clamps it into the grid.
std::pair<float, float> ground_range(std::span<const float> h, glm::vec2 lo, glm::vec2 hi) {
    if (h.size() < vorn::CELLS) return {0.0f, 0.0f};
    // The cast needs a finite value; laid_box turns away rectangles that are not finite before it
    // calls this.
    const auto cell = [](float c) { return static_cast<std::size_t>(std::clamp(c / 100.0f, 0.0f, 254.0f)); };
    // The far side takes one more grid point, the cell's outer corner: x from 150 to 320 touches
    // cells 1 to 3 and so points 1 to 4. Cells are drawn as flat triangles, so their extremes lie
    // at grid points and checking those is enough.
    const std::size_t i0 = cell(lo.x), i1 = cell(hi.x) + 1, j0 = cell(lo.y), j1 = cell(hi.y) + 1;
    float low = h[i0 + j0 * 256], high = low;
    for (std::size_t j = j0; j <= j1; ++j)
        for (std::size_t i = i0; i <= i1; ++i) {
            low = std::min(low, h[i + j * 256]);
            high = std::max(high, h[i + j * 256]);
        }
    return {low, high};
}

}  // namespace

std::optional<LaidBox> laid_box(const ShadowPlace& place, glm::vec3 centre, float radius,
                                std::span<const glm::vec3> anchors) {
    const glm::mat3& l = place.linear;
    // The columns' lengths are the scales along the axes. Taking the longest keeps the sphere
    // large enough when the scale is uneven.
    const float r = radius * std::max({glm::length(l[0]), glm::length(l[1]), glm::length(l[2])});
    const float k = place.strength;
    constexpr float INF = std::numeric_limits<float>::infinity();
    // The rectangle starts inside out so that the first point sets both ends. Without anchors it
    // stays that way, and the finite test below then returns no box.
    glm::vec2 lo(INF), hi(-INF);
    const auto take = [&](float x, float y) {
        lo = glm::min(lo, glm::vec2(x, y));
        hi = glm::max(hi, glm::vec2(x, y));
    };
    for (const glm::vec3& anchor : anchors) {
        const glm::vec3 a = place.translation + l * anchor;
        const glm::vec3 d = l * (centre - anchor);
        // For a fixed lift x is linear in d.x, and for a fixed d.x monotone in the lift, itself
        // monotone in d.z: the corners of the sphere's box bound it.
        for (const float dx : {d.x - r, d.x + r})
            for (const float dz : {d.z - r, d.z + r}) {
                // This has to stay the same formula as in project(), lift cap included; if the two
                // differ, shadows can land outside the box and miss their apply pass.
                const float lift = std::min(dz, SHADOW_LIFT_MAX);
                for (const float dy : {d.y - r, d.y + r})
                    take(a.x + k * (dx + lift * (dx + 2000.0f) / (lift - 4000.0f)), a.y + k * dy);
            }
    }
    const glm::vec2 span = (hi - lo) / 100.0f;
    // Written as a negated comparison so that a NaN radius is refused along with a negative one. A
    // side of exactly 64 cells, 6400 units, still gets a box.
    if (!std::isfinite(span.x) || !std::isfinite(span.y) || !(radius >= 0.0f) || span.x > LAID_CELLS_MAX ||
        span.y > LAID_CELLS_MAX)
        return std::nullopt;
    const auto [low, high] = place.ground ? std::pair{*place.ground, *place.ground} : ground_range(place.heights, lo, hi);
    if (!std::isfinite(low) || !std::isfinite(high)) return std::nullopt;
    const glm::vec3 m(LAID_MARGIN);
    // The 5 units are the clearance project() adds. Ground between 100 and 130 gives a box from z
    // = 103 to z = 137 with the margin of 2.
    return LaidBox{glm::vec3(lo, low + 5.0f) - m, glm::vec3(hi, high + 5.0f) + m};
}

void box_params(const ShadowPlace& place, const LaidBox& box, engine::render::Skin& out) {
    out.param_count = 6;
    out.params[0] = glm::vec4(box.min, 0.0f);
    out.params[1] = glm::vec4(box.max, 0.0f);
    // The box is in world space while its entity is a child of the figure, so the inverse goes
    // along to bring the stretched corners back.
    for (int c = 0; c < 4; ++c) out.params[std::size_t(2 + c)] = place.inverse[c];
}

// The positions, normals, colours and UVs of `out` must already reach offset + corners; nothing
// here grows them or checks the range.
void lay_shadow(const ShadowPlace& place, glm::vec3 anchor, const vorn::BmdMesh& mesh,
                std::span<const glm::vec3> posed_vertices, float alpha, bool piece, engine::render::Mesh& out,
                std::size_t offset, std::vector<glm::vec3>& scratch) {
    scratch.resize(posed_vertices.size());
    // Projection runs once per vertex, not per corner, so the ground lookup is not repeated for
    // corners that share a vertex.
    project_shadow(place, posed_vertices, anchor, scratch);
    const std::size_t n = mesh.corners.size();
    // There is no last index without vertices, so a mesh with corners needs at least one posed
    // vertex.
    const std::size_t last = scratch.size() - 1;
    for (std::size_t c = 0; c < n; ++c) out.positions[offset + c] = scratch[deform::at(mesh.corners[c].vertex, last)];
    std::fill_n(out.normals.begin() + std::ptrdiff_t(offset), n, glm::vec3(0, 0, 1));
    std::fill_n(out.colors.begin() + std::ptrdiff_t(offset), n, glm::vec4(1, 1, 1, alpha));
    const std::span<glm::vec2> uv(out.uv0.data() + offset, n);
    // Only pieces are drawn through a texture and need real UVs; the main shadow's material has
    // none, and zeros replace whatever the slots held.
    if (piece) deform::corner_uvs(mesh, uv);
    else std::fill(uv.begin(), uv.end(), glm::vec2(0.0f));
}

}  // namespace assets
