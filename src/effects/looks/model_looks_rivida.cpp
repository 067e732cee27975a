// effects::rivida_fx: a character riding a Rivida gets a mount that crackles: eyes and a chest
// light on the mount model, small lightning models flashing on and around it in the variant's
// colour, bolts between its bones and down to the ground (enhanced effects only), and
// lightning marks where its hooves strike. Also kind 48, the mark the hooves leave.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/looks/glows.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/poses.hpp"
#include "effects/looks/looks.hpp"
#include "effects/looks/model_looks.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr std::string_view FLARE = "Effect/flare01.OZJ";
constexpr float TAU = 6.2831855f;

// The empty slot is ruled out first, so the group and index are read only from a worn item.
bool rides_rivida(const std::optional<net::Worn>& pet) {
    return pet && pet->group == RIVIDA_GROUP && pet->index == RIVIDA_INDEX;
}

// Height is left out, so a rider sitting well above the mount's origin still counts as near it.
float ground_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.y - b.y)); }

// One mount on one tick.
struct Ride {
    // Borrows everything but the entity and colours, so a Ride must not outlive the loop pass in
    // rivida_fx that builds it.
    Fxs& fxs;
    Roll& roll;
    Entity e;
    const Transform& t;
    const assets::Animated& animated;
    const std::vector<glm::mat4>& pose;
    RividaColours colours;

    // Takes the bone's origin through the pose and then the mount's transform into the world. A
    // bone beyond the pose falls back to the mount's own position.
    glm::vec3 point(std::size_t bone) const { return bone < pose.size() ? through(t, pose[bone], glm::vec3(0.0f)) : t.translation; }
    float ground(glm::vec3 p) const { return fxs.map.terrain.height_at(p.x, p.y); }
};

// Puts one lightning model at world point `q` with a random turn, hangs it on the mount, and adds
// a flare at the same point.
void flash(Ride& r, glm::vec3 q, float size_offset) {
    const float ax = TAU * r.roll.draw(), ay = TAU * r.roll.draw(), az = TAU * r.roll.draw();
    // 0.3 to 0.5 before the slot's offset: a slot with -0.2 gives 0.1 to 0.3, the Around slots
    // with 0.1 give 0.4 to 0.6.
    const float size = 0.3f + 0.19999999f * r.roll.draw() + size_offset;
    Transform world = Transform::from_translation(q);
    world.rotation = glm::angleAxis(ax, glm::vec3(1, 0, 0)) * glm::angleAxis(ay, glm::vec3(0, 1, 0)) *
                     glm::angleAxis(az, glm::vec3(0, 0, 1));
    world.scale = glm::vec3(size);
    StillLook look;
    look.tint = r.colours.a;
    const auto model = r.fxs.still_with("Effect/lightning_type01.bmd", world, look);
    if (model) {
        // Rides along: the same placement, seen from the mount.
        const glm::quat back = glm::conjugate(r.t.rotation);
        // Keeps a mount scaled to zero on some axis from causing a division by zero below.
        const glm::vec3 s = glm::max(r.t.scale, glm::vec3(1e-6f));
        Transform local;
        // Undoes the mount's translation, then rotation, then scale. For an unturned mount at x =
        // 100 with scale 2, a flash at x = 120 gets local x = 10, and a world scale of 0.4 becomes
        // 0.2.
        local.translation = (back * (q - r.t.translation)) / s;
        local.rotation = back * world.rotation;
        local.scale = world.scale / s;
        r.fxs.commands.entity(*model).insert(local).insert(ChildOf{r.e});
    }
    (void)spawn_fx(r.fxs, kinds::FadingModel{}, 12, q, glm::vec3(0.0f), std::nullopt, model);
    // The flare is the variant's colour darkened by 0.3 and held at zero or above: {0.8, 0, 0}
    // becomes {0.5, 0, 0}. Its position is relative because the particle is anchored to the mount.
    Particle p = sprite(FLARE, q - r.t.translation, 2.0f, glm::max(r.colours.a - 0.3f, glm::vec3(0.0f)));
    p.anchor = Anchor::entity(r.e);
    (void)r.fxs.scene.push(p);
}

