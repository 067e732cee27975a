// effects::auras: the looks of buffs and of the nova's charge on the hero and every object in
// view: the stun spiral, the nova's flares and homing energy, the white and green rings that
// circle a body while their buffs hold, the red glow on the hands, flames and circling skulls.
// Everything goes into the effect scene; the rings keep themselves alive by their buffs.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "effects/looks/looks.hpp"
#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr std::uint8_t STUNNED = 61, DAMAGE = 1, FLAMES = 8, SKULLS = 58;
// Least bone counts. Below 43 bones a body gets no white ring and no flames; below 41 the nova is
// skipped.
constexpr std::size_t RING_BONES = 43, NOVA_BONES = 41;
constexpr std::uint8_t WHITE_SET[] = {4};
constexpr std::uint8_t GREEN_SET[] = {1, 2, 3};
// Stands in for GREEN_SET when enhanced looks are on, so buff 1 alone then brings no green ring,
// while 2 or 3 still does.
constexpr std::uint8_t GREEN_ENHANCED[] = {2, 3};
// object_ticks picks entries i and 6 - i, so i = 1 lights bones 26 and 35, and i = 3 lights bone
// 20 twice. The highest index, 36, lies below RING_BONES, which is what lets one bone-count test
// cover the whole list.
constexpr std::size_t FLAME_BONES[] = {25, 26, 27, 20, 34, 35, 36};
struct Skull {
    glm::vec2 dir;
    float phase;
};
// Unit directions 120 degrees apart, with phases 15.37 radians apart so that the three skulls are
// not at the same distance at once.
constexpr Skull SKULL_WAYS[] = {
    {{0.991665f, -0.128845f}, 0.0f}, {{-0.607415f, -0.79438f}, 15.37f}, {{-0.38425f, 0.923228f}, 30.74f}};
constexpr float STUN_ANGLES[] = {-174.532913f, -190.240875f, -205.948853f};

bool holds(const std::vector<std::uint8_t>& list, std::uint8_t b) { return std::ranges::find(list, b) != list.end(); }
bool holds_any(const std::vector<std::uint8_t>& list, std::span<const std::uint8_t> set) {
    return std::ranges::any_of(set, [&](std::uint8_t b) { return holds(list, b); });
}
// Compares order and length too: {2, 3} does not equal {3, 2}. The sets come from the arrays
// above, so their order is fixed.
bool same_set(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) { return std::ranges::equal(a, b); }

// The offset from an entity's origin of a point in one bone's space: its rotation and scale only.
glm::vec3 relative(const Transform& t, const glm::mat4& m, glm::vec3 local) {
    // Scale acts before rotation. With an identity bone, a scale of 2 and no rotation, the point
    // (-15, 0, 0) becomes (-30, 0, 0). The translation stays out because callers use the result as
    // an offset on an entity anchor.
    return t.rotation * (t.scale * glm::vec3(m * glm::vec4(local, 1.0f)));
}

Particle on_origin(std::string_view texture, Entity e, glm::vec3 offset, float size, glm::vec3 colour) {
    Particle p = sprite(texture, offset, size, colour);
    p.anchor = Anchor::entity(e);
    return p;
}

// Adds three joints with heads at `at`, 10 below and 20 below. They start from a world point and
// no entity anchor is set on them here, unlike the rings.
void stun_spiral(Scene& scene, glm::vec3 at) {
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 head = at - glm::vec3(0, 0, 10.0f * float(i));
        jk::Spiral k{head, 40, 0, STUN_ANGLES[i], 4.36332321f, 1.0f, 15.0f, 0, 0, 0};
        J j = make_joint(k, FLARE01, head, glm::vec3(0, 0, 1), 40, 30, 30);
        j.colour = glm::vec3(0.5f);
        j.flat = true;
        (void)scene.add_joint(j);
    }
}

