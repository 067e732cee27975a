// Animated map objects and moving looks, every frame: the shared sets tick at 25 Hz and re-pose
// their live meshes in place while a copy stands near the hero, the part children show the
// live mesh near the hero and the still one far away, and the looks slide, flicker and breathe.
// Nothing here allocates once the map is built.
#include <cmath>

#include "engine/log/log.hpp"
#include "world/anim.hpp"
#include "world/objects.hpp"
#include "world/systems.hpp"

namespace world {

namespace {

constexpr float TICK = 0.04f;
// Radius in world units, shared by near() and wake_objects with the same boundary: a spot exactly
// 2400 away counts as far in both. With differing values, parts could show live meshes that are no
// longer posed.
constexpr float NEAR = 2400.0f;

// The corners of `mesh` posed by `bones`, written over the positions and normals of `out`
// (the same rule as the build's posing). False when `out` is not that mesh's size.
bool repose(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, engine::render::Mesh& out) {
    const std::size_t n = mesh.corners.size();
    // One output vertex belongs to one corner, so equal sizes keep the writes below in bounds; on
    // a mismatch nothing is written.
    if (out.positions.size() != n || out.normals.size() != n) return false;
    const glm::mat4 identity{1.0f};
    const auto matrix = [&](std::int16_t bone) -> const glm::mat4& {
        // A bone index that is negative or past the end falls back to identity, leaving the corner
        // where the model puts it.
        return bone >= 0 && std::size_t(bone) < bones.size() ? bones[std::size_t(bone)] : identity;
    };
    const auto in = [](std::int16_t i, std::size_t size) { return i >= 0 && std::size_t(i) < size; };
    for (std::size_t c = 0; c < n; ++c) {
        const vorn::Corner& k = mesh.corners[c];
        const vorn::BmdVertex v = in(k.vertex, mesh.vertices.size()) ? mesh.vertices[std::size_t(k.vertex)] : vorn::BmdVertex{};
        out.positions[c] = glm::vec3(matrix(v.bone) * glm::vec4(v.position, 1.0f));
        const vorn::BmdNormal nr = in(k.normal, mesh.normals.size()) ? mesh.normals[std::size_t(k.normal)] : vorn::BmdNormal{};
        // Only the 3x3 part turns a normal, since a bone's translation must not bend a direction.
        const glm::vec3 turned = glm::mat3(matrix(nr.bone)) * nr.normal;
        const float inv = 1.0f / std::sqrt(glm::dot(turned, turned));
        // A zero-length normal makes inv infinite; it becomes a zero vector here instead of
        // spreading NaN into colours and texture coordinates.
        out.normals[c] = std::isfinite(inv) && inv > 0.0f ? turned * inv : glm::vec3(0.0f);
    }
    return true;
}

bool near(std::span<const glm::vec2> spots, glm::vec2 hero) {
    for (const glm::vec2& s : spots)
        if (glm::length(s - hero) < NEAR) return true;
    return false;
}

// Stateless scramble: the same input gives the same output, and 0 stays 0.
std::uint32_t xorshift(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// y less its integer part toward zero.
float fr(float y) { return y - std::trunc(y); }

glm::mat3 uv_move(float u, float v) {
    glm::mat3 m(1.0f);
    // glm matrices are column-major, so the third column holds the translation.
    m[2] = glm::vec3(u, v, 1.0f);
    return m;
}

}  // namespace

// [SECTION] Shared sets

bool advance(SharedAnim& set, float delta) {
    set.clock += delta;
    if (set.clock < TICK) return false;
    // Whole ticks are spent at once and the remainder is kept. With the clock at 0.09 and fps 25,
    // rest is 0.01 and the frame moves on by 0.08 * 25 = 2.
    const float rest = std::fmod(set.clock, TICK);
    set.frame += (set.clock - rest) * set.fps;
    set.clock = rest;
    if (!set.model) return true;
    const auto count = float(loop_count(*set.model, set.action));
    if (set.frame < count) return true;
    // The overshoot carries into the next loop: frame 12.5 of 10 becomes 2.5. A step that spans
    // several loops still adds one to loops.
    set.frame = std::fmod(set.frame, count);
    ++set.loops;
    if (set.idles) {
        const std::uint64_t next = idle_action(set.loops);
        if (next != set.action) engine::log::info("world: sled dog plays action {}", next);
        set.action = next;
        // The new action may be shorter than the old one, so the frame is wrapped again by its own
        // count: 7 left over in a 5-frame action starts at 2.
        set.frame = std::fmod(set.frame, float(loop_count(*set.model, set.action)));
    }
    return true;
}

void pose_set(SharedAnim& set, assets::Meshes& meshes) {
    if (!set.model) return;
    const vorn::Bmd& model = *set.model;
    // Fills set.bones for the set's current action and frame; repose reads them below, so this has
    // to come first.
    model.pose_into(set.bones, std::nullopt, set.action, std::nullopt, {}, set.frame);
    const engine::render::Mesh* last = nullptr;
    std::uint32_t last_index = 0;
    for (const SharedAnim::Part& part : set.parts) {
        if (part.mesh >= model.meshes.size()) continue;
        engine::render::Mesh* mesh = meshes.try_get_mut(part.live);
        if (!mesh) continue;
        // Passes over one mesh follow each other: pose it once, copy it for the others.
        if (last && last_index == part.mesh && last->positions.size() == mesh->positions.size() &&
            last->normals.size() == mesh->normals.size()) {
            std::ranges::copy(last->positions, mesh->positions.begin());
            std::ranges::copy(last->normals, mesh->normals.begin());
        } else if (!repose(model.meshes[part.mesh], set.bones, *mesh)) {
            // A failed part leaves last untouched, so the next part cannot copy from a mesh that
            // was not posed.
            continue;
        }
        last = mesh;
        last_index = part.mesh;
        // Colours, like the texture coordinates below, derive from the normals just written, so
        // both steps must follow the posing.
        if (mesh->colors.size() == mesh->normals.size()) {
            if (part.tint.mode == 1) colors(mesh->normals, set.light, part.tint.colour, false, mesh->colors);
            if (part.tint.mode == 2) colors(mesh->normals, set.light, {1.0f, 0.2f, 0.1f}, true, mesh->colors);
        }
        // The normal picks the texture spot, as in a sphere map: (0, 0.6, 0.8) gives (0.4, 0.3),
        // and (0.6, 0.8) when mode 4 is shifted.
        if ((part.tint.mode == 3 || part.tint.mode == 4) && mesh->uv0.size() == mesh->normals.size()) {
            const glm::vec2 d = part.tint.mode == 4 && part.tint.shifted ? glm::vec2(0.2f, 0.5f) : glm::vec2(0.0f);
            for (std::size_t i = 0; i < mesh->normals.size(); ++i)
                mesh->uv0[i] = d + 0.5f * glm::vec2(mesh->normals[i].z, mesh->normals[i].y);
        }
    }
}

void play_objects(Res<Time> time, ResMut<assets::Meshes> meshes, Query<Mut<SharedAnim>> sets,
                  Query<const engine::render::Transform, With<player::Player>> hero) {
    // Without a single hero this stays empty, and the distance test below is skipped: sets are
    // then posed wherever they stand.
    std::optional<glm::vec2> at;
    if (const auto* h = hero.try_single()) at = glm::vec2(h->translation.x, h->translation.y);
    const float delta = time->delta_secs();
    assets::Meshes& store = meshes.bypass_change_detection();
    for (auto set : sets) {
        SharedAnim& s = set.bypass_change_detection();
        // The clock advances before the distance test, so a far set keeps time and resumes at the
        // right frame when the hero comes near.
        if (!advance(s, delta)) continue;
        if (at && !near(s.spots, *at)) continue;
        pose_set(s, store);
    }
}

// [SECTION] Waking parts

void wake_objects(Query<const engine::render::Transform, With<player::Player>> hero,
                  Query<Mut<engine::render::Mesh3d>, const Wake> parts, Query<Entity, engine::ecs::Added<Wake>> fresh,
                  Local<std::optional<glm::vec2>> last) {
    const auto* h = hero.try_single();
    if (!h) return;
    const glm::vec2 at(h->translation.x, h->translation.y);
    // Parts are checked again after the hero has moved 100 units or when new ones appear, so a
    // swap can come up to 100 units late.
    if (*last && glm::length(at - **last) < 100.0f && fresh.empty()) return;
    *last = at;
    for (auto [mesh, wake] : parts) {
        const assets::MeshHandle want = glm::length(wake.spot - at) >= NEAR ? wake.still : wake.live;
        // Compares through read() first, so the mutable access is taken only for a part whose
        // handle really changes.
        if (mesh.read().mesh != want) mesh->mesh = want;
    }
}

// [SECTION] Moving looks

float look_level(const LookMat& look, float t, std::uint32_t key) {
    // q lies in [0, 1) and holds while key does; the seed gives looks different values under the
    // same key.
    const float q = float(xorshift(look.seed ^ key) % 10000) / 10000.0f;
    const auto& l = look.light;
    float level = 0;
    switch (look.rule) {
    case 0: level = l[0]; break;
    // A sine around l[2] with amplitude l[1]; l[0] is radians per millisecond and l[3] scales the
    // angle into a phase offset.
    case 1: level = l[2] + l[1] * std::sin(l[0] * (t + look.angle * l[3])); break;
    case 2: level = l[0] + (l[1] - l[0]) * q; break;
    // Lit only while l[0] * q is below 1, about one draw in l[0]. With l = {4, 0.5, 1}, q = 0.1
    // gives 0.5 + 0.4 * 0.5 = 0.7, while q = 0.3 gives 0.
    case 3: level = l[0] * q < 1 ? l[1] + l[0] * (l[2] - l[1]) * q : 0.0f; break;
    default: break;
    }
    return std::max(level, 0.0f);
}

glm::mat3 look_uv(const LookMat& look, float t) {
    if (look.look.slides) {
        const float period = look.look.period;
        // Splitting at the last whole period lets whole texture turns drop out while the slide
        // stays continuous. Period 1000, speed 0.0003 and t = 2500 give fr(0.6) + 0.15 = 0.75.
        const float t0 = period > 0 ? period * std::floor(t / period) : 0.0f;
        const auto along = [&](float s) { return fr(fr(s * t0) + s * (t - t0)); };
        return uv_move(along(look.look.slide[0]), along(look.look.slide[1]));
    }
    const float a = look.angle * 0.017453292f;
    // w stays between 0.8 and 1. The matrix maps v to w * v + 1 - w, so the edge at v = 1 stands
    // still and the one at v = 0 moves most.
    const float w = 0.9f + 0.07f * std::sin(0.0009f * t + a) + 0.03f * std::sin(0.0023f * t + 2 * a);
    glm::mat3 m(1.0f);
    m[1] = glm::vec3(0.0f, w, 0.0f);
    m[2] = glm::vec3(0.0f, 1.0f - w, 1.0f);
    return m;
}

void animate_looks(Res<Time> time, Res<Looks> looks, std::optional<Res<menu::Menu>> menu,
                   ResMut<assets::Materials> materials, Local<std::optional<bool>> told) {
    // Scaled to milliseconds in double before narrowing; slide speeds, periods and light rules all
    // count in this unit.
    const float t = float(time->elapsed_secs_f64() * 1000.0);
    const bool enhanced = !menu || (*menu)->enhanced_effects;
    const bool curtains = std::ranges::any_of(looks->looks, [](const LookMat& l) { return l.curtain; });
    if ((*told != enhanced || looks.is_changed()) && curtains) {
        *told = enhanced;
        engine::log::info("world: enhanced looks {}", enhanced ? "move (enhanced)" : "held still (vanilla)");
    }
    // The key changes every 40 ms, so random levels hold for that long whatever the frame rate.
    const std::uint32_t key = std::uint32_t(t / 40.0f) * 0x9E3779B9u ^ 0x2545F491u;
    assets::Materials& store = materials.bypass_change_detection();
    for (const LookMat& look : looks->looks) {
        if (!enhanced && look.curtain) {
            const auto* now = store.try_get(look.material);
            const auto plain = engine::render::Color::linear(look.colour.r, look.colour.g, look.colour.b, 1.0f);
            // Checked through the read-only access first, so a curtain already at rest is not
            // written again each frame.
            if (!now || (now->base_color == plain && now->uv_transform == glm::mat3(1.0f))) continue;
            auto& m = *store.try_get_mut(look.material);
            m.base_color = plain;
            m.uv_transform = glm::mat3(1.0f);
            continue;
        }
        const bool lit = look.rule != -1;
        if (!lit && !look.look.slides && !look.curtain) continue;
        auto* m = store.try_get_mut(look.material);
        if (!m) continue;
        if (lit) {
            const float level = look_level(look, t, key);
            // Scales the look's own colour, not the material's current one, so dimming does not
            // build up over frames.
            m->base_color = engine::render::Color::linear(look.colour.r * level, look.colour.g * level,
                                                          look.colour.b * level, 1.0f);
        }
        if (look.look.slides || look.curtain) m->uv_transform = look_uv(look, t);
    }
}

}  // namespace world
