// Effect models: Fxs::still_with (rest-pose meshes built once per file, materials per spawn,
// plain or blended meshes, shading by normals for arrows and snow), Fxs::model_playing (the
// loader's skinned parts playing action 0) and Fxs::weapon (a held item with its shine).
//
// Index: [SECTION] Rules, [SECTION] Still models, [SECTION] Playing models and held items
#include "effects/engine/models.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "assets/kinds.hpp"
#include "assets/mesh.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "items/item_display/poses.hpp"
#include "items/kinds.hpp"
#include "vorn/files.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

// Turns model files into entities for effects in three ways: still_with bakes the rest pose into
// plain meshes, model_playing hands the model to the loader's skinned parts and starts an action,
// and weapon does the same for a held item. The still path keeps its meshes in the scene's
// model_meshes and reuses them, but makes new materials per spawn, since light and alpha differ.
// Each of the three returns nothing when the model can't be loaded, before any entity is spawned.
constexpr std::string_view SNOW[] = {"Skill/Snow01.bmd", "Skill/Snow02.bmd", "Skill/Snow03.bmd"};
// Folders searched, in order, for a model texture not beside its model.
constexpr std::string_view SKIN_FOLDERS[] = {"Item", "Player", "Skill", "NPC", "Monster", "Effect"};
// The value of blend_mesh that asks for blending on the whole model; forced_shine translates it
// for the shine.
constexpr std::uint8_t EVERY_MESH = 254;

}  // namespace

// [SECTION] Rules

bool shaded_model(std::string_view path) {
    // The variable's presence alone turns shading off, whatever its value.
    if (env::present("VORN_FLAT_SHADE")) return false;
    return arrow_model(path) || std::ranges::find(SNOW, path) != std::end(SNOW);
}

// Shaded and plain meshes share one map, and the control character keeps the two keys of a model
// apart. The light is not part of the key, so the colours are those of the spawn that first built
// them.
std::string shade_key(std::string_view path) { return fmt::format("{}\x01shade", path); }

// Gives a vertex colour that, multiplied by the light, stays at or below 1. A normal pointing
// straight up has s = 2; under light 0.8 the cap is 1.25, and 1.25 * 0.8 = 1.
glm::vec4 shade(glm::vec3 n, glm::vec3 light) {
    // The lower bound avoids dividing by zero and changes nothing else: its inverse is about 2.31,
    // just above the largest s a unit normal can reach, about 2.308.
    const auto k = [](float c) { return 1.0f / std::min(std::max(c, 0.43290043f), 1.0f); };
    // Brightest for normals facing up and toward +x; the floor of 0.2 keeps faces turned away from
    // going black.
    const float s = std::max(0.8f * (1.3f * n.x + 2.0f * n.z) + 0.4f, 0.2f);
    return {std::min(k(light.r), s), std::min(k(light.g), s), std::min(k(light.b), s), 1.0f};
}

// The first rule that fits wins, so narrow rules must stand before broad ones in the table. With
// no fit the size is 0.8.
float weapon_size(std::uint8_t group, std::uint16_t index) {
    for (const WeaponSize& r : WEAPON_SIZES) {
        // A rule without a group fits any group, and other_group counts only when group is set as
        // well.
        if (r.group && group != *r.group && (!r.other_group || group != *r.other_group)) continue;
        // With below set, the index must be less than the rule's; otherwise it must equal it.
        if (r.index && (r.below ? index >= *r.index : index != *r.index)) continue;
        return r.size;
    }
    return 0.8f;
}

float held_size(std::uint8_t group, std::uint16_t index) {
    // A scale given for the item on the ground takes precedence over the size rules.
    return item_display::ground(group, index).scale.value_or(weapon_size(group, index));
}

// [SECTION] Still models

