// Skinned figures: a model file and its parts (body pieces, gear, weapons, wings, riders and
// the extra blades of +15 armour) turned into one child entity per drawn mesh (posed on the GPU
// where it can be) and per shine pass over it, with the assets::Animated component that
// animate advances and the Pose it fills; models' meshes as the GPU poses them; static models;
// the part lists of monsters and their wings; and preloading ahead of use.
//
// Index: [SECTION] Blades, Figures, Monsters, Preloading
#include <algorithm>
#include <array>
#include <cctype>
#include <numbers>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "assets/parts.hpp"
#include "assets/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/lod.hpp"
#include "engine/render/skin.hpp"
#include "items/kinds.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"
#include "assets/monster_shine.hpp"
#include "vorn/files.hpp"

namespace assets {

using engine::ecs::Entity;

// ============================================================================================
// [SECTION] Blades
// ============================================================================================

namespace {

// Builds one Scripted pass with a white layer and fills in the pulse numbers afterwards. Being
// constexpr, it lets the table below be built at compile time. A nullopt texture leaves the choice
// to the overlay kind.
constexpr Pass scripted(UvMotion motion, Over over, std::optional<std::string_view> texture, float speed, float depth,
                        float base, bool abs) {
    Pass p{Pass::Kind::Scripted, Layer{over, texture, {1.0f, 1.0f, 1.0f}, 0}, motion};
    p.pulse_speed = speed;
    p.pulse_depth = depth;
    p.pulse_base = base;
    p.pulse_abs = abs;
    return p;
}

// Three passes laid over the blade. The two Added ones pulse at the same speed and depth but from
// different bases, 0.7 and 0.5, and only the second names a texture and moves its UVs.
constexpr Pass BLADE_PASSES[] = {
    scripted(UvMotion::Still(), Over::Added(), std::nullopt, 0.0018f, -0.5f, 0.7f, true),
    scripted(UvMotion::Wave(0.0005f), Over::Added(), "Item/rgb_mix.OZJ", 0.0018f, -0.5f, 0.5f, true),
    scripted(UvMotion::Still(), Over::Chrome4(), std::nullopt, 0.0f, 0.0f, 1.0f, false),
};
static_assert(std::size(BLADE_PASSES) == 3);
constexpr std::uint8_t BLADE_HIDDEN[] = {0};
// Parts keep a raw pointer to this object (see grade15_blades), so it has to live as long as the
// program, and must not become a local or a temporary.
constexpr ShineScript BLADE_SCRIPT{ScriptTint::None(), BLADE_HIDDEN, {}, BLADE_PASSES, {}};

// Each row holds the armour group, the name that completes the model's path, the bone it hangs on,
// degrees about X, Y and Z, and an offset in that bone's space. Group 7 has one blade and groups 8
// to 11 have a left and a right one: 1 + 4 * 2 = 9 rows.
constexpr std::array<Blade, 9> GRADE15{{
    {7, "head", 20, {180, -90, 0}, {28, 20, 0}},
    {8, "bodyleft", 35, {0, -90, 0}, {5, -20, 0}},
    {8, "bodyright", 26, {0, -90, 0}, {5, -20, 0}},
    {9, "pantleft", 3, {0, 90, 180}, {25, 5, -5}},
    {9, "pantright", 10, {0, 90, 180}, {25, 5, 5}},
    {10, "armleft", 36, {0, -90, 0}, {30, 0, 20}},
    {10, "armright", 27, {0, -90, 0}, {30, 0, -20}},
    {11, "bootleft", 4, {0, 90, 180}, {20, 15, -10}},
    {11, "bootright", 11, {0, 90, 180}, {20, 15, 10}},
}};
static_assert(GRADE15.size() == 9, "+15 blades: nine rows");

// Quaternion for a turn about an axis, which must have unit length or the result is no pure
// rotation. A quaternion holds half the angle: for -90 degrees, half is -45 degrees, giving w =
// 0.707 and a vector part of -0.707 times the axis.
glm::quat about(glm::vec3 axis, float degrees) {
    const float half = degrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
    return glm::quat(std::cos(half), axis * std::sin(half));
}

}  // namespace

// The span views the static table, so callers may keep it without owning anything.
std::span<const Blade> Loader::grade15() {
    return GRADE15;
}

const ShineScript& blade_script() {
    return BLADE_SCRIPT;
}

// The blade's place relative to its bone: turned about X first, then Y, then Z, and moved last, so
// the offset isn't rotated. For the head blade, (0,0,1) goes to (0,0,-1) by the 180 about X, to
// (1,0,0) by the -90 about Y, and ends at (29,20,0).
glm::mat4 blade_offset(const Blade& b) {
    const glm::quat q = glm::normalize(about({0, 0, 1}, b.angles[2]) * about({0, 1, 0}, b.angles[1]) *
                                       about({1, 0, 0}, b.angles[0]));
    return glm::translate(glm::mat4(1.0f), glm::vec3(b.offset[0], b.offset[1], b.offset[2])) * glm::mat4_cast(q);
}

// ============================================================================================
// [SECTION] Figures
// ============================================================================================

namespace {

// Mesh selector of the shine tables: -2 picks every mesh, 0 and up picks the mesh of that index,
// and another negative such as -1 picks none.
bool matches(std::int8_t wanted, std::size_t mesh) {
    return wanted == -2 || (wanted >= 0 && static_cast<std::size_t>(wanted) == mesh);
}

// For meshes whose vertices are rewritten on the CPU. Bounds taken from the rest pose would not
// follow the animation, and a moving limb could vanish at the screen's edge, hence
// NoFrustumCulling. The caller must record the returned entity.
Entity spawn_mesh(engine::ecs::Commands& commands, Entity parent, MeshHandle mesh, MaterialHandle material) {
    return commands
        .spawn(engine::render::Mesh3d{mesh}, engine::render::MeshMaterial3d{material}, engine::render::NoFrustumCulling{},
               engine::render::Transform{}, engine::render::Visibility::Inherited, engine::ecs::ChildOf{parent})
        .id();
}

}  // namespace

namespace {

// The +15 blades of each level-15 armour part given, hung on their bones.
std::vector<Part> grade15_blades(Loader& loader, const std::vector<Part>& parts) {
    std::vector<Part> blades;
    for (const Part& given : parts) {
        const Shine& s = given.shine;
        // Parts hung on a bone, parts without an item kind and groups outside 7 to 11 grow no
        // blades, and the level must be exactly 15. A group 8 part at level 15 gets bodyleft on
        // bone 35 and bodyright on bone 26; at level 14 it gets none.
        if (given.bone || !s.kind || s.kind->group < 7 || s.kind->group > 11 || s.level != 15) continue;
        for (const Blade& b : GRADE15) {
            if (b.group != s.kind->group) continue;
            const std::string path = fmt::format("Item/class15_{}.bmd", b.name);
            const auto blade = loader.bmd(path);
            // A blade whose model can't be loaded is left out alone; the figure and its other
            // blades are still built.
            if (!blade || !*blade) continue;
            engine::log::info("assets: +15 blade {} on bone {}", path, b.bone);
            Part p;
            p.bone = b.bone;
            p.offset = blade_offset(b);
            p.folder = vorn::data_dir() / "Item";
            p.shine.script = &BLADE_SCRIPT;
            p.model = *blade;
            blades.push_back(std::move(p));
        }
    }
    return blades;
}

// Mesh k of a part, drawn: the inventory texture where the shine names one, translucent where
// its script fades the mesh; records the texture the mesh's shadow cuts by. Posed on the GPU
// (the model's mesh shared, drawn through a Skin of the figure's) unless the figures are posed
// on the CPU or its UVs follow its normals; else a mesh of its own that animate deforms.
MeshHandle drawn_mesh(Loader& loader, engine::ecs::Commands& commands, Entity parent, const Part& p, std::size_t k,
                      DrawClass cls, const vorn::Skinned& posed, Animated& out, PartMeshes& pm,
                      std::vector<std::optional<ImageHandle>>& pieces) {
    const Shine& s = p.shine;
    std::filesystem::path texture = texture_path(p.folder, p.model->meshes[k].texture);
    // The first entry that matches this mesh wins, so a specific entry has to stand before a -2
    // one. These paths start at the data folder, not at the part's own folder.
    for (const MeshPath& o : s.inventory_textures)
        if (matches(o.mesh, k)) {
            texture = vorn::data_dir() / o.path;
            break;
        }
    MaterialHandle material = loader.base_material(cls, texture);
    pieces.resize(k + 1);
    // Taken before the material may be swapped for its translucent form below, so the shadow is
    // cut by the texture of the base material.
    pieces[k] = loader.cut_texture(material);
    // Here too the first match decides, even when it changes nothing: an entry for mesh 2 with
    // alpha 1.0 ahead of a -2 entry with 0.5 keeps mesh 2 as it is.
    for (const MeshAlpha& a : s.script_or_empty().alphas)
        if (matches(a.mesh, k)) {
            if (a.alpha < 1.0f) material = loader.translucent(material);
            break;
        }
    pm.skinned.resize(k + 1);
    // Mapped meshes take their UVs from the posed normals, which change with every pose, so they
    // stay on the CPU path even when figures are posed on the GPU.
    if (loader.cache.gpu_figures && cls != DrawClass::Mapped) {
        const MeshHandle shared = loader.skinned_mesh(p.model, k);
        engine::render::Skin skin;
        // The skin refers to the figure's root entity, the same one on which skinned_parts puts
        // the Pose.
        skin.owner = parent;
        // Culled by its pose, unlike the meshes rewritten on the CPU (see spawn_mesh).
        const Entity e = commands
                             .spawn(engine::render::Mesh3d{shared}, engine::render::MeshMaterial3d{material}, skin,
                                    engine::render::Transform{}, engine::render::Visibility::Inherited,
                                    engine::ecs::ChildOf{parent})
                             .id();
        out.entities.push_back(e);
        // A filled slot marks mesh k as posed on the GPU; skinned_parts looks for one to decide
        // whether the figure needs a Pose.
        pm.skinned[k] = e;
        return shared;
    }
    // A fresh mesh for this figure alone, starting in the rest pose. Sharing the handle would make
    // one figure's animation deform the others.
    const MeshHandle handle = loader.meshes.add(tri_mesh(posed.positions, posed.normals, posed.uvs));
    out.entities.push_back(spawn_mesh(commands, parent, handle, material));
    return handle;
}

}  // namespace

Animated Loader::skinned_parts(engine::ecs::Commands& commands, Entity parent, std::shared_ptr<const vorn::Bmd> model,
                               std::vector<Part> parts) {
    // The blade list is complete before the first push_back, so growing the parts can't disturb
    // the loop that made it. Blades go to the end, and the given parts keep their indices.
    for (Part& p : grade15_blades(*this, parts)) parts.push_back(std::move(p));
    Animated out;
    out.model = model;
    // All parts start from this one rest pose of the figure's skeleton. Without a model it is
    // empty.
    const auto rest = model ? model->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f) : std::vector<glm::mat4>{};
    // spawn_part adds one entry to out.parts per call, so pi is also the part's index there, which
    // the overlays rely on.
    for (std::size_t pi = 0; pi < parts.size(); ++pi) spawn_part(commands, parent, parts[pi], pi, rest, out);
    // The bones the figure's GPU meshes are posed by, filled by animate.
    if (std::ranges::any_of(out.parts, [](const PartMeshes& pm) {
            return std::ranges::any_of(pm.skinned, [](const auto& e) { return e.has_value(); });
        }))
        commands.entity(parent).insert(engine::render::Pose{});
    return out;
}

