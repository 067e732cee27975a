// Emitter placement: fixed rules per world folder and object type, bone points from the
// object's model posed at rest, and glints from the object tables.
#include "world/emitters.hpp"

#include <fmt/format.h>

#include <glm/mat4x4.hpp>

#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "vorn/files.hpp"
#include "world/objects.hpp"
#include "vocab/world/world.hpp"

namespace world {

namespace {

// A type-105 chimney of Dodiduze smokes at two bone points: (bone, distance along its Y axis).
struct BonePoint {
    // Index into the rest pose; plan_emitters skips the point when the model has fewer bones.
    std::size_t bone;
    // In model units, before the object's scale; a negative value runs against the axis.
    float along;
};
constexpr BonePoint CHIMNEY[] = {{1, -20.0f}, {4, -80.0f}};
static_assert(std::size(CHIMNEY) == 2);

// Odd, so multiplying modulo 2^32 gives different object indices different seeds; object 0 gets
// seed 0.
constexpr std::uint32_t GLINT_SEED = 2654435761u;

// The rest pose of a type's model; empty when there is no model or it does not load.
std::vector<glm::mat4> rest_pose(assets::Loader& loader, std::uint32_t world, std::int16_t type) {
    // A type without a file and a model that fails to load both end as an empty pose, so callers
    // need to test only the size.
    const auto file = worlds::object_file(world, type);
    if (!file) return {};
    const auto bmd = loader.bmd(*file);
    if (!bmd) return {};
    return (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
}

// A point of the object's own frame carried to the map: turned, scaled, moved.
glm::vec3 to_map(const vorn::MapObj& o, glm::vec3 p) { return o.position + object_rotation(o.angles) * (p * o.scale); }

}  // namespace

std::vector<const worlds::GlintRow*> glint_specs(std::uint32_t world, std::int16_t type) {
    std::vector<const worlds::GlintRow*> out;
    // By reference, since the address of the row inside the table is returned; a copy would leave
    // the pointer dangling.
    for (const worlds::GlintKey& k : worlds::glint_rows())
        if (k.world == world && k.type == type) out.push_back(&k.row);
    return out;
}

EmitterPlan plan_emitters(assets::Loader& loader, std::uint32_t world, std::span<const vorn::MapObj> objects) {
    EmitterPlan plan;
    if (world == 1) {
        for (const vorn::MapObj& o : objects) {
            if (o.kind == 105) {
                const auto pose = rest_pose(loader, 1, 105);
                for (const BonePoint& b : CHIMNEY) {
                    if (b.bone >= pose.size()) continue;
                    const glm::mat4& m = pose[b.bone];
                    // Column 3 of the bone matrix is its position and column 1 its Y axis. For
                    // bone 4 the point lies 80 axis lengths back from the bone, and to_map then
                    // applies the object's scale, turn and position.
                    const glm::vec3 p = glm::vec3(m[3]) + b.along * glm::vec3(m[1]);
                    plan.puffers.push_back({to_map(o, p), fire::Puffer{{16, 0, 16}, false}});
                }
            } else if (o.kind == 131 || o.kind == 132) {
                // Both types smoke from the object's own position and need no model; only 132 is
                // dark.
                plan.puffers.push_back({o.position, fire::Puffer{{8, 8, 8}, o.kind == 132}});
            }
        }
    }
    if (world == 11) {
        for (const vorn::MapObj& o : objects) {
            if (o.kind != 10) continue;
            const auto pose = rest_pose(loader, 11, 10);
            // The size test guards the read of bone 3, whose position alone is used. A shorter or
            // empty pose gives no sparkler.
            if (pose.size() >= 4) plan.sparklers.push_back(to_map(o, glm::vec3(pose[3][3])));
        }
    }
    if (world == 5)
        for (const vorn::MapObj& o : objects)
            if (o.kind == 24) plan.flames.push_back({o.position, fire::FlameSpot{o.angles.z}});
    if (world == 8)
        for (const vorn::MapObj& o : objects)
            if (o.kind == 22) plan.bubblers.push_back(o.position);

    // Walks by index because the index makes the seed. Objects without glints count too, so
    // reordering the list changes the seeds.
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const vorn::MapObj& o = objects[k];
        const auto specs = glint_specs(world, o.kind);
        if (specs.empty()) continue;
        // The model is posed only if at least one row names a bone; types with free-standing
        // glints alone never load it here.
        bool boned = false;
        for (const worlds::GlintRow* s : specs) boned |= s->bone >= 0;
        std::vector<glm::mat4> pose;
        if (boned) {
            pose = rest_pose(loader, world, o.kind);
            if (pose.empty()) continue;
        }
        const std::uint32_t seed = std::uint32_t(k) * GLINT_SEED;
        for (const worlds::GlintRow* s : specs) {
            const glm::vec3 offset(s->offset[0], s->offset[1], s->offset[2]);
            glm::vec3 at;
            // A negative bone means the glint belongs to the object as a whole. A bone index past
            // the end of the pose is placed the same way, with the offset along the map's axes.
            if (s->bone < 0 || std::size_t(s->bone) >= pose.size()) at = o.position + offset;  // unturned, unscaled
            else at = to_map(o, glm::vec3(pose[std::size_t(s->bone)] * glm::vec4(offset, 1.0f)));
            // Loaded here only for its width, which becomes the glint's scale; a missing texture
            // falls back to 64.
            const auto tex = loader.load(vorn::data_dir() / fmt::format("Effect/{}.OZJ", s->texture), false);
            const float size = tex ? float(tex->width) : 64.0f;
            // Keeps the pointer to the table row, and all glints of one object share its third
            // angle and seed.
            plan.glints.push_back({at, fire::Glint{s, size, o.angles.z, seed}});
        }
    }
    return plan;
}

void place_emitters(engine::ecs::Commands& commands, assets::Loader& loader, const EmitterPlan& plan,
                    engine::ecs::Entity root) {
    using namespace engine::render;
    // One generic helper for the kinds that are only a position and a marker. They hang under the
    // root, so the planned positions are local to it, as the objects' positions are.
    const auto spawn = [&](glm::vec3 at, auto marker) {
        commands.spawn(Transform::from_translation(at), Visibility::Inherited, std::move(marker),
                       engine::ecs::ChildOf{root}, MapPart{});
    };
    for (const auto& [at, p] : plan.puffers) spawn(at, p);
    for (const glm::vec3& at : plan.sparklers) spawn(at, fire::Sparkler{});
    for (const auto& [at, f] : plan.flames) spawn(at, f);
    if (!plan.flames.empty()) engine::log::info("world: {} flame spots", plan.flames.size());
    for (const glm::vec3& at : plan.bubblers) spawn(at, fire::Bubbler{});
    // One quad for all glints, made only when a glint uses it.
    const auto quad = plan.glints.empty() ? engine::asset::Handle<Mesh>{} : loader.meshes.add(rectangle(1.0f, 1.0f));
    // Glints are spawned apart from the helper because they also need the shared quad and a
    // material component, which starts with its default handle. The 1 x 1 quad carries no size of
    // its own; that stays in the Glint's scale.
    for (const auto& [at, g] : plan.glints)
        commands.spawn(Mesh3d{quad}, MeshMaterial3d{}, Transform::from_translation(at), Visibility::Inherited, g,
                       engine::ecs::ChildOf{root}, MapPart{});
    engine::log::info("world: {} glow sprites on the map's objects", plan.glints.size());
}

}  // namespace world
