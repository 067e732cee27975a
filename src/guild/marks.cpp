// Guild marks on characters: a small two-sided plate with the guild's mark on the upper body
// of every player in view whose guild is known, and of the hero; and the guild war's targets.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <span>

#include "assets/kinds.hpp"
#include "assets/mesh.hpp"
#include "engine/log/log.hpp"
#include "guild/systems.hpp"

namespace guild {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr std::size_t MARK_BONE = 26;
// How many materials the cache may hold beyond the number of known guilds before it is swept.
constexpr std::size_t SPARE_MATERIALS = 16;
constexpr glm::quat TILT{0.70773274f, 0.59385824f, 0.29315254f, -0.24598417f};  // Ry(45) Rx(80), w first
constexpr float PI = 3.14159265358979f;

// Maps 18 to 23 and map 53 show no plates; 17 and 24 do.
bool plates_allowed(std::uint16_t map) { return map != 53 && (map < 18 || map > 23); }

// The cape that sits over the upper body pushes the plate further out.
float depth_of(const net::WornSet& look) {
    const auto& seventh = look[6];
    const auto& eighth = look[7];
    // An item of group 2 in the eighth slot cancels the cape's extra depth, even when the cape
    // itself is worn.
    const bool caped = seventh && seventh->index == 20 && seventh->group == 8 && !(eighth && eighth->group == 2);
    return caped ? -18.0f : -10.0f;
}

// The turn about the z axis alone, in radians: w = z = 0.7071 with x = y = 0 gives atan2(1, 0), a
// quarter turn.
float yaw_of(const glm::quat& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

bool differs(const Transform& a, const Transform& b) {
    return a.translation != b.translation || a.rotation != b.rotation || a.scale != b.scale;
}

}  // namespace

// An upright plate along the diagonal from (-5, -5) to (5, 5), about 14 by 14 units. The sides
// share no vertices, because each needs its own normals and texture coordinates.
PlateMesh plane() {
    const std::array<glm::vec3, 4> c = {{{-5, -5, -7}, {5, 5, -7}, {5, 5, 7}, {-5, -5, 7}}};
    const std::array<glm::vec2, 4> front = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    // Mirrored in u, so the mark reads the same way from behind as from the front.
    const std::array<glm::vec2, 4> back = {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};
    PlateMesh m;
    auto tri = [&](std::array<int, 3> idx, glm::vec3 normal, const std::array<glm::vec2, 4>& uv) {
        for (int i : idx) {
            m.positions.push_back(c[std::size_t(i)]);
            m.normals.push_back(glm::normalize(normal));
            m.uvs.push_back(uv[std::size_t(i)]);
        }
    };
    tri({0, 1, 2}, {1, -1, 0}, front);
    tri({0, 2, 3}, {1, -1, 0}, front);
    // The same triangles wound the other way, so that the winding agrees with the opposite normal.
    tri({0, 2, 1}, {-1, 1, 0}, back);
    tri({0, 3, 2}, {-1, 1, 0}, back);
    return m;
}

// Places the plate in the bone's space, then splits the product into the translation, rotation and
// scale that a Transform holds. The depth shifts it along the bone's own z axis.
Transform plate_at(const glm::mat4& bone, float yaw, float depth) {
    const glm::quat q = glm::normalize(glm::angleAxis(yaw + 0.75f * PI, glm::vec3(0, 0, 1)) * TILT);
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(-5, 20, depth)) * glm::mat4_cast(q);
    const glm::mat4 m = bone * local;
    Transform t;
    t.translation = glm::vec3(m[3]);
    glm::mat3 r(m);
    for (int i = 0; i < 3; ++i) {
        t.scale[i] = glm::length(r[i]);
        // The cast to a quaternion needs columns of unit length; a column of length zero is left
        // alone to avoid dividing by it.
        if (t.scale[i] > 0) r[i] /= t.scale[i];
    }
    t.rotation = glm::normalize(glm::quat_cast(r));
    return t;
}