namespace {

using MeshList = std::vector<assets::MeshHandle>;

// The model's meshes in its rest pose, one per mesh in file order; with `light`, coloured by
// their normals under it.
MeshList build_meshes(assets::Loader& loader, const vorn::Bmd& bmd, std::optional<glm::vec3> light) {
    // The pose is applied to the vertices here, once, so a still model needs no skeleton when
    // drawn. A mesh is made even for those that will be hidden, which keeps the list's indices
    // equal to the file's.
    const auto bones = bmd.pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    MeshList out;
    out.reserve(bmd.meshes.size());
    for (const vorn::BmdMesh& m : bmd.meshes) {
        const vorn::Skinned posed = vorn::skin(m, bones);
        engine::render::Mesh mesh = assets::tri_mesh(posed.positions, posed.normals, posed.uvs);
        if (light) {
            mesh.colors.resize(posed.normals.size());
            for (std::size_t i = 0; i < posed.normals.size(); ++i) mesh.colors[i] = shade(posed.normals[i], *light);
        }
        out.push_back(loader.meshes.add(std::move(mesh)));
    }
    return out;
}

// The model's meshes under `key`, built on first use; `built` tells whether this call built them.
const MeshList& meshes_of(Scene& scene, assets::Loader& loader, const vorn::Bmd& bmd, const std::string& key,
                          std::optional<glm::vec3> light, bool& built) {
    // The result refers into the map, and still_with keeps one such reference while a second call
    // may insert. The map must therefore keep its references valid on insertion, as the standard
    // node-based maps do.
    auto it = scene.model_meshes.find(key);
    built = it == scene.model_meshes.end();
    if (built) it = scene.model_meshes.emplace(key, build_meshes(loader, bmd, light)).first;
    return it->second;
}

// The texture of mesh `m`: the given one, or the model's own; when that does not load, the file
// name in the standard folders. Missing everywhere: warned on every spawn, the first path kept.
std::filesystem::path mesh_texture(assets::Loader& loader, const vorn::BmdMesh& m, const std::filesystem::path& folder,
                                   const StillLook& look, std::string_view path, bool built) {
    // A texture given by the look replaces that of each mesh in the model, and is taken relative
    // to the data folder, not the model's own.
    const std::filesystem::path first =
        look.texture ? vorn::data_dir() / *look.texture : assets::texture_path(folder, m.texture);
    if (loader.load(first, false)) return first;
    // Only the file name is carried into these folders, so the first one holding a loadable file
    // of that name wins.
    for (std::string_view dir : SKIN_FOLDERS) {
        const std::filesystem::path t = vorn::data_dir() / dir / first.filename();
        if (!loader.load(t, false)) continue;
        if (built) log::debug("effects: {} skin found at {}", path, t.string());
        return t;
    }
    log::warn("effects: missing model texture {}", first.string());
    return first;
}

assets::MaterialHandle blended_material(assets::Loader& loader, const std::filesystem::path& texture,
                                        const StillLook& look, glm::vec3 light) {
    engine::render::StandardMaterial m = assets::common_material();
    // A dark look multiplies what lies behind by the inverted texture; any other look adds its own
    // light to it. A texture that does not load leaves the material untextured.
    const auto tex = look.dark ? loader.inverted(texture) : loader.load(texture, false);
    if (tex) m.base_color_texture = tex->image;
    m.alpha_mode = look.dark ? engine::render::AlphaMode::Multiply : engine::render::AlphaMode::Add;
    const float a = std::max(look.alpha, 0.0f);
    // Alpha works differently in the two cases. Dark keeps white and puts alpha, at most 1, in the
    // alpha channel, ignoring the light. Added light is scaled instead: light 0.8 at alpha 0.5
    // gives 0.4, and a negative alpha gives black, which adds nothing.
    m.base_color = look.dark ? engine::render::Color::linear(1, 1, 1, std::min(a, 1.0f))
                             : engine::render::Color::linear(std::min(light.r * a, 1.0f), std::min(light.g * a, 1.0f),
                                                             std::min(light.b * a, 1.0f), 1);
    return loader.materials.add(std::move(m));
}

// Copies the loader's material rather than tinting it in place, so this spawn's light does not
// reach others drawn from the same one.
assets::MaterialHandle plain_material(assets::Loader& loader, const std::filesystem::path& texture, glm::vec3 light) {
    const assets::MaterialHandle base = loader.material(texture);
    const engine::render::StandardMaterial* found = loader.materials.try_get(base);
    // The loader adds its material before it answers; should it be gone, the mesh shows untextured.
    engine::render::StandardMaterial m = found ? *found : assets::common_material();
    m.base_color =
        engine::render::Color::linear(std::min(light.r, 1.0f), std::min(light.g, 1.0f), std::min(light.b, 1.0f), 1);
    return loader.materials.add(std::move(m));
}

// The shine that decides which meshes are blended: forced by blend_mesh or dark.
assets::Shine forced_shine(std::optional<std::uint8_t> blend_mesh, bool dark, float alpha) {
    assets::Shine shine;
    shine.brightness = alpha;
    // Dark takes precedence over blend_mesh and covers the whole model. With neither, glow_mesh
    // keeps its default and the shine's own rules decide.
    if (dark || blend_mesh) {
        // The index has to fit a signed byte: 254 becomes -2 for all meshes, 3 stays 3, and 200
        // becomes -1.
        const std::uint8_t mesh = dark ? EVERY_MESH : *blend_mesh;
        // -1 matches no mesh: an index beyond what the shine can name forces nothing.
        shine.glow_mesh = mesh == EVERY_MESH ? std::int8_t(-2) : mesh < 128 ? std::int8_t(mesh) : std::int8_t(-1);
    }
    return shine;
}

Entity model_entity(Fxs& fxs, const Transform& transform) {
    return fxs.commands.spawn(transform, engine::render::Visibility::Inherited, FxModel{}, ChildOf{fxs.map.root}).id();
}

void spawn_child(Fxs& fxs, Entity parent, assets::MeshHandle mesh, assets::MaterialHandle material) {
    // The identity transform makes the mesh follow its parent exactly. Without culling it is drawn
    // even when its bounds fall outside the view.
    fxs.commands.spawn(engine::render::Mesh3d{mesh}, engine::render::MeshMaterial3d{material},
                       engine::render::NoFrustumCulling{}, Transform{}, engine::render::Visibility::Inherited,
                       ChildOf{parent});
}

}  // namespace