MeshHandle Loader::skinned_mesh(const std::shared_ptr<const vorn::Bmd>& model, std::size_t mesh) {
    SkinnedEntry& entry = cache.skinned[{model.get(), mesh}];
    // The key is a raw address, which a new model may get after an old one is freed. Comparing the
    // locked weak pointer catches that, as well as a new, empty entry. The mesh is also rebuilt
    // when its handle no longer resolves. The model must not be null.
    if (entry.model.lock() != model || !meshes.try_get(entry.mesh)) {
        entry.model = model;
        engine::render::Mesh m = assets::skinned_mesh(model->meshes[mesh]);
        // Its levels of detail, shaped where the model stands at rest, their errors as a share
        // of the whole figure.
        const auto rest = model->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
        // Without a rest shape the mesh is still stored and drawn, only without levels or
        // closed-surface treatment.
        if (const auto shape = rest_shape(m, rest)) {
            if (levels_on()) engine::render::make_levels(m, *shape, figure_size(*model, rest));
            if (!m.levels.empty())
                engine::log::debug("assets: mesh {} of a model: {} triangles, levels of {}, {}, {} and {}", mesh,
                                   m.indices->size() / 3, m.levels[0].size() / 3, m.levels[1].size() / 3, m.levels[2].size() / 3,
                                   m.levels.back().size() / 3);
            // Closed meshes drawn opaque show only their front faces: the renderer culls the rest.
            engine::render::orient_closed(m, *shape);
            if (m.closed) engine::log::debug("assets: mesh {} of a model is closed (lists {:#x})", mesh, m.closed);
        }
        entry.mesh = meshes.add(std::move(m));
    }
    return entry.mesh;
}

