// The kinds that drive their model: they place, size, turn and light the model their creator
// made, some with a terrain light or a few sprites. The combo flash tells the family's rule:
// grow while more than five ticks are left, dim every tick.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/joints/joints.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/shapes.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float RAD = 0.017453292f;
// The components are w, x, y, z and hold the cosine and sine of half the angle, 10 degrees.
const glm::quat SPIN_20{0.98480775f, 0.0f, 0.0f, 0.17364818f};  // 20 degrees about the world Z

// Sets the model's rotation, when it has one.
void turn_to(FxRun& run, const Fx& fx, glm::quat q) {
    if (auto m = model_of(run, fx)) {
        Transform t = std::get<0>(*m).read();
        t.rotation = q;
        std::get<0>(*m).set_if_neq(t);
    }
}

// The arrow ribbons of a bone glow of sub 2: one swooping ribbon from each posed bone of the
// arrow model, laid around `p` on the body; none when the model cannot be read.
void arrow_ribbons(FxRun& run, const Fx& fx, const Transform& body, Entity target, glm::vec3 p) {
    constexpr std::size_t BONES[] = {1, 2, 3, 4, 6, 7, 8, 9};
    const auto model = run.fxs.loader.bmd("Skill/arrowsre01.bmd");
    if (!model || !*model) return;
    const vorn::Bmd& bmd = **model;
    float last = 0;
    if (!bmd.actions.empty()) {
        const vorn::Action& a = bmd.actions[0];
        // A locked action has one usable key fewer. Zero keys are handled apart, since subtracting
        // one from an unsigned zero would wrap to a huge number.
        const std::uint32_t n = a.lock ? (a.keys == 0 ? 0 : a.keys - 1) : a.keys;
        // The last key that may be posed: 10 keys give 9, or 8 when locked, and an empty action
        // gives 0.
        last = float(std::max<std::uint32_t>(n, 1) - 1);
    }
    // Plays 0.3 of a key per tick and then holds the last one: age 10 poses key 3.
    const std::vector<glm::mat4> pose = bmd.pose_bent(std::nullopt, 0, std::nullopt, {}, std::min(float(fx.age) * 0.3f, last));
    for (std::size_t b : BONES) {
        // A model with fewer bones just gives fewer ribbons.
        if (b >= pose.size()) continue;
        // The fourth column of a bone matrix is its position in the model. It is turned with the
        // body but not scaled by it.
        const glm::vec3 head = p + body.rotation * glm::vec3(pose[b][3]);
        J j = make_joint(jk::Swoop{true, p - body.translation, target}, "Effect/Flare02.OZJ", head, fx.dir, 35, 20.0f, 8);
        j.head_texture = "Effect/flare01.OZJ";
        j.colour = {1.0f, 0.5f, 0.3f};
        (void)run.fxs.scene.add_joint(j);
    }
}

}  // namespace

// Here and in the kinds below, std::get throws if the record holds another kind, so each function
// must be run only for its own.
bool overhead_model(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    const auto& k = std::get<kinds::OverheadModel>(fx.kind);
    size(run, fx, k.growth * float(fx.age) + 0.2f);
    if (t.has_target)
        place(run, fx, {t.tpos.x - k.reach * fx.dir.y, t.tpos.y + k.reach * fx.dir.x, t.tpos.z + 120});
    // Not capped: with more than 10 ticks left the level is above 1, for instance 1.5 at 15.
    light(run, fx, float(fx.life) * 0.1f);
    return fx.life < 1;
}

bool barrier_capsule(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    if (t.has_target) fx.pos = t.tpos;
    // Steady until ten ticks are left, then down by a tenth a tick.
    light(run, fx, std::min(float(fx.life) * 0.1f, 1.0f));
    return fx.life < 1;
}