// One tick of the nova's charge. Twenty bones, the even ones from 0 to 38, each get n + 1 flares,
// so stage 0 pushes 20 and stage 3 pushes 80. The three homing ribbons are added whatever the
// stage. A bone absent from the pose falls back to the entity's origin.
void nova_tick(Scene& scene, Roll& roll, Entity e, const Transform& t, std::span<const glm::mat4> pose, std::uint8_t n) {
    for (std::size_t b = 0; b <= 38; b += 2) {
        const glm::vec3 at = b < pose.size() ? relative(t, pose[b], {-15, 0, 0}) : glm::vec3(0.0f);
        for (int i = 0; i <= n; ++i) {
            // Separate declarators fix the order of the draws; as arguments of one call they could
            // be evaluated in any order.
            const float r1 = roll.draw(), r2 = roll.draw();
            // At stage 2 with r2 = 0.5 the size is 1.46 * 0.745, about 1.09.
            Particle p = on_origin(FLARE01, e, at, (1.3f + 0.08f * float(n)) * (0.5f + 0.49f * r2), {0.3f, 0.3f, 1.0f});
            p.life = 10 + std::int32_t(std::floor(9 * r1));
            p.rise = 2.5f;
            p.colour_decay = 0.95f;
            p.size_decay = 0.95f;
            (void)scene.push(p);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float r1 = roll.draw(), r2 = roll.draw(), r3 = roll.draw();
        // th is the elevation and ph the heading. The heads land on the upper half of a sphere of
        // radius 500, raised by 120: an r1 of 0 gives a height of 120, and 1/3 (30 degrees) gives
        // 250 + 120 = 370.
        const float th = glm::radians(r1 * 90), ph = glm::radians(r2 * 360);
        const glm::vec3 h{std::sin(ph) * std::cos(th) * 500, -std::cos(ph) * std::cos(th) * 500,
                          std::sin(th) * 500 + 120};
        // Head and target are both relative to the entity, because the joint is anchored to it
        // below.
        const glm::vec3 target{0, 0, 100};
        const float c = 0.5f + 0.5f * r3;
        J j = make_joint(jk::Steer{target, 10.0f, 10}, "Effect/JointEnergy01.OZJ", h, normalize_or(target - h, {0, 0, 1}),
                         17, 10, 3);
        j.anchor = Anchor::entity(e);
        j.colour = {0.5f, 0.5f, c};
        j.accel = 4;
        j.fade = Fade{6, 1.8f};
        j.head_glow = Glow::Plain;
        j.head_colour = {0.5f, 0.5f, c};
        j.head_scale = 1;
        (void)scene.add_joint(j);
    }
}

// The ring ribbons of the scene by the entity they follow, sorted, gathered once a run so
// that each object looks up its own instead of walking every joint.
void gather_rings(const Scene& scene, std::vector<AuraLocals::Ring>& out) {
    // Clearing keeps the vector's storage, so later runs can fill it without allocating again.
    out.clear();
    for (const Joint& j : scene.joints)
        if (const auto* w = std::get_if<jk::Wisp>(&j.kind); w && w->owner)
            out.push_back({w->owner->bits(), same_set(w->buffs, WHITE_SET), j.head.z});
    // rings_of searches by halves and relies on this order.
    std::ranges::sort(out, {}, &AuraLocals::Ring::entity);
}

// The list must be sorted by entity. The span is empty for an entity without ribbons and points
// into the list, so it holds only until the next gather_rings.
std::span<const AuraLocals::Ring> rings_of(std::span<const AuraLocals::Ring> all, Entity e) {
    const auto [from, to] = std::ranges::equal_range(all, e.bits(), {}, &AuraLocals::Ring::entity);
    return {from, to};
}

bool has_ring(std::span<const AuraLocals::Ring> own, bool white) {
    return std::ranges::any_of(own, [&](const AuraLocals::Ring& r) { return r.white == white; });
}

// The facts about one buffed object for a single pass of the loop in auras. It holds references to
// the buff list and the components, so it must not outlive that pass.
struct Object {
    Entity e;
    std::uint16_t id;
    const std::vector<std::uint8_t>& buffs;
    const Transform& t;
    const assets::Animated& animated;
    std::size_t bones;
};

// Answers how many ribbons it pushed.
int rings(Scene& scene, Roll& roll, const Object& o, std::span<const AuraLocals::Ring> own, bool enh) {
    int pushed = 0;
    // Round 0 handles the white ring, round 1 the green one; a body may carry both.
    for (int r = 0; r < 2; ++r) {
        const bool white = r == 0;
        const std::span<const std::uint8_t> set = white ? std::span<const std::uint8_t>(WHITE_SET)
                                                  : enh ? std::span<const std::uint8_t>(GREEN_ENHANCED)
                                                        : std::span<const std::uint8_t>(GREEN_SET);
        // One living ribbon of a colour is enough to hold back a new set of five, so the ring is
        // not piled up each run. Anything not white counts as green, so switching enhanced looks
        // does not add a second green ring beside the first.
        if (!holds_any(o.buffs, set) || has_ring(own, white)) continue;
        // Only the white ring needs the bone count; a body with fewer bones can still get the
        // green one.
        if (white && o.bones < RING_BONES) continue;
        if (!white) log::info("effects: green ring on {} (buffs {}, enhanced {})", o.id, o.buffs, enh);
        for (int i = 0; i < 5; ++i) {
            const float roll_r = roll.draw();
            // `set` views a constant array with static storage, so it stays valid however long the
            // ribbon lives.
            jk::Wisp k{{0, 0, 10}, 80, enh ? 80.0f : 120.0f, 110, std::int32_t(std::floor(roll_r * 1000)), o.e, o.id, set};
            J j = make_joint(k, "Effect/flareBlue.OZJ", {0, 0, 120}, {0, 0, 1}, 100, white ? (enh ? 33.0f : 50.0f) : 20.0f,
                             30);
            j.anchor = Anchor::entity(o.e);
            j.colour = white ? glm::vec3(1.0f) : glm::vec3(0.4f, 0.8f, 0.2f);
            j.mid_glow = true;
            // Counts only the joints for which add_joint gave back a value, since band takes this
            // number as ribbons really present.
            pushed += scene.add_joint(j).has_value();
        }
    }
    return pushed;
}

// `fresh` ribbons were pushed for the object in this run, their heads at 120.
void band(AuraLocals& l, const Object& o, std::span<const AuraLocals::Ring> own, int fresh, std::uint32_t ticks) {
    // Keeps the lowest and highest ribbon head seen on one object and logs them once. `own` was
    // gathered before this run's pushes, so the fresh ribbons have to be counted in separately.
    l.heights.clear();
    for (const AuraLocals::Ring& r : own) l.heights.push_back(r.height);
    for (int i = 0; i < fresh; ++i) l.heights.push_back(120.0f);
    if (l.heights.empty()) {
        // Without ribbons the record goes, so the next ring starts a new measurement.
        l.bands.erase(o.e);
        return;
    }
    AuraLocals::Band& b = l.bands[o.e];
    for (float h : l.heights) b.low = std::min(b.low, h), b.high = std::max(b.high, h);
    const std::uint32_t before = b.ticks;
    b.ticks += ticks;
    // True only in the run that crosses 125 ticks, which is 5 s at the 40 ms a tick used by
    // held_sprites. A run may add several ticks at once: 123 + 4 = 127 logs here, and the next run
    // starts at 127 and does not.
    if (!(before <= 124 && b.ticks >= 125)) return;
    // The lowest finite float, so that the first bone replaces it.
    float top = -3.4028235e38f;
    for (const glm::mat4& m : o.animated.pose()) top = std::max(top, through(o.t, m, glm::vec3(0.0f)).z);
    log::info("effects: aura band on {} {:.0f}..{:.0f} over the feet, top bone {:.0f} (scale {:.2f})", o.e, b.low,
              b.high, top - o.t.translation.z, o.t.scale.z);
}

// The two hand bones of a character and the model of its monster look ("a player" without one).
std::tuple<std::int64_t, std::int64_t, std::string_view> hand_bones(const actors::Actor* actor) {
    // An NPC has a monster number but takes the characters' hand bones.
    if (!actor || !actor->fighter || !actor->kind) return {33, 42, "a player"};
    // The kind passes through look_kind first, so the hand bones belong to the look it stands for:
    // kind 721 is looked up as 19.
    const auto look = monsters::look(look_kind(*actor->kind, actor->id));
    if (!look) return {33, 42, "a player"};
    const auto [a, b] = monsters::link_bones(look->model);
    return {a, b, look->model};
}

void object_ticks(Scene& scene, Roll& roll, const Object& o, std::span<const std::size_t> damage,
                  const std::vector<glm::mat4>* flames, std::uint32_t ticks, std::uint32_t total) {
    for (std::uint32_t tick = 0; tick < ticks; ++tick) {
        // Buff 3 lights the hands as well, and it also counts towards the green ring.
        if (holds(o.buffs, DAMAGE) || holds(o.buffs, 3))
            for (std::size_t b : damage) {
                // One factor scales all three channels, so brightness flickers while the hue
                // holds. A draw of 0.5 gives k = 1.7 and the colour (1.7, 0.51, 0.34).
                const float k = 2 * (0.7f + 0.3f * roll.draw());
                Particle p = sprite("Effect/Shiny02.OZJ", glm::vec3(0.0f), 1.5f, {k, 0.3f * k, 0.2f * k});
                p.anchor = Anchor::bone(o.e, b, glm::vec3(0.0f));
                (void)scene.push(p);
            }
        if (flames) {
            // The remainder keeps the index within the seven entries even if the draw were exactly
            // 1.
            const std::size_t i = std::size_t(std::floor(7 * roll.draw())) % 7;
            for (std::size_t bone : {FLAME_BONES[i], FLAME_BONES[6 - i]}) {
                const float r2 = roll.draw(), r3 = roll.draw();
                const glm::vec3 at = bone < flames->size() ? relative(o.t, (*flames)[bone], glm::vec3(0.0f)) : glm::vec3(0.0f);
                Particle p = on_origin(FLARE01, o.e, at, 2.0f, {1.0f, 0.5f, 0.1f});
                p.life = 10;
                p.size_step = -(0.04f + 0.04f * r3);
                p.rise = (0.6f + 0.39999998f * r2) * 9.5f;
                p.colour_decay = 0.7407407f;
                (void)scene.push(p);
            }
        }
        if (holds(o.buffs, SKULLS))
            for (const Skull& s : SKULL_WAYS) {
                // Each skull keeps its own direction and only its distance swings, between 30 and
                // 70, over about 51 ticks. Its height follows the body's scale.
                const float r = 50 + 20 * std::sin(0.124f * float(total) + s.phase);
                (void)scene.push(on_origin("Skill/Skull.OZJ", o.e, {r * s.dir.x, r * s.dir.y, 200 * o.t.scale.z}, 1.0f,
                                           glm::vec3(1.0f)));
            }
    }
}

}  // namespace