// Fills three lists with one slot per mesh, so index k means the same mesh in each: the handles,
// the GPU entities and the shadow textures. Hidden meshes keep empty slots instead of shifting the
// later ones.
void Loader::spawn_part(engine::ecs::Commands& commands, Entity parent, const Part& p, std::size_t pi,
                        std::span<const glm::mat4> rest, Animated& out) {
    PartMeshes pm{p, {}, {}};
    std::vector<std::optional<ImageHandle>> pieces;
    if (p.model) {
        const auto bones = p.posed(rest, 0, 0.0f);
        const Shine& s = p.shine;
        const auto passes = s.passes();
        for (std::size_t k = 0; k < p.model->meshes.size(); ++k) {
            const vorn::BmdMesh& mesh = p.model->meshes[k];
            const vorn::Skinned posed = vorn::skin(mesh, bones);
            const DrawClass cls = s.base(k, mesh.texture);
            std::optional<MeshHandle> handle;
            // A Hidden base only skips the mesh itself. Its passes are still tried below, so a
            // mesh can appear through its shine alone.
            if (cls != DrawClass::Hidden) handle = drawn_mesh(*this, commands, parent, p, k, cls, posed, out, pm, pieces);
            pm.meshes.push_back(handle);
            pm.skinned.resize(k + 1);
            pieces.resize(k + 1);
            spawn_passes(commands, parent, p, pi, k, posed, passes, out);
        }
    }
    // Pushed even for a part without a model, so that out.parts and out.shadow_pieces stay in step
    // with the part indices.
    out.parts.push_back(std::move(pm));
    out.shadow_pieces.push_back(std::move(pieces));
}

