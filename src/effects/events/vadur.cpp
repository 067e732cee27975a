// Vadur Uvuror's drips, footstep rings and the Vud Ovuva's blue light.
#include "effects/events/vadur.hpp"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "world/objects.hpp"

namespace effects {

using engine::ecs::Local;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::render::Transform;

namespace {

// The highest index here is 31, which is why poses with fewer than 32 bones are refused; a higher
// bone needs both size checks raised.
constexpr std::size_t DRIP_BONES[] = {23, 31};
constexpr std::size_t FOOT_BONES[] = {2, 26};
constexpr glm::vec3 DRIP_OFFSET{-15, 0, 0};
constexpr glm::vec3 BLUE{0.0f, 0.3f, 1.0f};

float flat_distance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The ripple is built before the push, so its four draws are spent even when the scene does not
// take it.
void push_ripple(Fxs& fxs, Roll& roll, glm::vec3 at) { (void)fxs.scene.push(ripple(roll, at)); }

// Expects s.anchors to be empty on entry, since it assigns them only when the model, the pose and
// the object list are all usable. Any failure leaves them empty and is logged, and nothing is
// retried until the world changes again.
void rebuild(Fxs& fxs, SquareRain& s) {
    const std::string path = fmt::format("Object{}/Object{:02}.bmd", 10, 3);
    const auto model = fxs.loader.bmd(path);
    if (model && *model) {
        const std::vector<glm::mat4> pose = (**model).pose_bent(std::nullopt, 0, std::nullopt, {}, 0);
        if (pose.size() >= 32)
            if (const auto objects = vorn::load_objects(vorn::data_dir() / "World10" / "EncTerrain10.obj"))
                s.anchors = statue_anchors(*objects, pose);
    }
    if (s.anchors.empty()) {
        engine::log::info("effects: devil square rain off 0 statues, the first's bone 23 at none");
        return;
    }
    const glm::vec3 p = s.anchors[0][0];
    engine::log::info("effects: devil square rain off {} statues, the first's bone 23 at [{:.0f}, {:.0f}, {:.0f}]",
                      s.anchors.size(), p.x, p.y, p.z);
}

void light_ovuvas(Fxs& fxs, Unlit& unlit) {
    // The query skips actors that already have a GroundLight, so inserting one also takes the
    // actor out of later passes, and it is lit and logged once.
    for (auto [e, actor] : unlit) {
        if (actor.kind != VUD_OVUVA) continue;
        fxs.commands.entity(e).insert(assets::GroundLight{BLUE});
        engine::log::info("effects: Vud Ovuva {} lit blue in Vadur Uvuror", actor.id);
    }
}

void one_tick(Fxs& fxs, Roll& roll, const SquareRain& s, glm::vec3 hero, Characters& characters, std::uint32_t tick) {
    std::size_t in_view = 0;
    for (const auto& [a, b] : s.anchors) {
        // Only the first drip point is measured, so both points of a statue switch on and off
        // together. Written as a negated less-than, it also skips a distance that is not a number.
        if (!(flat_distance(a, hero) < DRIP_REACH)) continue;
        ++in_view;
        push_ripple(fxs, roll, a);
        // The first point has one certain ring plus a one-in-four extra, the second point only the
        // one-in-four chance.
        if (roll.draw() < 0.25f) push_ripple(fxs, roll, a);
        if (roll.draw() < 0.25f) push_ripple(fxs, roll, b);
    }
    for (auto [t, animated, actor, fade] : characters) {
        if (!breathes(actor, fade)) continue;
        for (std::size_t foot : FOOT_BONES)
            if (roll.draw() < 0.25f) push_ripple(fxs, roll, bone(animated, t, foot, DRIP_OFFSET));
    }
    if (tick % 250 == 0)
        engine::log::info("effects: devil square rings off {} statues in view and {} people", in_view, characters.count());
}

}  // namespace

std::vector<std::array<glm::vec3, 2>> statue_anchors(const std::vector<vorn::MapObj>& objects,
                                                     const std::vector<glm::mat4>& pose) {
    std::vector<std::array<glm::vec3, 2>> out;
    if (pose.size() < 32) return out;
    for (const vorn::MapObj& o : objects) {
        if (o.kind != 2) continue;
        const glm::mat4 placed = glm::translate(glm::mat4(1.0f), o.position) * glm::mat4_cast(world::object_rotation(o.angles)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(o.scale));
        std::array<glm::vec3, 2> pair{};
        // Applied from right to left: the offset in the bone's own space, then the bone's pose,
        // then the statue's scale, rotation and position. The 1 in the fourth component lets the
        // translations take effect.
        for (std::size_t i = 0; i < 2; ++i) pair[i] = glm::vec3(placed * pose[DRIP_BONES[i]] * glm::vec4(DRIP_OFFSET, 1));
        out.push_back(pair);
    }
    return out;
}

Particle ripple(Roll& roll, glm::vec3 at) {
    const float rx = roll.draw(), ry = roll.draw(), rz = roll.draw(), rs = roll.draw();
    Particle p;
    p.texture = "World10/rain03.OZT";
    p.life = 20;
    p.pos = at + glm::vec3(10 * rx - 5, 10 * ry - 5, 10 * rz - 5);
    p.size = 0.6f * rs + 0.8f;
    p.size_step = 0.03f;
    p.fade_out = 20;
    p.blend = Blend::Alpha;
    return p;
}

void square_rain(Fxs fxs, Res<Clock> clock, ResMut<Roll> roll, Query<const Transform, With<player::Player>> heroes,
                 Characters characters, Unlit unlit, Local<SquareRain> state) {
    // Returning before the world is compared leaves a change of world unrecorded until a hero
    // exists, so the rebuild is postponed, not lost.
    const Transform* hero = heroes.try_single();
    if (!hero) return;
    SquareRain& s = *state;
    if (fxs.map.info.world != s.world) {
        s.world = fxs.map.info.world;
        // Cleared for any new world, so old statues are dropped on leaving and rebuild() starts
        // from an empty list on coming back.
        s.anchors.clear();
        if (s.world != VADUR_WORLD) return;
        rebuild(fxs, s);
    }
    if (s.world != VADUR_WORLD) return;
    light_ovuvas(fxs, unlit);
    // Catches up on each tick passed since the last run, under its own number: with total 100 and
    // ticks 3 it runs 98, 99 and 100. With no ticks nothing drips, though the lighting above has
    // still run.
    for (std::uint32_t i = 1; i <= clock->ticks; ++i)
        one_tick(fxs, *roll, s, hero->translation, characters, clock->total - clock->ticks + i);
}

}  // namespace effects