namespace {

bool by_entity(const MarkWearer& a, const MarkWearer& b) { return a.entity.bits() < b.entity.bits(); }
bool by_owner(const WornPlate& a, const WornPlate& b) {
    // The plate's own bits break ties, so both loops of body_marks agree on which of two equal
    // plates comes first and is kept.
    return a.owner.bits() != b.owner.bits() ? a.owner.bits() < b.owner.bits() : a.plate.bits() < b.plate.bits();
}

// The plates of `owner` in the sorted list.
std::span<WornPlate> plates_of(std::vector<WornPlate>& plates, Entity owner) {
    return std::ranges::equal_range(plates, owner.bits(), {}, [](const WornPlate& p) { return p.owner.bits(); });
}

// A binary search, so the list must already be sorted by by_entity. Gives null for an entity that
// is not in it.
const MarkWearer* wearer_of(const std::vector<MarkWearer>& all, Entity e) {
    const auto it = std::ranges::lower_bound(all, e.bits(), {}, [](const MarkWearer& w) { return w.entity.bits(); });
    return it != all.end() && it->entity == e ? &*it : nullptr;
}

void forget_stale_materials(const Guild& g, MarkLooks& looks, assets::Loader& loader) {
    // The sweep compares every material with every known guild, so it waits for a surplus: with 10
    // guilds known it starts at the 27th material.
    if (looks.materials.size() <= g.known.size() + SPARE_MATERIALS) return;
    std::erase_if(looks.materials, [&](const auto& kv) {
        const bool stale = std::ranges::none_of(g.known, [&](const auto& k) { return k.second.mark == kv.first; });
        if (stale) loader.materials.remove(kv.second);
        return stale;
    });
}

// Lists every actor and the hero, also those without a guild. The entries point into the queries'
// data and hold only for the current run.
void gather_wearers(const Guild& g, Wearers& wearers, std::vector<MarkWearer>& all) {
    all.clear();
    for (auto [e, a, anim, t] : wearers.actors) {
        std::optional<std::uint32_t> n;
        if (const auto it = g.assigned.find(a.id); !a.kind && a.look && it != g.assigned.end()) n = it->second.number;
        all.push_back({e, n, &anim, &t, a.look ? &*a.look : nullptr, false});
    }
    // The hero's guild comes from g.own, not from the assigned table used for the others.
    for (auto [e, p, anim, t] : wearers.hero)
        all.push_back({e, g.own ? std::optional(g.own->number) : std::nullopt, &anim, &t, &p.look, false});
    std::ranges::sort(all, by_entity);
}

}  // namespace

