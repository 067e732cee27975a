// Ground shadows of animated models: every frame the model's posed triangles are projected
// along a fixed slanted light onto the ground, laid 5 units above the drawn terrain, and
// drawn alpha-only with the once-dark material; a child copy with the shadow-apply material
// then multiplies the scene by that darkness, so no pixel is darkened twice. Meshes deformed on
// the CPU are projected there into one shadow mesh (lay_shadow); meshes posed on the GPU are
// drawn again by casters whose vertex stage projects them (shadow_params).
// assets::shadow_meshes makes the shadow entities; assets::animate fills them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/cache.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/skin.hpp"
#include "engine/render/transform.hpp"
#include "vocab/world/map.hpp"

namespace assets {

// Resource: the single material that applies ground shadows.
struct ShadowApply {
    MaterialHandle material;
};

// Resource: the vertex stages of figures posed on the GPU (the figure's look, the ground
// shadow's projection, the box its shadow is applied over), the picture of the map's heights
// the shadows are laid on (256 x 256, each texel a float's four bytes), rewritten when the
// map's heights change, and the round picture blob shadows cast through.
struct SkinLooks {
    std::uint8_t figure = 0;
    std::uint8_t shadow = 0;
    std::uint8_t box = 0;  // the casters' one apply pass over their laid box
    ImageHandle heights;
    ImageHandle blob;
};

// Figures casting in a frame, the hero left out, past which the farther ones (from the camera)
// cast a blob: one round shadow under their feet, drawn with every other blob in one instanced
// draw, instead of a projection of each of their meshes (two draws a mesh, as each figure's
// shadow draws sort between the others', and each a full pass over the mesh's vertices).
// The light's slant sends a point h above its anchor d.z (d.x + 2000) / (d.z - 4000) along x,
// which runs off to infinity as h nears 4000 and turns back past it: one such vertex (a
// skill model scaled up, a pose caught mid-blend) laid a band of shadow across the whole
// view. Heights above this cast as if they stood at it.
inline constexpr float SHADOW_LIFT_MAX = 1000.0f;
inline constexpr std::size_t BLOB_PAST = 8;
inline constexpr std::size_t BLOB_PAST_IN_FULL = 24;  // without levels of detail (VORN_LOD=0)
inline constexpr float BLOB_RADIUS = 55.0f;  // in the figure's own units

// Component of a model that casts a ground shadow (defaults: the hero's shadow).
struct Shadow {
    struct Piece {
        engine::ecs::Entity entity;  // shadow entity drawn through `texture`
        ImageHandle texture;
        MeshHandle mesh;
    };
    // A figure mesh posed on the GPU that casts: its own shadow entity (the same mesh, skinned
    // and projected in the vertex shader) and the child that applies it.
    struct Caster {
        engine::ecs::Entity source;  // the mesh entity it follows (PartMeshes::skinned)
        std::size_t part = 0, mesh = 0;
        engine::ecs::Entity entity, apply;
    };
    std::vector<Piece> pieces;    // one per distinct cut-out texture of the model; only added
    std::vector<Caster> casters;  // made anew whenever the figure's GPU meshes change
    // The blob drawn instead of the casters in a crowd (see BLOB_PAST): its once-dark entity
    // and the child that applies it; null until the figure has casters in a crowd.
    engine::ecs::Entity blob, blob_apply;
    // The one pass that applies every caster's shadow, drawn over the box they land in (see
    // laid_box) instead of each caster's mesh a second time; null until the figure has casters.
    engine::ecs::Entity box;
    std::optional<float> ground;  // fixed ground height: no terrain asked, drawn on every map
    engine::ecs::Entity entity;   // the main shadow entity, a child of the model
    std::optional<MeshHandle> mesh;  // the main shadow mesh; none until shadow_meshes made it
    float min_opacity = 0.3f;  // model opacity below which the shadow is hidden
    float darkness = 0.55f;    // factor of the shadow's alpha
    float strength = 1.0f;     // scales the projected offsets and the alpha
    float size = 1.0f;         // scale of the shadow (smaller under a high flyer)
    bool on = true;
};

// [SECTION] Materials and entities

// A new once-dark shadow material: black with alpha `alpha`, through `texture` when given.
MaterialHandle shadow_cut_material(engine::asset::Assets<engine::render::StandardMaterial>& materials,
                                   std::optional<ImageHandle> texture, float alpha);
// Spawns the shadow entity (hidden, `material`) under `parent` and its child drawing the
// same mesh with `apply`; both identity-placed and never frustum-culled. Returns the first.
engine::ecs::Entity spawn_shadow(engine::ecs::Commands& commands, engine::ecs::Entity parent, MeshHandle mesh,
                                 MaterialHandle material, MaterialHandle apply);

// Kept by shadow_meshes for the run: the default shadow material and one per cut texture.
struct ShadowMaterials {
    std::optional<MaterialHandle> plain;
    std::unordered_map<ImageHandle, MaterialHandle> cut;
    // Blobs: the disc every one of them draws, its once-dark material and its apply pass
    // (sorted before the other shadows' of each kind, so all blobs draw together).
    std::optional<MeshHandle> blob_mesh;
    std::optional<MaterialHandle> blob, blob_apply;
    std::optional<MeshHandle> box_mesh;  // the casters' one apply pass (see box_mesh)
};

// The round picture blobs cast through: alpha 1 in the middle, full darkness out to half the
// radius, fading to the cut at the rim (see once_dark.glsl), nothing outside.
engine::render::Image blob_picture();
// The blob's disc: a square of twice `radius` on the ground plane (z = 0) round the origin,
// its UVs over blob_picture, every corner on a bone past the pose (posed as it stands).
engine::render::Mesh blob_mesh(float radius);
// The cube every caster's box apply draws: corners at 0 and 1, each on a bone past the pose;
// the box stage stretches it over the laid box.
engine::render::Mesh box_mesh();
// Of the casting figures' squared distances from the camera `d2` (reordered), the one past
// which figures cast blobs: none while there are `keep` or fewer.
std::optional<float> blob_beyond(std::span<float> d2, std::size_t keep);

// PostUpdate, before animate: makes the main shadow entity of every new assets::Shadow, one
// piece per new cut-out texture of its model, and a caster for each of its model's casting
// meshes posed on the GPU (made anew when those meshes change).
void shadow_meshes(engine::ecs::Commands commands,
                   engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Shadow>, engine::ecs::Opt<const Animated>> q,
                   engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes,
                   engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials,
                   engine::ecs::Local<ShadowMaterials> kept, engine::ecs::Res<ShadowApply> apply,
                   std::optional<engine::ecs::Res<SkinLooks>> looks);

// Whether mesh class `cls` of part `p` casts a ground shadow (not glow meshes, the small items
// of group 4, a part hung on bone 47 of its owner's skeleton, or kind (13, 1)).
bool casts_shadow(const Part& p, DrawClass cls);

// The map's heights as SkinLooks keeps them; all zero for a grid that is not 256 x 256.
engine::render::Image ground_picture(std::span<const float> heights);
// PostUpdate, before animate: rewrites SkinLooks' heights when the map's heights change.
void shadow_ground(std::optional<engine::ecs::Res<world::Map>> map,
                   engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images,
                   std::optional<engine::ecs::Res<SkinLooks>> looks, engine::ecs::Local<std::vector<float>> shown);

// [SECTION] Ground and projection

// Ground height at (x, y) on the two flat triangles each 100-unit cell is drawn with (split
// from its (0, 0) to its (1, 1) corner); points outside are clamped into the grid. 0 for a
// grid that is not 256 x 256.
float drawn_height(std::span<const float> heights, float x, float y);

// VORN_SHADOW_OFF_AT: seconds since start from which shadows are off; none when unset or not
// a number.
namespace shadows_off {
std::optional<float> parse(const char* value);
// Read once per run, on first use.
std::optional<float> off_at();
}  // namespace shadows_off

// Whether model shadows are drawn on map `number` (not on 10, 36, 24 to 29).
bool map_casts_shadows(std::uint16_t number);

// Where one entity's shadow lands this frame.
struct ShadowPlace {
    glm::vec3 translation{0.0f};
    glm::mat3 linear{1.0f};    // rotation times scale: W(v) = translation + linear v
    glm::mat4 inverse{1.0f};   // inverse of the entity's transform matrix
    float strength = 1.0f;
    std::optional<float> ground;    // fixed ground height
    std::span<const float> heights;  // the terrain's height grid when no fixed ground