void flashes(Ride& r, int attempts) {
    for (int i = 0; i < attempts; ++i) {
        // Draws between 0 and 1 give slots 0 to 29. Twenty of them strike around the mount, eight
        // on bones, and two do nothing.
        const FlashSlot slot = flash_slot(std::uint32_t(std::floor(30 * r.roll.draw())));
        glm::vec3 q;
        switch (slot.at) {
            // This `continue` belongs to the for loop: the attempt is spent without a flash, and
            // `q` is never read unset.
            case FlashSlot::At::None: continue;
            case FlashSlot::At::Bone: q = r.point(slot.bone); break;
            case FlashSlot::At::Either: q = r.point(r.roll.draw() < 0.5f ? slot.bone : slot.other); break;
            case FlashSlot::At::Around: {
                const float r1 = r.roll.draw(), r2 = r.roll.draw();
                q = r.t.translation + glm::vec3(240 * r1 - 120, 10 * r2 - 5, 110);
                break;
            }
        }
        flash(r, q, slot.size);
    }
}

// Takes world points, but hands the joint its start and target relative to the mount, since it is
// anchored there. Passing world points on would add the mount's position twice.
void bolt(Ride& r, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 o = r.t.translation;
    jk::Bolt k{.target = to - o, .jitter = 40, .turn = 50, .glow = std::nullopt};
    // The fallback direction, straight up, covers `from` equal to `to`, which happens when both
    // ends pick the same bone.
    J j = make_joint(k, "Effect/JointThunder01.OZJ", from - o, normalize_or(to - from, glm::vec3(0, 0, 1)), 3, 15, 20);
    j.anchor = Anchor::entity(r.e);
    j.speed = 20;
    j.colour = r.colours.a + 0.3f;
    (void)r.fxs.scene.add_joint(j);
}

// Rolls separately for a bolt between two bones (30%) and one from a bone to the ground (40%), so
// a tick may bring both, one or neither. Needs a non-null model, which rivida_fx checks when it
// gathers the mounts.
void bolts(Ride& r) {
    // At least 1, so the modulo in `pick` never divides by zero.
    const std::size_t b = std::max<std::size_t>(r.animated.model->bones.size(), 1);
    const auto pick = [&] { return std::size_t(std::floor(r.roll.draw() * float(b))) % b; };
    std::optional<std::pair<glm::vec3, glm::vec3>> body, down;
    if (r.roll.draw() < 0.3f) {
        const std::size_t x = pick(), y = pick();
        body.emplace(r.point(x), r.point(y));
    }
    if (r.roll.draw() < 0.4f) {
        const glm::vec3 from = r.point(pick());
        const float theta = TAU * r.roll.draw(), d = 80 + 80 * r.roll.draw();
        // A ground point 80 to 160 units from the mount in a random direction; its height is then
        // replaced by the terrain's at that point.
        glm::vec3 g = r.t.translation + glm::vec3(d * std::cos(theta), d * std::sin(theta), 0);
        g.z = r.ground(g);
        down.emplace(from, g);
    }
    if (body) bolt(r, body->first, body->second);
    if (down) bolt(r, down->first, down->second);
}

void hooves(Ride& r) {
    for (std::size_t bone : hoof_bones(r.animated.action, r.animated.frame)) {
        glm::vec3 p = r.point(bone);
        // The mark lies on the terrain below the hoof bone, whatever height the animation holds
        // the hoof at.
        p.z = r.ground(p);
        (void)spawn_fx(r.fxs, kinds::LightningDecal{r.colours.ground, glm::vec3(0.0f)}, 20, p, glm::vec3(0.0f));
    }
}

// Runs once per mount and effect tick. The sprites are pushed anew each time, and the pulse values
// fill in only where a row of RIVIDA_SPRITES leaves scale or colour unset, which is the four eye
// rows.
void mount_tick(Ride& r, float eye_scale, glm::vec3 eye_colour, bool enhanced) {
    const std::size_t bones = r.animated.model ? r.animated.model->bones.size() : 0;
    for (const RividaSprite& s : RIVIDA_SPRITES) {
        if (s.bone >= bones) continue;
        Particle p = on_bone(r.e, s.bone, s.offset, FLARE, s.scale.value_or(eye_scale), s.colour.value_or(eye_colour));
        (void)r.fxs.scene.push(p);
    }
    flashes(r, enhanced ? 4 : 2);
    if (enhanced) bolts(r);
    hooves(r);
}

}  // namespace

// Variants above 4 share the last row, so variant 9 reads row 4 and the index stays inside the
// table.
const RividaColours& rivida_colours(std::uint8_t variant) { return RIVIDA_COLOURS[std::min<std::size_t>(variant, 4)]; }

FlashSlot flash_slot(std::uint32_t q) {
    using At = FlashSlot::At;
    switch (q) {
        case 1: case 2: return {At::Bone, 10, 0, 0};
        case 4: case 5: return {At::Bone, 2, 0, 0};
        case 3: return {At::Bone, 14, 0, -0.2f};
        case 6: case 7: return {At::Either, 50, 51, -0.2f};
        case 8: return {At::Bone, 53, 0, -0.2f};
        case 9: case 10: return {At::None, 0, 0, 0};
        // Slot 0 and everything from 11 up, which makes this the commonest outcome.
        default: return {At::Around, 0, 0, 0.1f};
    }
}

