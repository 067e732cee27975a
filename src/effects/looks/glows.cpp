// effects::full_sets: characters in a complete armour set glow in the set's colour on six
// bones every tick; from +10 on, ribbons and sparks circle and rise around them now and then,
// and a +15 set lights two eyes that trail short blue streaks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/looks/glows.hpp"
#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"
#include "item_glow/glow.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr std::string_view FLARE = "Effect/Flare.OZJ";
constexpr glm::vec3 UP{0, 0, 1};
// The highest flare bone is 42, so a skeleton needs 43 bones to carry them all; visit skips a body
// with fewer, which also covers the eye bone 20.
constexpr std::size_t SET_BONES = 43;

struct Body {
    Scene& scene;
    Roll& roll;
    Entity e;
    glm::vec3 at;  // the character's translation
    float f;       // its visibility
};

// For a draw from 0 to 1 the phase lies between -150 and 150, and the head scale moves in steps of
// 0.01: a draw of 0.5 gives 0.19 + 0.01 * 3 = 0.22.
void orbit_spark(Body& b) {
    jk::Spiral s{.centre = b.at, .radius = 40, .phase = 300 * b.roll.draw() - 150, .phase_rate = -1, .spin = 1};
    s.rise = 1 + 4 * b.roll.draw();
    J j = make_joint(s, FLARE, glm::vec3(0.0f), UP, 60, 10, 0);
    j.head_texture = FLARE;
    j.head_glow = Glow::Plain;
    j.head_colour = glm::vec3(b.f);
    j.head_scale = 0.19f + 0.01f * std::floor(6 * b.roll.draw());
    std::get<jk::Spiral>(j.kind).scale_rate = -0.002f;
    j.colour = glm::vec3(b.f);
    (void)b.scene.add_joint(j);
}

void small_ribbon(Body& b) {
    jk::Spiral s{.centre = b.at, .radius = 40, .phase = 500 * b.roll.draw() - 250, .phase_rate = 1, .spin = 1};
    s.rise = 1.5f * b.roll.draw();
    J j = make_joint(s, FLARE, b.at, UP, 100, 10, 20);
    j.colour = glm::vec3(b.f);
    (void)b.scene.add_joint(j);
}

// The direction is the sign of the turn: tick_looks calls this with 1 and -1 so that the two
// ribbons circle opposite ways. Each call draws its own phase and rise, so the pair is not a
// mirror image.
void large_ribbon(Body& b, float direction) {
    jk::Spiral s{.centre = b.at, .radius = 40, .radius_rate = 0.1f, .phase = 500 * b.roll.draw() - 250,
                 .phase_rate = direction, .spin = 2};
    s.rise = (2.5f * b.roll.draw() + 2) * 1.1f;
    s.width_rate = 0.2f;
    J j = make_joint(s, FLARE, b.at, UP, 50, 20, 20);
    j.colour = glm::vec3(b.f);
    j.blend = Blend::Screen;
    (void)b.scene.add_joint(j);
}

void rising_streak(Body& b) {
    const float t = 2 * std::numbers::pi_v<float> * b.roll.draw();
    const glm::vec3 centre = b.at + glm::vec3(40 * std::cos(t), -40 * std::sin(t), 0);
    J j = make_joint(jk::Sway{.base = centre, .amplitude = 15, .rise = 10}, FLARE, centre, UP, 40, 20, 16);
    j.colour = glm::vec3(b.f);
    j.fade = Fade{15, 1.2f};
    j.blend = Blend::Screen;
    (void)b.scene.add_joint(j);
}