// Each pass that applies gets its own CPU mesh and entity, even over a base posed on the GPU. The
// Overlay keeps the part and mesh index it was made from.
void Loader::spawn_passes(engine::ecs::Commands& commands, Entity parent, const Part& p, std::size_t pi, std::size_t k,
                          const vorn::Skinned& posed, std::span<const Pass> passes, Animated& out) {
    const vorn::BmdMesh& mesh = p.model->meshes[k];
    for (const Pass& pass : passes) {
        if (!pass.draws(p.shine, k, mesh.texture, false)) continue;
        // Worked out once and handed to the material, the cards and the Overlay, so that all three
        // agree on whether the mesh's own UVs are kept.
        const bool keep_uv = masked_pass(pass, p.folder, mesh);
        const MaterialHandle material = pass_material(pass, p.folder, mesh.texture, keep_uv);
        const MeshHandle over = meshes.add(tri_mesh(posed.positions, posed.normals, posed.uvs));
        out.entities.push_back(spawn_mesh(commands, parent, over, material));
        out.overlays.push_back(Overlay{pass.cards(mesh, keep_uv), pass, over, pi, k, keep_uv});
    }
}

// Short form for plain figures: wraps each model and folder in a Part with default shine and no
// bone set, then takes the same path as skinned_parts.
Animated Loader::skinned(engine::ecs::Commands& commands, Entity parent, std::shared_ptr<const vorn::Bmd> model,
                         std::span<const std::pair<std::shared_ptr<const vorn::Bmd>, std::filesystem::path>> models) {
    std::vector<Part> parts;
    parts.reserve(models.size());
    for (const auto& [m, folder] : models) {
        Part p;
        p.model = m;
        p.folder = folder;
        parts.push_back(std::move(p));
    }
    return skinned_parts(commands, parent, std::move(model), std::move(parts));
}

// Bakes the given pose into the vertices and spawns nothing; the caller places the pairs, which
// come in the model's mesh order.
std::vector<std::pair<MeshHandle, MaterialHandle>> Loader::model(const vorn::Bmd& bmd, std::span<const glm::mat4> bones,
                                                                 const std::filesystem::path& folder) {
    std::vector<std::pair<MeshHandle, MaterialHandle>> out;
    out.reserve(bmd.meshes.size());
    for (const vorn::BmdMesh& mesh : bmd.meshes) {
        const vorn::Skinned posed = vorn::skin(mesh, bones);
        const MeshHandle h = meshes.add(tri_mesh(posed.positions, posed.normals, posed.uvs));
        out.emplace_back(h, material(texture_path(folder, mesh.texture)));
    }
    return out;
}

// ============================================================================================
// [SECTION] Monsters
// ============================================================================================

