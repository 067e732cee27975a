// Item models drawn by themselves: spawning one static copy per drawn mesh and per shine pass
// over it (Loader::lit_item, Loader::still_item) and the per-frame recolouring of those copies
// (still_shine), which makes their glows pulse, scroll and flicker.
#include "assets/still.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "assets/texture.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace assets {

using engine::ecs::Entity;
using engine::render::Mesh;

namespace {

// A wanted value of -2 matches every mesh and any other negative value matches none; otherwise it
// has to equal the mesh's index.
bool matches(std::int8_t wanted, std::size_t mesh) {
    return wanted == -2 || (wanted >= 0 && static_cast<std::size_t>(wanted) == mesh);
}

// A list that is present but empty prints as "Some([])", which keeps it apart from "None" in the
// log.
std::string debug_meshes(const std::optional<std::span<const std::uint8_t>>& meshes) {
    if (!meshes) return "None";
    return fmt::format("Some([{}])", fmt::join(*meshes, ", "));
}

std::string debug_paths(std::span<const MeshPath> paths) {
    std::string out = "[";
    for (std::size_t i = 0; i < paths.size(); ++i)
        out += fmt::format("{}({}, \"{}\")", i ? ", " : "", paths[i].mesh, paths[i].path);
    return out + "]";
}

std::string debug_kind(const std::optional<ItemKind>& k) {
    return k ? fmt::format("Some(({}, {}))", k->group, k->index) : std::string("None");
}

// The passes whose texture may be drawn through the mesh texture's alpha.
bool maskable(Pass::Kind k) {
    switch (k) {
    case Pass::Kind::LevelChrome:
    case Pass::Kind::LevelShiny:
    case Pass::Kind::HighChrome:
    case Pass::Kind::TopChrome:
    case Pass::Kind::Excellent:
    case Pass::Kind::Ancient:
    case Pass::Kind::Solid:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The checks on the pass and the mesh come first, so the texture is looked up only for a pass that
// could be masked: a maskable kind, at most 152 corners, and a sampler other than Own. A texture
// that does not load counts as having no alpha. The result steers three things in spawn_item: the
// cards, the pass material and the UVs that pass_look writes.
bool Loader::masked_pass(const Pass& pass, const std::filesystem::path& folder, const vorn::BmdMesh& mesh) {
    if (!maskable(pass.kind) || mesh.corners.size() >= 153 || pass.sampler() == Sampling::Own) return false;
    const auto tex = model_texture(texture_path(folder, mesh.texture));
    return tex && tex->alpha;
}

void Loader::lit_item(engine::ecs::Commands& commands, Entity parent, const vorn::Bmd& bmd,
                      const std::filesystem::path& folder, std::span<const glm::mat4> pose, const Shine& shine,
                      glm::vec3 light, glm::quat rotation) {
    if (shine.glow && shine.glow->key && shine.script)
        engine::log::info("assets: {} recipe on the ground ({} steps, {} meshes hidden)", *shine.glow->key,
                          shine.script->passes.size(), shine.script->hidden.size());
    // Passing a light makes base_look shade the copies by their normals, and still_shine then
    // turns those normals by the rotation given here instead of the parent's.
    spawn_item(commands, parent, bmd, folder, pose, shine, std::pair{light, rotation}, std::nullopt);
}

void Loader::still_item(engine::ecs::Commands& commands, Entity parent, const vorn::Bmd& bmd,
                        const std::filesystem::path& folder, std::span<const glm::mat4> pose, const Shine& shine,
                        engine::render::RenderLayers layers) {
    // Without a light the copies start from white and base meshes are coloured flat; still_shine
    // takes the rotation from the parent's Transform.
    spawn_item(commands, parent, bmd, folder, pose, shine, std::nullopt, layers);
}

namespace {

void log_item(const Shine& shine, const ItemView& view, std::size_t passes) {
    if (!shine.kind) return;
    engine::log::debug("assets: item {},{} glows as +{} ({} passes)", shine.kind->group, shine.kind->index, shine.level,
                      passes);
    if (view.meshes || !view.inventory_textures.empty())
        engine::log::info("assets: item {},{} drawn as an item: meshes {}, inventory textures {}", shine.kind->group,
                          shine.kind->index, debug_meshes(view.meshes), debug_paths(view.inventory_textures));
}

// Where an item's copies go: under its parent, on its render layers if it has any.
struct ItemSink {
    engine::ecs::Commands& commands;
    Entity parent;
    std::optional<engine::render::RenderLayers> layers;

    // The copy gets an identity Transform under its parent, so the parent alone places and turns
    // it. Layers are inserted only when given, as lit_item passes none.
    void spawn(MeshHandle mesh, MaterialHandle material, StillShine still) {
        auto e = commands.spawn(engine::render::Mesh3d{mesh}, engine::render::MeshMaterial3d{material},
                                engine::render::Transform{}, engine::render::Visibility::Inherited, std::move(still),
                                engine::ecs::ChildOf{parent});
        if (layers) e.insert(*layers);
    }
};

// What still_shine needs of mesh i: its normals and UVs, its class and the script's alpha.
StillShine still_base(const Shine& shine, std::size_t i, const vorn::BmdMesh& mesh, const vorn::Skinned& posed,
                      std::optional<std::pair<glm::vec3, glm::quat>> light) {
    float alpha = 1.0f;
    // The first matching entry wins, so an entry for all meshes (-2) hides any later entry for a
    // single mesh.
    for (const MeshAlpha& a : shine.script_or_empty().alphas)
        if (matches(a.mesh, i)) {
            alpha = a.alpha;
            break;
        }
    // pass, mask and masked keep their defaults here: a StillShine without a pass is what sends
    // still_look to base_look. spawn_item fills them in on its copies for the passes.
    StillShine base;
    base.light = light;
    base.normals = posed.normals;
    base.uvs = posed.uvs;
    base.shine = shine;
    base.alpha = alpha;
    base.cls = shine.base(i, mesh.texture);
    return base;
}

// A drawn mesh's material: its inventory texture where the shine names one, translucent
// where its script fades it.
MaterialHandle item_material(Loader& loader, const Shine& shine, const std::filesystem::path& folder,
                             const vorn::BmdMesh& mesh, std::size_t i, const StillShine& base) {
    std::filesystem::path texture = texture_path(folder, mesh.texture);
    for (const MeshPath& p : shine.inventory_textures)
        if (matches(p.mesh, i)) {
            // Inventory textures are paths under the data directory, not under the model's folder.
            // The first match wins here too.
            texture = vorn::data_dir() / p.path;
            break;
        }
    MaterialHandle material = loader.base_material(base.cls, texture);
    // The same alpha goes into the vertex colours that base_look writes each frame; a mesh at full
    // alpha keeps the plain base material.
    if (base.alpha < 1.0f) material = loader.translucent(material);
    return material;
}

}  // namespace

void Loader::spawn_item(engine::ecs::Commands& commands, Entity parent, const vorn::Bmd& bmd,
                        const std::filesystem::path& folder, std::span<const glm::mat4> pose, const Shine& given,
                        std::optional<std::pair<glm::vec3, glm::quat>> light,
                        std::optional<engine::render::RenderLayers> layers) {
    // From here on the item view's shine is used, not the given one; it is also what each
    // StillShine stores, so spawning and recolouring agree on it.
    const auto [shine, view] = given.as_item();
    const auto passes = shine.passes();
    log_item(shine, view, passes.size());
    ItemSink sink{commands, parent, layers};
    for (std::size_t i = 0; i < bmd.meshes.size(); ++i) {
        const vorn::BmdMesh& mesh = bmd.meshes[i];
        // A mesh the view leaves out loses its passes as well, unlike one whose class is Hidden.
        if (!view.draws(shine, i, mesh.texture)) continue;
        // The pose is baked into the positions and normals once, so the copies do not follow later
        // changes to the bones.
        const vorn::Skinned posed = vorn::skin(mesh, pose);
        const StillShine base = still_base(shine, i, mesh, posed, light);
        // Only the model's own mesh is dropped for Hidden; the loop over the passes below still
        // runs, so a glow can show over a mesh that is not drawn itself.
        if (base.cls != DrawClass::Hidden) {
            const MaterialHandle material = item_material(*this, shine, folder, mesh, i, base);
            // Each copy adds a mesh of its own, even where the positions are equal, because
            // still_shine writes that copy's colours and UVs straight into the mesh asset.
            const MeshHandle handle = meshes.add(tri_mesh(posed.positions, posed.normals, posed.uvs));
            sink.spawn(handle, material, base);
        }
        for (const Pass& p : passes) {
            if (!p.draws(shine, i, mesh.texture, true)) continue;
            const bool masked = masked_pass(p, folder, mesh);
            if (masked)
                engine::log::info("assets: {} pass over {} masked by its alpha", debug_kind(shine.kind), mesh.texture);
            StillShine still = base;
            still.pass = p;
            still.mask = p.cards(mesh, masked);
            // The script's fade applies to the base mesh only; pass_look writes its own alpha and
            // does not read this one.
            still.alpha = 1.0f;
            still.masked = masked;
            const MaterialHandle material = pass_material(p, folder, mesh.texture, masked);
            const MeshHandle handle = meshes.add(tri_mesh(posed.positions, posed.normals, posed.uvs));
            sink.spawn(handle, material, std::move(still));
        }
    }
}

namespace {

Vec3 turned(const StillShine& s, glm::quat rotation, std::size_t k) {
    const glm::vec3 w = rotation * s.normals[k];
    return Vec3{w.x, w.y, w.z};
}

// The light of a mesh without a pass: the blend light of a glow, else the script's tint and
// the level's.
glm::vec3 base_light(const StillShine& s, glm::vec3 b, float ms) {
    // A glow returns before the script's tint and the level's tint, so neither affects it.
    if (s.cls == DrawClass::Glow) return b * s.shine.blend_light(ms);
    const ScriptTint& tint = s.shine.script_or_empty().tint;
    const Rgb level = s.shine.glow ? level_tint(s.shine.level, ms) : Rgb{1.0f, 1.0f, 1.0f};
    // A fixed tint replaces the light passed in and skips the level's tint, while a scale
    // multiplies the light and then takes the level's tint as well.
    if (tint.kind == ScriptTint::Kind::Fixed) return {tint.rgb[0], tint.rgb[1], tint.rgb[2]};
    if (tint.kind == ScriptTint::Kind::Scale) b *= tint.scale;
    b *= glm::vec3(level[0], level[1], level[2]);
    return b;
}

// A mesh without a pass: flat where picked, unlit, a glow or mapped, else shaded by the
// slanted light; a mapped mesh's UVs follow its normals.
void base_look(const StillShine& s, bool picked, glm::quat rotation, float ms, glm::vec3 b,
               std::vector<glm::vec4>& colours, std::vector<glm::vec2>& uvs, bool& uvs_moved) {
    const std::size_t n = s.normals.size();
    b = base_light(s, b, ms);
    // This clamp is for the flat case only. The shaded case multiplies the unclamped light and
    // clamps afterwards, so a light of 1.5 on a corner with factor 0.5 gives 0.75, not 0.5.
    const glm::vec3 top = glm::min(b, glm::vec3(1.0f));
    if (picked || !s.light || s.cls == DrawClass::Glow || s.cls == DrawClass::Mapped) {
        std::fill(colours.begin(), colours.end(), glm::vec4(top, s.alpha));
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            const Vec3 w = turned(s, rotation, k);
            // With unit normals, one along +z gives 2.0 * 0.8 + 0.4 = 2.0, one along y gives 0.4,
            // and one along -z gives -1.2, which the floor raises to 0.2 so that no side goes
            // black from shading.
            const float f = std::max((1.3f * w[0] + 2.0f * w[2]) * 0.8f + 0.4f, 0.2f);
            colours[k] = glm::vec4(glm::min(b * f, glm::vec3(1.0f)), s.alpha);
        }
    }
    // For other classes uvs may still hold the previous item's values, as the caller reuses the
    // buffer; uvs_moved stays false so that they are not copied.
    if (s.cls != DrawClass::Mapped) return;
    // No pass is drawn here: LevelShiny is borrowed for its UV formula alone.
    const Pass shiny = Pass::LevelShiny();
    uvs.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Uv uv = shiny.uv(turned(s, rotation, k), {s.uvs[k].x, s.uvs[k].y}, ms);
        uvs[k] = {uv[0], uv[1]};
    }
    uvs_moved = true;
}

// A pass: its colour on every corner but the masked triangles, its moving UVs unless it
// draws through the mesh's own.
void pass_look(const StillShine& s, glm::quat rotation, float ms, glm::vec3 b, std::vector<glm::vec4>& colours,
               std::vector<glm::vec2>& uvs, bool& uvs_moved) {
    const std::size_t n = s.normals.size();
    const Rgb k = s.pass->color(s.shine, {b.x, b.y, b.z}, ms);
    const glm::vec4 c(std::min(k[0], 1.0f), std::min(k[1], 1.0f), std::min(k[2], 1.0f), 1.0f);
    std::fill(colours.begin(), colours.end(), c);
    // The mask has one entry per triangle and the colours one per corner, so triangle 2 clears
    // corners 6, 7 and 8, alpha included. The bound keeps a mask longer than the mesh from writing
    // past the colours, and an empty mask clears nothing.
    for (std::size_t t = 0; t < s.mask.size() && 3 * t + 2 < n; ++t)
        if (s.mask[t]) std::fill_n(colours.begin() + std::ptrdiff_t(3 * t), 3, glm::vec4(0.0f));
    if (s.masked) {
        // The alpha that masks the pass belongs to the mesh's texture, so the UVs must be the
        // mesh's own for it to line up.
        uvs.assign(s.uvs.begin(), s.uvs.end());
    } else {
        uvs.resize(n);
        for (std::size_t j = 0; j < n; ++j) {
            const Uv uv = s.pass->uv(turned(s, rotation, j), {s.uvs[j].x, s.uvs[j].y}, ms);
            uvs[j] = {uv[0], uv[1]};
        }
    }
    uvs_moved = true;
}

}  // namespace

void still_look(const StillShine& s, bool picked, glm::quat rotation, float ms, std::vector<glm::vec4>& colours,
                std::vector<glm::vec2>& uvs, bool& uvs_moved) {
    glm::vec3 b = s.light ? s.light->first : glm::vec3(1.0f);
    if (picked) b += glm::vec3(1.2f);
    // Both looks fill existing elements, so the colours need their size, one per corner, before
    // either runs.
    colours.resize(s.normals.size());
    uvs_moved = false;
    if (s.pass) pass_look(s, rotation, ms, b, colours, uvs, uvs_moved);
    else base_look(s, picked, rotation, ms, b, colours, uvs, uvs_moved);
}

void still_shine(engine::ecs::Res<Time> time, engine::ecs::ResMut<engine::asset::Assets<Mesh>> meshes,
                 engine::ecs::Query<const engine::render::Mesh3d, const StillShine, const engine::ecs::ChildOf,
                                    engine::ecs::Has<Picked>> items,
                 engine::ecs::Query<const engine::render::Transform> transforms) {
    const float ms = static_cast<float>(time->elapsed_secs_f64() * 1000.0);
    std::vector<glm::vec4> colours;
    std::vector<glm::vec2> uvs;
    for (auto [mesh3d, still, parent, picked] : items) {
        // The dereference of try_get_mut below relies on this check.
        if (!meshes->contains(mesh3d.mesh)) continue;
        // glm takes w first, so this is the identity, kept when there is neither a light nor a
        // parent Transform.
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (still.light) rotation = still.light->second;
        else if (const auto* t = transforms.try_get(parent.parent)) rotation = t->rotation;
        bool moved = false;
        still_look(still, picked, rotation, ms, colours, uvs, moved);
        Mesh& m = *meshes->try_get_mut(mesh3d.mesh);
        if (m.colors.size() != colours.size()) continue;  // not the mesh it was spawned with
        std::copy(colours.begin(), colours.end(), m.colors.begin());
        // UVs of another size are skipped on their own; the colours are written either way.
        if (moved && m.uv0.size() == uvs.size()) std::copy(uvs.begin(), uvs.end(), m.uv0.begin());
    }
}

}  // namespace assets