void tick_looks(Body& b, const FullSet& set, std::size_t bones) {
    for (std::size_t bone : SET_FLARE_BONES)
        if (bone < bones) (void)b.scene.push(on_bone(b.e, bone, glm::vec3(0.0f), FLARE01, 1.3f, set.colour * b.f));
    // Below +10 no roll is drawn at all. From +10 on, with even draws, one tick in twenty passes,
    // and the chances below apply on top: at +11 a ribbon comes with 0.05 * 0.125 = 0.00625 a
    // tick.
    if (set.level < 10 || b.roll.draw() >= 0.05f) return;
    switch (set.level) {
        case 10: orbit_spark(b); return;
        case 11:
            if (b.roll.draw() < 0.125f) small_ribbon(b);
            return;
        case 12:
            // The second roll is made only when the first fails, so a tick gives the ribbon pair
            // or the spark, never both: 1/6 for the pair, 5/6 * 1/3 = 5/18 for the spark.
            if (b.roll.draw() < 0.1666667f) {
                large_ribbon(b, 1);
                large_ribbon(b, -1);
            } else if (b.roll.draw() < 0.3333333f) {
                orbit_spark(b);
            }
            return;
        // +13 and above. Here the two rolls are independent, so ribbons, spark and streak can all
        // start in one tick.
        default:
            if (b.roll.draw() < 0.1666667f) {
                large_ribbon(b, 1);
                large_ribbon(b, -1);
            }
            if (b.roll.draw() < 0.25f) {
                orbit_spark(b);
                rising_streak(b);
            }
    }
}

// The head bone as the whole pose gives it: along its chain alone when nothing blends, bends
// or overrides the pose (the usual case).
glm::mat4 head_matrix(SetLocals& l, const assets::Animated& a) {
    if (!a.blend() && a.bends.empty() && a.overrides.empty())
        return a.base * chain_matrix(*a.model, SET_EYE_BONE, a.action, a.frame);
    a.pose_into(l.pose);
    return l.pose.size() > SET_EYE_BONE ? l.pose[SET_EYE_BONE] : glm::mat4(1.0f);
}

void eye_looks(Body& b, SetLocals& l, const Transform& t, const assets::Animated& animated, const Clock& clock) {
    const float s = std::sin(0.08f * float(clock.total));
    // With s between -1 and 1, p1 stays within 0 and 0.5, while p2 peaks at 1.8 for s = 1 but
    // reaches only 0.8 for s = -1, so its beats alternate between strong and weak.
    const float p1 = 0.5f * std::fabs(s), p2 = std::fabs(1.3f * s + 0.5f);
    const glm::mat4 head = head_matrix(l, animated);
    for (const SetEye& eye : SET_EYES) {
        (void)b.scene.push(on_bone(b.e, SET_EYE_BONE, eye.offset, "Effect/shiny05.OZJ", p1, glm::vec3(0.2f, 0.4f, 0.8f) * b.f));
        (void)b.scene.push(on_bone(b.e, SET_EYE_BONE, eye.offset, "Effect/pin_lights.OZJ", p2,
                                   glm::vec3(0.1f, 0.15f, 0.4f) * b.f, eye.side > 0 ? 100.0f : 80.0f));
        const glm::vec3 point = animated.model->bones.size() > SET_EYE_BONE ? through(t, head, eye.offset) : t.translation;
        auto& eyes = l.eyes[b.e];
        (eye.side > 0 ? eyes.first : eyes.second) = point;
        // One streak for each tick of the run: total 100 with 3 ticks gives k = 98, 99, 100. The
        // test is != rather than <= so that the loop still covers the right ticks when the
        // unsigned count wraps.
        for (std::uint32_t k = clock.total - clock.ticks + 1; k != clock.total + 1; ++k) {
            J j = make_joint(jk::Driven{}, "Effect/JointLaser01.OZJ", point, UP, 2, 6, 8);
            j.colour = glm::vec3(0.09f, 0.09f, 0.8f) * b.f;
            if (const auto id = b.scene.add_joint(j)) l.state.streaks.push_back({b.e, eye.side, *id, k});
        }
    }
}