std::optional<Entity> Fxs::still_with(std::string_view path, const Transform& transform, const StillLook& look) {
    const auto bmd = loader.bmd(path);
    if (!bmd) return std::nullopt;
    const std::filesystem::path folder = (vorn::data_dir() / path).parent_path();
    bool built = false;
    const MeshList& plain = meshes_of(scene, loader, **bmd, std::string(path), std::nullopt, built);
    // A tint replaces both the map's light at the spawn point and light_add; it is not multiplied
    // with them.
    const glm::vec3 light =
        look.tint.value_or(map.light_at(transform.translation.x, transform.translation.y) + look.light_add);
    const bool shaded = shaded_model(path);
    const MeshList* shades = nullptr;
    if (shaded) {
        bool shade_built = false;
        shades = &meshes_of(scene, loader, **bmd, shade_key(path), light, shade_built);
        if (arrow_model(path))
            log::debug("effects: arrow model {} lit {:.2f}, {:.2f}, {:.2f}", path, light.r, light.g, light.b);
    }
    const Entity e = model_entity(*this, transform);
    // Keeps the light, the alpha and whether the light came from the map, and gathers the material
    // handles made below, so that they can be reached after the spawn.
    Still still{{}, {}, !look.tint, look.light_add, light, look.alpha, look.dark};
    const assets::Shine shine = forced_shine(look.blend_mesh, look.dark, look.alpha);
    // Taking the shorter length keeps the loop inside both lists.
    const std::size_t n = std::min(plain.size(), (*bmd)->meshes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const vorn::BmdMesh& m = (*bmd)->meshes[i];
        // Looked up before the skips below, so a missing texture is warned about even for a mesh
        // that is not shown.
        const std::filesystem::path texture = mesh_texture(loader, m, folder, look, path, built);
        if (i == 0 && look.hide_first) continue;
        const assets::DrawClass cls = shine.base(i, m.texture);
        if (cls == assets::DrawClass::Hidden) continue;
        if (cls == assets::DrawClass::Glow) {
            // Glowing meshes use the plain mesh even on a shaded model; the normal-based colours
            // go to the plain ones alone.
            const assets::MaterialHandle mat = blended_material(loader, texture, look, light);
            still.blend_materials.push_back(mat);
            spawn_child(*this, e, plain[i], mat);
        } else {
            const assets::MaterialHandle mat = plain_material(loader, texture, light);
            still.plain_materials.push_back(mat);
            spawn_child(*this, e, shades && i < shades->size() ? (*shades)[i] : plain[i], mat);
        }
    }
    // Attached after the loop because the struct is moved away and has to hold its full material
    // lists by then.
    commands.entity(e).insert(std::move(still));
    return e;
}