    static ShadowPlace of(const engine::render::Transform& t, const Shadow& s, std::span<const float> heights);
};

// Projects model-space corners `pos` with their anchors onto the ground, into the entity's
// own space. Precondition: the spans have the same length.
void project_shadow(const ShadowPlace& place, std::span<const glm::vec3> pos, std::span<const glm::vec3> anchor,
                    std::span<glm::vec3> out);

// The same with one anchor for every point.
void project_shadow(const ShadowPlace& place, std::span<const glm::vec3> pos, glm::vec3 anchor, std::span<glm::vec3> out);

// Whether a shadow shows this frame, from the model's opacity and the map's switch.
bool shadow_shown(const Shadow& s, float opacity, bool map_draws);

// The shadow's vertex alpha: opacity x ground fade x darkness x strength. `ground0` is the
// ground height under the entity, `z` its height: the shadow fades out as the model sinks,
// gone 120 units under the ground.
float shadow_alpha(const Shadow& s, float opacity, float ground0, float z);

// The shadow vertex stage's parameters of one casting mesh posed on the GPU: where its
// shadow lands, the part's anchor and the shadow's alpha (see shaders/shadow_cast.glsl).
void shadow_params(const ShadowPlace& place, glm::vec3 anchor, float alpha, engine::render::Skin& out);

// The world's box round every point the casters lay this frame, LAID_MARGIN to spare on each
// side. Outside the laid pixels the apply multiplies by one, and every apply runs after every
// cast, so one pass over the box darkens the same pixels as a pass over each caster's mesh.
using LaidBox = engine::render::Aabb;
inline constexpr float LAID_MARGIN = 2.0f;
inline constexpr float LAID_CELLS_MAX = 64.0f;  // ground cells a side past which no box is laid

// The box of the shadows cast from `anchors` (the figure's own space, as shadow_params takes
// them) by everything within `radius` of `centre`: none when it is not finite or spans more
// than LAID_CELLS_MAX ground cells, where the casters apply their own shadows.
std::optional<LaidBox> laid_box(const ShadowPlace& place, glm::vec3 centre, float radius,
                                std::span<const glm::vec3> anchors);

// The box stage's parameters (see shaders/shadow_box.glsl): the box's corners and the inverse
// of the figure's transform.
void box_params(const ShadowPlace& place, const LaidBox& box, engine::render::Skin& out);

// Lays one shadow-casting mesh into corners [offset, offset + corners) of a shadow mesh
// already sized for the frame: each posed vertex (model space, as deform::Posed keeps them)
// projected once, spread over the mesh's corners; normals up, colour (1, 1, 1, alpha), and
// the mesh's UVs for a cut-out piece, (0, 0) for the main shadow. `scratch` is reused.
void lay_shadow(const ShadowPlace& place, glm::vec3 anchor, const vorn::BmdMesh& mesh,
                std::span<const glm::vec3> posed_vertices, float alpha, bool piece, engine::render::Mesh& out,
                std::size_t offset, std::vector<glm::vec3>& scratch);

}  // namespace assets
