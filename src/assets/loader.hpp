// assets::Loader: turns game-data files into engine images, shared models and materials
// through the caches of assets::Cache. Texture operations: plain loads (with high-resolution
// replacement or three-fold upscale of interface pictures), the standard-folder search,
// keyed, clamped and pixel variants; the model operation `bmd`; and the material operations
// (materials.cpp): by texture path, by shine pass, and variants of an existing material.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "assets/cache.hpp"
#include "assets/over.hpp"
#include "assets/parts.hpp"
#include "assets/texture.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/transform.hpp"
#include "vorn/bmd.hpp"

namespace assets {

struct EdgeShell;

// Engine sampler of a loader sampler. The engine has one filter for both directions: the
// magnify filter is used, and mip-maps only where the minify filter is linear.
engine::render::Sampler engine_sampler(TexSampler s);

using Meshes = engine::asset::Assets<engine::render::Mesh>;
using Materials = engine::asset::Assets<engine::render::StandardMaterial>;
using Images = engine::asset::Assets<engine::render::Image>;

// The loader's view of the world, a system parameter: mutable access to the mesh, material
// (standard and extended alike) and image stores and to the cache, in that order. A system
// that takes it is skipped while any of them is missing. Tests build it from plain values.
struct Loader {
    Meshes& meshes;
    Materials& materials;
    Images& images;
    Cache& cache;

    static Loader from_params(engine::ecs::ResMut<Meshes> meshes, engine::ecs::ResMut<Materials> materials,
                              engine::ecs::ResMut<Images> images, engine::ecs::ResMut<Cache> cache) {
        return {*meshes, *materials, *images, *cache};
    }

    // [SECTION] Textures

    // A texture file (OZJ/OZT). Interface pictures (raw false, a folder named "Interface" or
    // "Logo") come three times larger: the high-resolution replacement or an upscale.
    std::optional<Tex> load(const std::filesystem::path& path, bool raw);
    // A picture of the high-resolution folder at its own size, clamped.
    std::optional<Tex> hd_image(const std::filesystem::path& relative);
    // The path, else its file name in the data folder's Item, Player, Skill, NPC, Monster
    // and Effect folders; first that loads (raw).
    std::optional<Tex> model_texture(const std::filesystem::path& path);
    // model_texture's file turned into an additive ("add") or grey mask ("mask") picture.
    std::optional<Tex> keyed_texture(const std::filesystem::path& path, bool mask);
    std::optional<Tex> effect_texture(const std::filesystem::path& path, Sampling sampling);
    std::optional<Tex> alpha_tested(const std::filesystem::path& path);
    std::optional<Tex> blend_tested(const std::filesystem::path& path);
    std::optional<Tex> inverted(const std::filesystem::path& path);
    std::optional<Tex> screened(const std::filesystem::path& path);

    // [SECTION] Models

    // A model file relative to the data folder, parsed once per full path and shared; a
    // model already looked up (or failed) costs no allocation.
    std::optional<std::shared_ptr<const vorn::Bmd>> bmd(std::string_view relative);
    // Mesh `mesh` (in range) of `model` as the GPU poses it (skinned_mesh), made once per model
    // and shared by every figure that draws it.
    MeshHandle skinned_mesh(const std::shared_ptr<const vorn::Bmd>& model, std::size_t mesh);

    // [SECTION] Figures (parts.cpp)
    // A figure is one parent entity with one child per drawn mesh (and per shine pass over a
    // mesh), posed by assets::animate: on the GPU from the parent's Pose where the mesh can be
    // (see drawn_mesh in parts.cpp), else on the CPU. The children are spawned through `commands`.

    // The figure of `model` drawn as `parts` (plus the +15 blades of level-15 armour): spawns
    // the children under `parent` and returns the parent's component.
    Animated skinned_parts(engine::ecs::Commands& commands, engine::ecs::Entity parent,
                           std::shared_ptr<const vorn::Bmd> model, std::vector<Part> parts);
    // One plain part per (model, folder), all on the owner's skeleton.
    Animated skinned(engine::ecs::Commands& commands, engine::ecs::Entity parent, std::shared_ptr<const vorn::Bmd> model,
                     std::span<const std::pair<std::shared_ptr<const vorn::Bmd>, std::filesystem::path>> models);
    // A static model: each mesh posed by `bones` with its texture's material, in mesh order.
    std::vector<std::pair<MeshHandle, MaterialHandle>> model(const vorn::Bmd& bmd, std::span<const glm::mat4> bones,
                                                             const std::filesystem::path& folder);
    // The parts of a monster kind: its look's models (or its body alone), rider and weapons.
    std::vector<Part> monster_parts(std::uint16_t kind);
    // A monster's wing item hung on bone `bone` of `owner`; none when anything it needs is missing.
    std::optional<Part> monster_wings(const vorn::Bmd& owner, std::size_t bone, glm::vec3 position, std::uint8_t group,
                                      std::uint16_t index, float angle, float scale);
    // The +15 blades in their written order.
    static std::span<const Blade> grade15();
    // Loads a model (with its textures and materials) or a texture ahead of use; true when all loaded.
    bool preload(std::string_view path);
    // The outline shells of a posed figure (edges.cpp): two per drawn mesh, outer first.
    std::vector<EdgeShell> edge(engine::ecs::Commands& commands, engine::ecs::Entity owner, const Animated& animated,
                            std::uint8_t kind, float scale);