// [SECTION] Playing models and held items

namespace {

// `action` from frame 0 at `frames_per_second`, the old action kept to blend from.
assets::Animated playing(assets::Animated a, float frames_per_second, bool looping, std::size_t action) {
    // The frame is set after the change of action, so playback starts at 0 whatever the change
    // left there.
    a.change_action(action, frames_per_second, looping);
    a.frame = 0;
    return a;
}

}  // namespace

std::optional<Entity> Fxs::model_playing(std::string_view path, const Transform& transform,
                                         std::optional<std::uint8_t> blend_mesh, glm::vec3 light_add, bool looping,
                                         float alpha, float speed, std::size_t action) {
    // Written as a negation so that NaN, like zero and negative speeds, also gives a still model.
    // Looping and action have no effect then.
    if (!(speed > 0)) return still_with(path, transform, StillLook{blend_mesh, light_add, false, alpha});
    const auto bmd = loader.bmd(path);
    if (!bmd) return std::nullopt;
    glm::vec3 light = map.light_at(transform.translation.x, transform.translation.y) + light_add;
    // Light is held to 1 per channel unless the whole model is blended; then it may go above 1.
    if (blend_mesh != EVERY_MESH) light = glm::min(light, glm::vec3(1.0f));
    const Entity e = commands
                         .spawn(transform, engine::render::Visibility::Inherited, assets::GroundLight{light}, FxModel{},
                                ChildOf{map.root})
                         .id();
    assets::Part part;
    part.folder = (vorn::data_dir() / path).parent_path();
    part.shine = forced_shine(blend_mesh, false, alpha);
    part.model = *bmd;
    assets::Animated a = loader.skinned_parts(commands, e, *bmd, {std::move(part)});
    // Speed counts in units of 25 frames a second, so 0.3 plays 7.5 frames a second.
    commands.entity(e).insert(playing(std::move(a), speed * 25, looping, action));
    return e;
}

// Builds two entities: an outer one with the caller's transform, which is returned, and an inner
// one with the item's size. Moving or rescaling the outer one thus leaves the item's own size
// intact.
std::optional<Entity> Fxs::weapon(const net::Worn& item, const Transform& transform, float alpha) {
    const auto kind = items::item(item.group, item.index);
    if (!kind) return std::nullopt;
    const auto bmd = loader.bmd(kind->model);
    if (!bmd) return std::nullopt;
    const Entity e = model_entity(*this, transform);
    const float s = held_size(item.group, item.index);
    auto held = commands.spawn(Transform::from_scale(glm::vec3(s)), engine::render::Visibility::Inherited,
                               assets::GroundLight{glm::vec3(1.0f)}, ChildOf{e});
    const Entity h = held.id();
    assets::Part part;
    part.folder = (vorn::data_dir() / kind->model).parent_path();
    part.shine = assets::Shine::make(item.group, item.index, item.level, item.flag, false);
    part.model = *bmd;
    assets::Animated a = loader.skinned_parts(commands, h, *bmd, {std::move(part)});
    // Zero frames a second holds the item on the first frame of action 0. The animation and any
    // fade sit on the inner entity, not on the one returned.
    commands.entity(h).insert(playing(std::move(a), 0, false, 0));
    if (alpha < 1) commands.entity(h).insert(assets::Fade{alpha, alpha, 1.25f});
    return e;
}

}  // namespace effects
