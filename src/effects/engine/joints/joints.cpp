// The joint tick's frame of sub-ticks, the steps common to every kind, the queues of what the
// joints emit, and the ground-plane geometry the kinds share.
#include "effects/engine/joints/joints.hpp"

#include <algorithm>
#include <cmath>

#include "effects/engine/joints/kinds.hpp"

namespace effects {

using namespace engine::ecs;

namespace {

// Advances the joints one sub-tick at a time: each ages, takes its kind's step through joint_step,
// then the shared steps. What they emit waits in JointQueues, so the joint list does not grow
// while it is walked, and a newly emitted joint first moves in the next sub-tick.
constexpr std::string_view EXPLOSION = "Effect/Explotion01.OZJ";

// A kind's own motion (joints/kinds.hpp).
struct KindSteps {
    JointStep& step;
    Joint& j;
    std::int32_t old_life;
    template <class K>
    std::optional<TrailPoint> operator()(K& k) const {
        // Overload resolution on K picks the step, so a joint kind without one does not compile.
        return internal::step(k, j, old_life, step);
    }
};

Particle glow_particle(std::string_view texture, const std::optional<Anchor>& anchor, glm::vec3 at) {
    Particle p = internal::joint_particle(texture, at, 1);
    p.anchor = anchor;
    return p;
}

void head_glow(const Joint& j, JointQueues& out) {
    if (!j.head_glow) return;
    // Head colour is never divided in place, so the whole fade is recomputed: from 10, div 1.2 and
    // life 8 give 1.2 to the power -2, about 0.69, matching the two divisions the ribbon colour
    // has had.
    const float k = j.fade ? std::pow(j.fade->div, float(std::min(j.life - j.fade->from, 0))) : 1.0f;
    Particle p = glow_particle(j.head_texture, j.anchor, j.head);
    p.colour = j.head_colour * k;
    p.size = j.head_scale;
    // Growth starts below a life of 20; at life 10 it adds 2.
    if (*j.head_glow == Glow::Growing) p.size += float(std::max(20 - j.life, 0)) / 5.0f;
    out.particles.push_back(p);
}

void mid_glow(const Joint& j, JointQueues& out) {
    if (!j.mid_glow || j.trail.empty()) return;
    const TrailPoint& mid = j.trail[j.trail.size() / 2];
    // Brightness drops with the world height of the middle point: nothing is taken up to 50, 0.5
    // per channel at 100.
    const float k = std::max((mid.point.z - 50.0f) * 0.01f, 0.0f);
    Particle p = glow_particle(j.texture, j.anchor, mid.point);
    p.size = 0.7f;
    p.colour = glm::max(j.colour - k, glm::vec3(0.0f));
    out.particles.push_back(p);
}

// At the end of a sub-tick, what the joints emitted joins the scene.
void append(Scene& scene, JointQueues& q) {
    for (const TerrainLight& l : q.lights) scene.light(l);
    for (Particle& p : q.particles) {
        if (p.texture == EXPLOSION) scene.boom(p.pos);
        p.age = 0;
        p.tex_size.reset();
        p.drawn = false;
        (void)scene.push(p);
    }
    for (const J& j : q.joints) (void)scene.add_joint(j);
}

}  // namespace

std::optional<TrailPoint> joint_step(Joint& j, std::int32_t old_life, JointStep& step) {
    return std::visit(KindSteps{step, j, old_life}, j.kind);
}

void common_steps(Joint& j, const std::optional<TrailPoint>& point, JointQueues& out) {
    // The kind's step has already run, so the acceleration first counts on the next tick.
    j.speed += j.accel;
    if (j.fade && j.life < j.fade->from) j.colour /= j.fade->div;
    head_glow(j, out);
    // A kind may lay its own trail and return no point, as Helix does; it must then trim the trail
    // itself.
    if (point) {
        j.trail.push_front(*point);
        j.trail.trim(j.max_points);
    }
    mid_glow(j, out);
}

void joint_tick(Scene& scene, JointStep& step) {
    scene.tick = step.stamp;
    step.out.clear();
    // The spirit map holds heads of the current sub-tick only.
    scene.spirits.clear();
    step.spirits = &scene.spirits;
    for (Joint& j : scene.joints) {
        j.age += 1;
        const std::int32_t old_life = j.life;
        j.life -= 1;
        const auto point = joint_step(j, old_life, step);
        common_steps(j, point, step.out);
    }
    // Finished joints go before the queue is appended, so the new ones are not tested for removal
    // yet.
    scene.remove_finished();
    append(scene, step.out);
}

float heading(float dx, float dy) {
    // Near-vertical offsets are settled first to avoid dividing by a tiny dx; a zero offset gives
    // 180. Otherwise (1, 1) gives 45 + 90 = 135, and a negative dx adds the half turn atan cannot
    // tell apart.
    if (std::fabs(dx) < 0.0001f) return dy < 0 ? 0.0f : 180.0f;
    if (std::fabs(dy) < 0.0001f) return dx < 0 ? 270.0f : 90.0f;
    float a = std::atan(dy / dx) * 57.29578f + 90.0f;
    if (dx < 0) a += 180.0f;
    return a;
}

// Takes the shorter way across 0 and lands on the target when it is less than 10 away: 5 toward
// 300 gives 355, 355 toward 30 gives 5, 5 toward 357 gives 357. A target exactly opposite turns
// downward.
float turn10(float cur, float tgt) {
    if (cur < 0) cur += 360;
    if (tgt < 0) tgt += 360;
    if (cur < 180) {
        if (cur + 10 <= tgt && tgt < cur + 180) return cur + 10;
        if (cur - 10 >= 0) return tgt >= cur + 180 || tgt < cur - 10 ? cur - 10 : tgt;
        return cur + 180 <= tgt && tgt < cur + 350 ? cur + 350 : tgt;
    }
    if (cur - 180 <= tgt && tgt < cur - 10) return cur - 10;
    if (cur + 10 < 360) return tgt >= cur + 10 || tgt < cur - 180 ? cur + 10 : tgt;
    return cur - 350 <= tgt && tgt < cur - 180 ? cur - 350 : tgt;
}

void joint_spark(Scene& scene, Roll& roll, glm::vec3 point, glm::vec3 dir) {
    const float r1 = roll.draw(), r2 = roll.draw();
    J j = make_joint(jk::Straight{}, "Effect/Spark01.OZJ", point, dir, std::int32_t(8 + 7 * r1), 2.0f, 2);
    j.speed = 6 + 19 * r2;
    (void)scene.add_joint(j);
}

void joint_ticks(Res<Clock> clock, std::optional<Res<world::Map>> map, Res<Buffs> buffs, ResMut<Scene> scene,
                 Bodies bodies, MessageWriter<audio::SfxAt> sounds, MessageWriter<evil_spirit::SpiritScan> scans,
                 ResMut<Roll> roll, Local<JointQueues> queues) {
    const std::uint32_t n = clock->ticks, total = clock->total;
    if (n == 0) return;
    JointStep step{*queues, bodies, *buffs, map ? &map->get() : nullptr, &sounds, *roll, 0};
    queues->scans.clear();
    for (std::uint32_t i = 1; i <= n; ++i) {
        // Stamps end at the clock's total: with total 100 and 3 ticks they are 98, 99 and 100.
        step.stamp = total - n + i;
        joint_tick(*scene, step);
    }
    for (const evil_spirit::SpiritScan& s : queues->scans) scans.write(s);
}

}  // namespace effects