std::string_view over_name(Over::Kind k) {
    // Indexed by the enum's value, so the order must follow Over::Kind: 9 gives LitChrome. The
    // assert guards only the count, not a swapped pair. Values past the end give "?".
    static constexpr std::string_view NAMES[] = {"Chrome", "Pulse", "Metal",     "Shiny02", "Gild",   "Chrome2", "Flat",
                                                 "Added",  "Breathe", "LitChrome", "Chrome4", "Opaque", "Color",   "Shell"};
    static_assert(std::size(NAMES) == 14, "one name per overlay kind");
    const auto i = static_cast<std::size_t>(k);
    return i < std::size(NAMES) ? NAMES[i] : "?";
}

namespace {

// What a monster's layer draws, as the log names it.
std::string layer_texture(const Layer& l) {
    // A texture named by the layer beats the one its kind stands for.
    if (l.texture) return std::string(*l.texture);
    switch (l.over.kind) {
    case Over::Kind::Chrome:
    case Over::Kind::Pulse:
    case Over::Kind::Gild:
    case Over::Kind::LitChrome:
        return "Effect/Chrome01.OZJ";
    case Over::Kind::Metal: return "Effect/Shiny01.OZJ";
    case Over::Kind::Shiny02: return "Effect/Shiny02.OZJ";
    case Over::Kind::Chrome2:
    case Over::Kind::Chrome4:
        return "Effect/Chrome02.OZJ";
    case Over::Kind::Flat:
    case Over::Kind::Color:
        return "nothing";
    // Reached by Added, Breathe, Opaque and Shell.
    default:
        return "its own texture";
    }
}

// Textures are looked up beside their model: "Monster/Monster57.bmd" gives the Monster folder
// under the data folder.
std::filesystem::path folder_of(std::string_view relative) {
    return vorn::data_dir() / std::filesystem::path(relative).parent_path();
}

}  // namespace

namespace {

// One line per notable trait of a monster's shine: its passes, its blend mesh, its own light.
void log_shine(std::uint16_t kind, const Shine& shine) {
    if (!shine.layers.empty()) {
        std::string list;
        for (std::size_t i = 0; i < shine.layers.size(); ++i)
            list += fmt::format("{}{} over {}", i ? ", " : "", over_name(shine.layers[i].over.kind),
                                layer_texture(shine.layers[i]));
        engine::log::debug("assets: monster {} passes {}", kind, list);
    }
    // Only the first trait that holds is named, in the order attack, flicker, slide; a blend mesh
    // with none of them is not logged.
    if (shine.glow_mesh) {
        const char* style = shine.attack_glow ? "rising while it attacks"
                            : shine.flicker   ? "flickering"
                            : shine.uv_scroll ? "sliding"
                                              : nullptr;
        if (style) engine::log::debug("assets: monster {} blend mesh {} added, {}", kind, *shine.glow_mesh, style);
    }
    if (shine.colour_gate &&
        std::any_of(shine.mesh_colours.begin(), shine.mesh_colours.end(),
                    [&](const MeshColour& c) { return matches(*shine.colour_gate, c.mesh); }))
        engine::log::info("assets: monster {} mesh {} drawn in its own light though hidden", kind, *shine.colour_gate);
}

// The look's models (or its body alone), each with the monster's shine.
void add_body(Loader& loader, const monsters::Look& look, const Shine& shine, std::vector<Part>& out) {
    // These views point into the look, which must outlive the loop. The single model is used only
    // when no parts are listed.
    std::vector<std::string_view> paths(look.parts.begin(), look.parts.end());
    if (paths.empty()) paths.push_back(look.model);
    for (const std::string_view path : paths) {
        const auto m = loader.bmd(path);
        if (!m || !*m) continue;
        Part p;
        p.folder = folder_of(path);
        // Every model gets a full copy of the shine, so a mesh index in it is counted afresh
        // within each model.
        p.shine = shine;
        p.model = *m;
        out.push_back(std::move(p));
    }
}

// Monster 77 carries its rider, posed by its own skeleton.
void add_rider(Loader& loader, std::vector<Part>& out) {
    const auto rider = loader.bmd("Monster/Monster57.bmd");
    if (!rider || !*rider) return;
    engine::log::info("assets: monster 77 rider recipe {} steps", 1);
    Part p;
    p.folder = folder_of("Monster/Monster57.bmd");
    p.model = *rider;
    // Keeps the rider off the monster's bones, whose numbering belongs to another model. If the
    // rider fails to load, the monster is built without it.
    p.own_skeleton = true;
    out.push_back(std::move(p));
}

// The weapons a monster holds, on its model's hand bones.
void add_held(Loader& loader, std::uint16_t kind, const monsters::Look& look, std::vector<Part>& out) {
    const monsters::Held held = monsters::weapons(kind);
    const auto [bone1, bone2] = monsters::link_bones(look.model);
    // Pointers into held, which stays alive for the whole loop, pair each hand's item with its
    // bone without copying.
    const std::pair<const std::optional<monsters::HeldItem>*, std::uint32_t> hands[] = {{&held.main, bone1},
                                                                                         {&held.off, bone2}};
    for (const auto& [item, bone] : hands) {
        if (!*item) continue;
        const auto row = items::item((*item)->group, (*item)->index);
        if (!row || row->model.empty()) continue;
        const auto m = loader.bmd(row->model);
        if (!m || !*m) continue;
        Part p;
        // A set bone hangs the weapon on the hand, and also keeps grade15_blades from considering
        // it.
        p.bone = bone;
        p.folder = folder_of(row->model);
        p.shine = Shine::make((*item)->group, (*item)->index, (*item)->level, held.excellent, false);
        p.model = *m;
        out.push_back(std::move(p));
    }
}

}  // namespace