    // [SECTION] Item models (still.cpp)
    // An item drawn by itself: every drawn mesh posed once by `pose` and copied, plus one copy
    // per shine pass over it, each a child of `parent` carrying StillShine for still_shine.

    // In the lit world: `light` is the light at the item's place, `rotation` the item's.
    void lit_item(engine::ecs::Commands& commands, engine::ecs::Entity parent, const vorn::Bmd& bmd,
                  const std::filesystem::path& folder, std::span<const glm::mat4> pose, const Shine& shine,
                  glm::vec3 light, glm::quat rotation);
    // On a render layer of its own (window pictures); lit white, turned with its parent.
    void still_item(engine::ecs::Commands& commands, engine::ecs::Entity parent, const vorn::Bmd& bmd,
                    const std::filesystem::path& folder, std::span<const glm::mat4> pose, const Shine& shine,
                    engine::render::RenderLayers layers);

    // [SECTION] Materials
    // Each distinct request yields one material for the whole run (failed textures included:
    // the material is then untextured, drawn white). Every material starts from
    // common_material() (kinds.hpp): unlit, double-sided, no culling, fog on.

    // The material of a model texture: additive for the fire-like names (additive_name),
    // else alpha-to-coverage when the texture has alpha, else opaque. Key: the path.
    MaterialHandle material(const std::filesystem::path& path);
    // The additive material of a texture sampled as asked. Key: "glow:" + sampling + ":" + path.
    MaterialHandle glow_material(const std::filesystem::path& path, Sampling sampling);
    // The opaque material of an effect texture, linear and clamped. Key: "opaque:" + path.
    MaterialHandle opaque_effect(const std::filesystem::path& path);
    // The base material of a mesh of draw class `cls`.
    MaterialHandle base_material(DrawClass cls, const std::filesystem::path& path);
    // The material of one shine pass over a mesh of a model in `folder` whose texture is
    // `texture_name`; keep_uv draws the mesh's own texture as a grey additive mask.
    MaterialHandle pass_material(const Pass& pass, const std::filesystem::path& folder,
                                 std::string_view texture_name, bool keep_uv);
    // An alpha-to-coverage copy of an opaque material; any other material (or one that does
    // not resolve) comes back as given.
    MaterialHandle translucent(MaterialHandle material);
    // The base-colour texture of a material that cuts by alpha (mask or coverage).
    [[nodiscard]] std::optional<ImageHandle> cut_texture(MaterialHandle material) const;
    // A new alpha-tested copy of a coverage material, for map objects; none when VORN_ALPHA_CUT
    // is set, the material does not resolve or does not cut by coverage.
    [[nodiscard]] std::optional<MaterialHandle> alpha_test(MaterialHandle material);

private:
    // One part of a figure: a child per drawn mesh and per shine pass over it (skinned_parts).
    void spawn_part(engine::ecs::Commands& commands, engine::ecs::Entity parent, const Part& p, std::size_t pi,
                    std::span<const glm::mat4> rest, Animated& out);
    void spawn_passes(engine::ecs::Commands& commands, engine::ecs::Entity parent, const Part& p, std::size_t pi,
                      std::size_t k, const vorn::Skinned& posed, std::span<const Pass> passes, Animated& out);
    void spawn_item(engine::ecs::Commands& commands, engine::ecs::Entity parent, const vorn::Bmd& bmd,
                    const std::filesystem::path& folder, std::span<const glm::mat4> pose, const Shine& shine,
                    std::optional<std::pair<glm::vec3, glm::quat>> light,
                    std::optional<engine::render::RenderLayers> layers);
    // Whether a pass over a mesh draws through the mesh texture's alpha (see Pass::cards).
    bool masked_pass(const Pass& pass, const std::filesystem::path& folder, const vorn::BmdMesh& mesh);
    // A copy drawn before its model (depth bias -64); the handle itself when it does not resolve.
    MaterialHandle under(MaterialHandle material);
    MaterialHandle add_material(const std::string& key, const std::optional<Tex>& tex,
                                engine::render::AlphaMode mode);
    std::optional<Tex> store(const TexKey& key, std::optional<vorn::Texture> pic, TexSampler sampler,
                             std::optional<bool> alpha = std::nullopt);
    std::optional<Tex> variant(const std::filesystem::path& path, const char* ext, bool raw,
                               TexSampler sampler, void (*map)(vorn::Texture&), bool keep_alpha);
};

// Whether a texture's file stem (lowered) names an additive look: fire, flame, flare, spark,
// glow, light_0, streetlight_brightness, fairy2.
bool additive_name(const std::filesystem::path& path);
// The name of a sampling as cache keys write it ("Own", "LinearRepeat", ...).
std::string_view sampling_name(Sampling s);

// VORN_ALPHA_CUT: set (to anything, even empty) keeps map objects' coverage materials, a
// hard cut at 0.5, instead of alpha-testing them.
namespace alpha_cut {
bool from(const char* value);
// Read once per run, on first use.
bool cut();
}  // namespace alpha_cut

// The picture that replaces or enlarges interface picture `path` (w x h): the
// high-resolution file when it is exactly 3w x 3h, else the upscale of `pic`.
vorn::Texture interface_picture(const std::filesystem::path& path, const vorn::Texture& pic);

}  // namespace assets