// Collects each hand bone and the bones 6 and 7 places before it. Bones 33 and 42 give 33, 27, 26,
// 42, 36, 35; on a body of 40 bones the 42 drops out. Negative and too large indices are left out,
// repeats are kept, and with no bones the list is empty.
void damage_bones_into(std::int64_t a, std::int64_t b, std::size_t bones, std::vector<std::size_t>& out) {
    out.clear();
    for (std::int64_t c : {a, a - 6, a - 7, b, b - 6, b - 7})
        if (c >= 0 && std::uint64_t(c) < bones) out.push_back(std::size_t(c));
}

std::vector<std::size_t> damage_bones(std::int64_t a, std::int64_t b, std::size_t bones) {
    std::vector<std::size_t> out;
    damage_bones_into(a, b, bones, out);
    return out;
}

// Turns a monster kind into the kind whose look it wears. Kinds without a rule come back
// unchanged.
std::uint16_t look_kind(std::uint16_t kind, std::uint16_t id) {
    constexpr std::uint16_t PAIRED[] = {163, 165, 167, 169, 171, 173};
    // The top bit of a 16-bit product splits the ids in two, and the same id gets the same answer
    // each time. Id 1 gives 0x9E37 with the bit set, so 163 becomes 1163; id 2 wraps to 0x3C6E and
    // stays 163.
    if (std::ranges::find(PAIRED, kind) != std::end(PAIRED) && (std::uint16_t(id * 0x9E37u) & 0x8000))
        return std::uint16_t(kind + 1000);
    if (kind == 721) return 19;
    if (kind == 722) return 23;
    if (kind == 723) return 20;
    return kind;
}