// Works in three steps: gather the wearers and the existing plates in sorted lists, update or
// spawn one plate for each wearer with a known guild, then despawn the plates that no longer fit.
void body_marks(Commands commands, Res<Guild> guild, std::optional<Res<world::Map>> map, Wearers wearers, Plates plates,
                assets::Loader loader, Local<MarkLooks> looks) {
    const Guild& g = *guild;
    forget_stale_materials(g, *looks, loader);
    const bool allowed = !map || plates_allowed((*map)->number);
    std::vector<MarkWearer>& all = looks->wearers;
    gather_wearers(g, wearers, all);
    std::vector<WornPlate>& worn = looks->plates;
    worn.clear();
    for (auto [e, mark, child, t, m] : plates) worn.push_back({child.parent, e, mark.number, t, m});
    std::ranges::sort(worn, by_owner);
    std::vector<glm::mat4>& bones = looks->bones;
    for (MarkWearer& w : all) {
        // On a map without plates this is null for everybody, so nobody counts as wearing and the
        // last loop removes all plates.
        const Known* k = allowed && w.number ? g.known_of(*w.number) : nullptr;
        if (!k) continue;
        w.anim->pose_into(bones);
        if (bones.size() <= MARK_BONE) continue;
        w.wearing = true;
        const Transform at = plate_at(bones[MARK_BONE], yaw_of(w.at->rotation), w.look ? depth_of(*w.look) : -10.0f);
        // A mark seen for the first time gets an empty handle here; the lookup below then fails
        // and fills it through the reference.
        auto& material = looks->materials[k->mark];
        if (!loader.materials.try_get(material)) {
            engine::render::StandardMaterial m = assets::common_material();
            m.base_color_texture = k->mark;
            // Cells with alpha 0 are cut out instead of blended.
            m.alpha_mode = engine::render::AlphaMode::Mask;
            m.alpha_cutoff = 0.5f;
            material = loader.materials.add(std::move(m));
        }
        bool kept = false;
        for (WornPlate& p : plates_of(worn, w.entity)) {
            if (p.number != *w.number || kept) continue;
            kept = true;
            if (differs(p.at.read(), at)) *p.at = at;
            // The guild number can stay the same while its picture changes; the plate is then kept
            // and only its material is swapped.
            if (p.material.read().material != material) {
                p.material->material = material;
                engine::log::info("guild: mark of guild {} redrawn (a new picture came)", p.number);
            }
        }
        if (kept) continue;
        if (!looks->mesh) {
            const PlateMesh pm = plane();
            looks->mesh = loader.meshes.add(assets::tri_mesh(pm.positions, pm.normals, pm.uvs));
        }
        // As a child of the wearer the plate takes a transform relative to it. The spawn is
        // deferred, so the new plate is not in worn and the loop below does not judge it.
        const Entity plate = commands
                                 .spawn(engine::render::Mesh3d{*looks->mesh}, engine::render::MeshMaterial3d{material}, at,
                                        engine::render::Visibility::Inherited, BodyMark{*w.number}, ChildOf{w.entity})
                                 .id();
        engine::log::debug("guild: mark of guild {} drawn on {}", *w.number, plate);
    }
    // Plates of another guild, of a character without a plate now, or a second of one guild.
    for (std::size_t i = 0; i < worn.size();) {
        const Entity owner = worn[i].owner;
        const MarkWearer* w = wearer_of(all, owner);
        bool kept = false;
        // The inner loop moves i past all plates of one owner, so kept counts per owner and the
        // first fitting plate is the one that stays.
        for (; i < worn.size() && worn[i].owner == owner; ++i) {
            const bool right = w && w->wearing && w->number == worn[i].number && !kept;
            if (right) kept = true;
            else commands.entity(worn[i].plate).despawn();
        }
    }
    // Emptied because the entries refer to query data of this run; the vectors keep their capacity
    // for the next.
    all.clear();
    worn.clear();
}

// Flags the enemy guild's players, or the ball in a soccer war. The local set remembers the ids
// flagged here, so a flag set by other code is not cleared.
void war_targets(Res<Guild> guild, Query<Mut<actors::Actor>> actors, Local<std::unordered_set<std::uint16_t>> marked) {
    const Guild& g = *guild;
    std::optional<std::uint32_t> enemy;
    if (g.war)
        for (const auto& [n, k] : g.known)
            if (k.name == g.war->enemy) enemy = n;
    const bool soccer = g.war && g.war->soccer;
    for (auto a : actors) {
        const actors::Actor& r = a.read();
        bool target = false;
        if (r.kind) {
            target = soccer && r.name == "Soccer Ball";
        } else if (enemy) {
            const auto it = g.assigned.find(r.id);
            target = it != g.assigned.end() && it->second.number == *enemy;
        }
        if (target && !r.war_target) {
            a->war_target = true;
            marked->insert(r.id);
        } else if (!target && marked->contains(r.id)) {
            if (r.war_target) a->war_target = false;
            marked->erase(r.id);
        }
    }
    // Actors still present were cleared in the loop; what remains are ids of actors that have
    // gone, which could otherwise match a later actor with the same id.
    if (!g.war && !marked->empty()) marked->clear();
}

}  // namespace guild