// Body models come first, then the rider, then the weapons, so body parts hold the lowest part
// indices. A kind without a look yields an empty list.
std::vector<Part> Loader::monster_parts(std::uint16_t kind) {
    std::vector<Part> out;
    const auto look = monsters::look(kind);
    if (!look) return out;
    const Shine shine = assets::monster_shine(kind);
    log_shine(kind, shine);
    add_body(*this, *look, shine, out);
    if (kind == 77) add_rider(*this, out);
    add_held(*this, kind, *look, out);
    return out;
}

std::optional<Part> Loader::monster_wings(const vorn::Bmd& owner, std::size_t bone, glm::vec3 position,
                                          std::uint8_t group, std::uint16_t index, float angle, float scale) {
    const auto row = items::item(group, index);
    if (!row || row->model.empty()) return std::nullopt;
    const auto wing = bmd(row->model);
    const auto player = bmd("Player/player.bmd");
    if (!wing || !*wing || !player || !*player) return std::nullopt;
    const auto player_rest = (*player)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    const auto owner_rest = owner.pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    // Bone 47 of the player is read below, so at least 48 bones are needed; the owner must have
    // the requested bone too.
    if (player_rest.size() < 48 || bone >= owner_rest.size()) return std::nullopt;

    const glm::quat q47 = glm::quat_cast(glm::mat3(player_rest[47]));
    const glm::mat4& b = owner_rest[bone];
    const glm::vec3 t(b[3]);
    // Read from right to left: a wing point is raised 15 along Z, turned as the player's bone 47,
    // scaled, tilted about X, and moved to the bone's place plus position, along the owner's axes.
    // The inverse then expresses this in the bone's space. With scale 2 and no turns, the wing's
    // origin rests 30 above that place.
    const glm::mat4 offset = glm::inverse(b) * glm::translate(glm::mat4(1.0f), t + position) *
                             glm::mat4_cast(about({1, 0, 0}, angle)) * glm::scale(glm::mat4(1.0f), glm::vec3(scale)) *
                             glm::mat4_cast(q47) * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 15));
    Part p;
    p.bone = bone;
    p.offset = offset;
    p.folder = folder_of(row->model);
    p.shine = Shine::make(group, index, 0, false, false);
    // Set after Shine::make, whose result replaces the whole shine.
    p.shine.wing = true;
    p.model = *wing;
    p.own_skeleton = true;
    return p;
}

// ============================================================================================
// [SECTION] Preloading
// ============================================================================================

bool Loader::preload(std::string_view path) {
    std::string lower(path);
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can have. Only the extension test uses the lowered copy; loading keeps the caller's
    // spelling.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!lower.ends_with(".bmd")) return load(vorn::data_dir() / path, false).has_value();
    const auto m = bmd(path);
    if (!m || !*m) return false;
    const auto folder = folder_of(path);
    bool all = true;
    // Goes on after a failure, so the remaining textures are still fetched and false means at
    // least one was not found. A model without meshes counts as loaded.
    for (const vorn::BmdMesh& mesh : (*m)->meshes) {
        const auto p = texture_path(folder, mesh.texture);
        (void)material(p);
        // Either way of finding the texture is enough; the second is tried only when the first
        // fails.
        if (!load(p, false) && !model_texture(p)) all = false;
    }
    return all;
}

}  // namespace assets