bool cast_circle(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    grow(run, fx, 0.01f);
    // The terrain light falls from 2 at age 0 to nothing at age 20. Past that the factor would
    // turn negative, so the light stops while the model goes on growing.
    if (fx.age < 21) {
        const float k = float(20 - fx.age) / 10;
        ground_light(run.fxs.scene, fx.pos, {0.5f * k, k, 0.8f * k}, 3.0f);
    }
    return fx.life < 1;
}

bool combo_flash(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::ComboFlash>(fx.kind);
    // Growth speeds up as it goes: from a rate of 0.2 the span gains 0.2, 0.3, then 0.4. It stops
    // below five ticks, while the glow keeps shrinking to about 71% each tick.
    if (fx.life >= 5) {
        k.span += k.rate;
        k.rate += 0.1f;
    }
    k.glow /= 1.4f;
    size(run, fx, k.span);
    light(run, fx, k.glow);
    return fx.life < 1;
}

bool steered_model(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto& k = std::get<kinds::SteeredModel>(fx.kind);
    const SpiritHead* head = run.fxs.scene.spirits.find(std::uint32_t(k.key));
    // A missing head is tolerated up to age 1, which gives the spirit time to appear; after that
    // its absence ends the model.
    if (!head) return fx.life < 1 || fx.age > 1;
    place(run, fx, head->head);
    const float len = glm::length(head->dir);
    // A head with almost no direction would mean dividing by zero, so the model then faces -y.
    turn_to(run, fx, arc(len > 1e-6f ? head->dir / len : glm::vec3(0, -1, 0)));
    light(run, fx, head->bright);
    return fx.life < 1;
}

bool swelling_model(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto& k = std::get<kinds::SwellingModel>(fx.kind);
    grow(run, fx, k.growth);
    // A zero dimmer from a creator would light the model without bound.
    light(run, fx, k.dimmer != 0 ? float(fx.life) / k.dimmer : 0.0f);
    return fx.life < 1;
}

bool drifting_cloud(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    if (auto m = model_of(run, fx)) {
        Transform tr = std::get<0>(*m).read();
        // Opens fast, then creeps: from 1.0 the scale goes to 2.2, 2.3, 2.4. The light below reads
        // the new scale, holding 1.5 until it passes 2 and following the remaining life after
        // that.
        tr.scale += glm::vec3(tr.scale.x > 2.0f ? 0.1f : 1.2f);
        tr.translation += glm::vec3(-1.2f, 0, -1.8f);
        std::get<0>(*m).set_if_neq(tr);
        light(run, fx, tr.scale.x > 2.0f ? float(fx.life) / 30 : 1.5f);
    }
    const float k = flicker(t.roll);
    // The record's own position is not moved here, so this light stays in place while the model
    // drifts off.
    ground_light(run.fxs.scene, fx.pos, glm::vec3(-0.5f * k), 5.0f);
    return fx.life < 1;
}

bool plunging_model(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::PlungingModel>(fx.kind);
    fx.pos.z -= k.drop;
    // The drop grows after it is used: starting from 0, the model falls 0, 60, 120 and 180, or 360
    // units in four ticks. Nothing tests for the ground; only the life ends it.
    k.drop += 60;
    place(run, fx, fx.pos);
    light(run, fx, float(fx.life) / 20);
    return fx.life < 1;
}

bool ice_casing(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    const auto& k = std::get<kinds::IceCasing>(fx.kind);
    if (t.has_target) {
        fx.pos = t.tpos;
        place(run, fx, t.tpos);
    }
    if (k.byte == 1 && fx.life >= 11) {
        // One flame each tick, 20 degrees further on, so a full circle of radius 60 takes 18 ticks
        // while the height swings between 10 and 50.
        const float a = (k.angle + 20 * float(fx.age)) * RAD;
        const glm::vec3 at{fx.pos.x + 60 * std::cos(a), fx.pos.y + 60 * std::sin(a),
                           fx.pos.z + 20 * std::sin(float(fx.age) * 0.4f) + 30};
        Particle p = sprite("Effect/Fire03.OZJ", at, 24, 2.0f);
        fire_sheet(p);
        p.rise_accel = 0.04f;
        p.size_decay = 0.95f;
        p.colour = {0.6f, 0.8f, 1.0f};
        (void)run.fxs.scene.push(p);
    }
    if (fx.life >= 11) {
        // While the target is still iced the casing holds and its light is left alone. Once the
        // target is gone from the list, or there is none, the life jumps to 10 and the light fades
        // from 0.5.
        if (fx.target && std::ranges::find(run.iced, *fx.target) != run.iced.end()) return fx.life < 1;
        fx.life = 10;
    }
    light(run, fx, float(fx.life) * 0.05f);
    return fx.life < 1;
}