// Action 1 strikes with all four hooves up to frame 1.5. Action 2 strikes with bones 22 and 28
// just after frame 1, then 36 and 44 around frame 5: frame 1.2 gives the first pair, frame 3 none.
// The span views a static array, so it stays valid after the return.
std::span<const std::size_t> hoof_bones(std::size_t action, float frame) {
    static constexpr std::size_t ALL[] = {22, 28, 36, 44};
    const std::span<const std::size_t> all(ALL);
    if (action == 1 && frame <= 1.5f) return all;
    if (action == 2 && frame > 1.0f && frame <= 1.4f) return all.first(2);
    if (action == 2 && frame > 4.8f && frame <= 5.2f) return all.last(2);
    return {};
}

std::pair<float, glm::vec3> rivida_eyes(std::uint32_t k) {
    // `p` swings between -0.2 and 0.2, one full pulse taking about 78.5 ticks. The scale therefore
    // stays within 0.48 to 0.52 and red within 0.7 to 1.1.
    const float p = 0.2f * std::sin(float(k) * 40 * 0.002f);
    return {0.5f + 0.1f * p, {0.9f + p, 0.2f + 0.5f * p, 0.1f + 0.5f * p}};
}

void rivida_fx(Res<Clock> clock, Fxs fxs, std::optional<Res<menu::Menu>> menu, RividaRiders riders, RividaMounts mounts,
               ResMut<Roll> roll, Local<RividaLocals> locals) {
    const std::uint32_t n = clock->ticks;
    // Leaves before the locals are touched, so a frame without ticks does not clear `lit` and
    // cause the mounts to be logged again.
    if (n == 0) return;
    RividaLocals& l = *locals;
    l.mounts.clear();
    for (auto [t, player, actor] : riders) {
        // A player's own look comes first; an actor's is used only if it has one. Riders with
        // neither are skipped below.
        const net::WornSet* look = player ? &player->look : actor && actor->look ? &*actor->look : nullptr;
        if (!look || !rides_rivida((*look)[8])) continue;
        for (auto [e, mt, animated, visibility] : mounts) {
            // The bone count is what marks a model as a mount here; it also guarantees the
            // non-null model that posing and bolts rely on.
            if (!animated.model || animated.model->bones.size() != RIVIDA_BONES) continue;
            if (visibility == engine::render::Visibility::Hidden) continue;
            if (!(ground_distance(mt.translation, t.translation) < RIVIDA_REACH)) continue;
            l.mounts.push_back({e, mt, (*look)[8]->extra});
            // One mount per rider: the first match in query order, not the nearest.
            break;
        }
    }
    for (const auto& m : l.mounts)
        if (l.lit.insert(m.e).second) log::debug("effects: rivida lights on {}", m.e);
    // Forgets mounts no longer ridden, so the set does not grow and a mount that returns is logged
    // again.
    std::erase_if(l.lit, [&](Entity e) { return std::ranges::none_of(l.mounts, [e](const auto& m) { return m.e == e; }); });

    // The mounts stand still within the frame: each is posed once for all its ticks.
    l.poses.resize(l.mounts.size());
    for (std::size_t k = 0; k < l.mounts.size(); ++k) {
        // The lookup is dereferenced unchecked because the entity came out of this same query
        // earlier in the run.
        const assets::Animated& animated = std::get<2>(*mounts.try_get(l.mounts[k].e));
        animated.model->pose_into(l.poses[k], std::nullopt, animated.action, std::nullopt, {}, animated.frame);
    }
    const bool enh = enhanced(menu ? &menu->get() : nullptr);
    for (std::uint32_t i = 1; i <= n; ++i) {
        // Taken from the tick number alone, so the eyes of all mounts pulse in step and a run
        // covering several ticks skips no part of the pulse.
        const auto [eye_scale, eye_colour] = rivida_eyes(clock->total - n + i);
        for (std::size_t k = 0; k < l.mounts.size(); ++k) {
            const auto& m = l.mounts[k];
            const assets::Animated& animated = std::get<2>(*mounts.try_get(m.e));
            Ride r{fxs, *roll, m.e, m.t, animated, l.poses[k], rivida_colours(m.variant)};
            mount_tick(r, eye_scale, eye_colour, enh);
        }
    }
}

}  // namespace effects