// A record whose ribbon has already gone is dropped: driving it would find nothing.
void upkeep(Scene& scene, SetLocals& l, std::uint32_t total) {
    l.live.clear();
    if (!l.state.streaks.empty()) {
        for (const Joint& j : scene.joints) l.live.push_back(j.id);
        std::ranges::sort(l.live);
    }
    // The predicate also steers: a streak with a live ribbon is driven to its eye's present point.
    // A character without eye points this run loses its records. A streak made at tick 100 is
    // driven a last time once total reaches 108, then forgotten; the clamp stops a tick ahead of
    // total from wrapping to a huge age.
    std::erase_if(l.state.streaks, [&](const EyeStreak& s) {
        const auto* eyes = l.eyes.find(s.entity);
        if (!eyes || !std::ranges::binary_search(l.live, s.joint)) return true;
        scene.drive(s.joint, s.side > 0 ? eyes->first : eyes->second);
        const std::uint32_t age = s.tick > total ? 0 : total - s.tick;
        return age >= 8;
    });
}

struct Run {
    Scene& scene;
    Roll& roll;
    SetLocals& l;
    const SetBodies& bodies;
    const Clock& clock;
};

void visit(Run& r, Entity e, const net::WornSet& look, std::uint32_t class_) {
    const auto set = full_set(look, class_);
    if (!set) return;
    const auto body = r.bodies.try_get(e);
    if (!body) return;
    const auto& [t, animated, fade] = *body;
    const std::size_t bones = animated.model ? animated.model->bones.size() : 0;
    if (bones < SET_BONES || (fade && fade->alpha < 0.01f)) return;
    // Compared with the last run's level so that the line is logged only on a change. A character
    // that failed a check above is missing from that map and logs anew when it returns.
    const auto* prev = r.l.state.levels.find(e);
    if (!prev || *prev != set->level)
        log::debug("effects: full set +{} on {}", set->level, e);
    r.l.levels[e] = set->level;
    if (fade && fade->alpha < 1.0f) {
        if (r.l.fading.insert(e).second) log::info("effects: full set of {} dims with its fade from {:.2f}", e, fade->alpha);
    } else {
        r.l.fading.erase(e);
    }
    Body b{r.scene, r.roll, e, t.translation, fade ? fade->alpha : 1.0f};
    for (std::uint32_t k = 0; k < r.clock.ticks; ++k) tick_looks(b, *set, bones);
    if (set->level >= 15) eye_looks(b, r.l, t, animated, r.clock);
}

}  // namespace

Particle on_bone(Entity e, std::size_t bone, glm::vec3 offset, std::string_view texture, float scale, glm::vec3 colour,
                 float angle) {
    Particle p;
    p.anchor = Anchor::bone(e, bone, offset);
    p.texture = texture;
    p.life = 1;
    p.size = scale;
    p.colour = colour;
    p.angle = angle;
    return p;
}

std::optional<FullSet> full_set(const net::WornSet& look, std::uint32_t class_) {
    const auto& boots = look[6];
    if (!boots) return std::nullopt;
    std::uint8_t level = 255;
    // Class 4 starts at slot 3 and so needs no helm. The lowest level counts: pieces at 11, 13,
    // 12, 11 and 15 make a +11 set, while a single piece at 8 or an empty slot means no set.
    for (std::size_t slot = class_ == 4 ? 3 : 2; slot <= 6; ++slot) {
        const auto& piece = look[slot];
        if (!piece || piece->level < 9 || piece->index != boots->index) return std::nullopt;
        level = std::min(level, piece->level);
    }
    const auto c = item_glow::glow(boots->group, boots->index).level_colour;
    return FullSet{level, glm::vec3(c[0], c[1], c[2]) * 0.5f};
}

void full_sets(Res<Clock> clock, ResMut<Scene> scene, SetBodies bodies, SetHeroes heroes, SetActors actors, ResMut<Roll> roll,
               Local<SetLocals> locals) {
    if (clock->ticks == 0) return;
    SetLocals& l = *locals;
    l.levels.clear();
    l.eyes.clear();
    Run r{*scene, *roll, l, bodies, *clock};
    for (auto [e, p] : heroes) visit(r, e, p.look, p.class_);
    for (auto [e, a] : actors)
        if (a.look) visit(r, e, *a.look, a.class_);
    // Must follow the visits, which fill the eye points it steers the streaks by. The swap then
    // makes this run's levels the ones the next run compares with.
    upkeep(*scene, l, clock->total);
    std::swap(l.state.levels, l.levels);
}

}  // namespace effects