bool bone_glow(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    const auto& k = std::get<kinds::BoneGlow>(fx.kind);
    const Transform* body = fx.target ? run.bodies.try_get(*fx.target) : nullptr;
    const assets::Animated* pose = fx.target ? run.poses.try_get(*fx.target) : nullptr;
    // The glow hangs on the target's body and pose, so losing either ends it at once.
    if (!t.has_target || !body || !pose) return true;
    const glm::vec3 p = bone(*pose, *body, 29, glm::vec3(0.0f));
    const float age = float(fx.age);
    if (k.sub == 0) {
        fx.pos = body->translation;
        // Dims by a twentieth a tick, to about 0.6 at age 10. Sub 1 below dims faster, to about
        // 0.35, while it swells to over six times its size.
        light(run, fx, std::pow(0.95f, age));
    } else if (k.sub == 1) {
        fx.pos = p;
        light(run, fx, std::pow(0.9f, age));
        size(run, fx, std::pow(1.2f, age));
        turn_to(run, fx, body->rotation);
    } else if (k.sub == 2) {
        // Runs every tick, so new ribbons keep joining those already in the scene.
        arrow_ribbons(run, fx, *body, *fx.target, p);
    }
    return fx.life < 1;
}

bool burst_part(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // The creator's light stays untouched until the last four ticks: 0.8, 0.6, 0.4, 0.2, then 0.
    if (fx.life < 5) light(run, fx, float(fx.life) / 5);
    return fx.life < 1;
}

bool lasting_glow(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto& k = std::get<kinds::LastingGlow>(fx.kind);
    const float life = float(fx.life);
    if (k.sub == 1) light(run, fx, 0.1f * (fx.life < 11 ? life : 30 - life));
    else if (k.sub == 0) light(run, fx, fx.life < 241 ? std::min(life * 0.1f, 1.0f) : (250 - life) * 0.1f);
    return fx.life < 1;
}

bool rising_spinner(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    fx.pos.z += 2;
    if (auto m = model_of(run, fx)) {
        Transform tr = std::get<0>(*m).read();
        // Multiplying from the left turns the model about the world's vertical, however it is
        // tilted; a full turn takes 18 ticks.
        tr.rotation = SPIN_20 * tr.rotation;
        std::get<0>(*m).set_if_neq(tr);
    }
    light(run, fx, float(fx.life) / 20);
    const float k = flicker(t.roll);
    ground_light(run.fxs.scene, fx.pos, {0.1f * k, 0.3f * k, 0.8f * k}, 5.0f);
    return fx.life < 1;
}

bool raven_swell(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    // Size and light both come from the age alone: ages 0, 1 and 2 give sizes 0.6, 0.8 and 1.0 and
    // levels 1, 0.67 and 0.44.
    size(run, fx, float(fx.age) * 0.2f + 0.6f);
    light(run, fx, std::pow(1.5f, -float(fx.age)));
    return fx.life < 1;
}

bool flying_saw(FxRun&, Entity, Fx& fx, Fall* fall, const Trail*, const FxTick&) {
    // A saw without a fall stays where it is until its life runs out.
    if (fall) fx.pos += fall->v;
    return fx.life < 1;
}

}  // namespace effects::internal