void auras(Res<Clock> clock, ResMut<Scene> scene, AuraIn in, HeroOnly hero, AuraBodies bodies, AuraActors actor_q,
           ResMut<Roll> roll, Local<AuraLocals> locals) {
    const std::uint32_t n = clock->ticks;
    // Sprites are pushed per effect tick, so a frame without one adds nothing.
    if (n == 0) return;
    AuraLocals& l = *locals;
    const bool enh = enhanced(in.menu ? &in.menu->get() : nullptr);
    const Buffs& buffs = *in.buffs;
    const actors::Actors* actors = in.actors ? &in.actors->get() : nullptr;
    const auto h = hero.try_single();
    const std::optional<Entity> hero_e = h ? std::optional<Entity>(*h) : std::nullopt;
    // A body without a Fade counts as fully visible.
    const auto visible = [](const assets::Fade* f) { return !f || f->alpha >= 0.01f; };

    // Gathers everyone stunned now and compares with the set of the last run, so the spiral starts
    // once per stun and not every tick.
    l.scratch.clear();
    for (const auto& [id, list] : buffs.lists)
        if (holds(list, STUNNED))
            if (const auto e = object_entity(id, hero_e, actors)) l.scratch.insert(*e);
    for (const Entity e : l.scratch) {
        if (l.stunned.contains(e)) continue;
        if (auto b = bodies.try_get(e)) {
            stun_spiral(*scene, std::get<1>(*b).translation);
            log::info("effects: stunned {}", e);
        }
    }
    // The present set becomes the remembered one. Whoever is no longer stunned drops out and gets
    // a new spiral at the next stun; both sets keep their storage.
    std::swap(l.stunned, l.scratch);

    std::vector<glm::mat4>& pose = l.pose;
    for (auto [e, t, animated, fade] : bodies) {
        if ((animated.action != 72 && animated.action != 73) || !visible(fade)) continue;
        if (!animated.model || animated.model->bones.size() < NOVA_BONES) continue;
        // An entity without an entry stays at stage 0, which still draws one flare per bone.
        std::uint8_t stage = 0;
        for (const auto& [id, s] : buffs.stages)
            if (object_entity(id, hero_e, actors) == e) stage = s;
        // The pose is worked out once and shared by all ticks of this run.
        animated.pose_into(pose);
        for (std::uint32_t tick = 0; tick < n; ++tick) nova_tick(*scene, *roll, e, t, pose, stage);
    }

    // Forgets entities that have lost their body, so the set does not grow without end.
    std::erase_if(l.glow_logged, [&](Entity e) { return !bodies.contains(e); });
    std::vector<glm::mat4>& flames = l.flames;
    // Must come before the loop below pushes new ribbons: the spans handed out there show only
    // older ones, and `fresh` accounts for the rest.
    gather_rings(*scene, l.rings);
    for (const auto& [id, list] : buffs.lists) {
        const auto e = object_entity(id, hero_e, actors);
        if (!e) continue;
        auto b = bodies.try_get(*e);
        if (!b) continue;
        const auto& [ent, t, animated, fade] = *b;
        if (!visible(fade)) continue;
        // Without a model the bone count is 0, which rules out the white ring, the flames and the
        // hand glow.
        const Object o{*e, id, list, t, animated, animated.model ? animated.model->bones.size() : 0};
        const auto own = rings_of(l.rings, *e);
        const int fresh = rings(*scene, *roll, o, own, enh);
        band(l, o, own, fresh, n);
        const bool flaming = holds(list, FLAMES) && o.bones >= RING_BONES;
        // The full pose is only worked out for bodies that burn; object_ticks gets a null pointer
        // for the others.
        if (flaming) animated.pose_into(flames);
        const auto [a, bb, model_name] = hand_bones(actor_q.try_get(*e));
        damage_bones_into(a, bb, o.bones, l.damage);
        // The insert runs only when the buff is held and succeeds once per entity, so the glow is
        // logged a single time while the body exists.
        if (holds(list, DAMAGE) && l.glow_logged.insert(*e).second)
            log::info("effects: Greater Damage glow on {} ({}) at bones {}", id, model_name, l.damage);
        object_ticks(*scene, *roll, o, l.damage, flaming ? &flames : nullptr, n, clock->total);
    }
}

}  // namespace effects
