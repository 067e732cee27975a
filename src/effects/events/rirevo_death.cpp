// Rirevo's death, the dying branch of effects::rirevo::rirevo7: his staff vanishes, his die
// action turns four times as fast past frame 6, he bursts into 86 pairs of spirit ribbons at
// frame 8 and past frame 14.8 breaks into the eight pieces of the break-up table while his
// ghost rises and he is hidden.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/rirevo.hpp"
#include "effects/engine/scene.hpp"
#include "effects/engine/shapes.hpp"
#include "effects/events/rirevo.hpp"
#include "engine/log/log.hpp"

namespace effects::rirevo {

using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;
namespace log = engine::log;

namespace {

constexpr float DEG = 57.29578f;
constexpr glm::vec3 BURST_DIR{0, -0.9848077f, -0.17364816f};  // ten degrees below the horizontal

glm::quat about_z(float degrees) { return glm::angleAxis(degrees / DEG, glm::vec3(0, 0, 1)); }

void sound(internal::BossRun& run, std::string_view path, glm::vec3 at) {
    run.sounds.write(audio::SfxAt{path, at});
}

// The quake takes one draw and then each pair takes one, in that order, so moving a draw changes
// what the later ones decide.
void burst(internal::BossRun& run, const Transform& t, float frame) {
    sound(run, "Sound/mRirevoDestory.wav", t.translation);
    // A draw of 0.5 gives (4 - 8) * 0.1 = -0.4; draws from 0 to 1 keep the value between -0.8 and
    // 0.
    run.quake.degrees = (8 * run.roll.draw() - 8) * 0.1f;
    const glm::vec3 from = t.translation + glm::vec3(0, 0, 200);
    for (int i = 0; i < 86; ++i) {
        // The step is drawn afresh for each pair and cut to a whole number: a draw of 0.35 makes
        // it 13, so pair 4 turns by 52. Pair 0 stays at 0 whatever it draws.
        const float turn = float(i) * float(10 + int(10 * run.roll.draw()));
        const glm::vec3 dir = turned(BURST_DIR, turn);
        J bolt = make_joint(jk::Straight{}, "Effect/JointSpirit01.OZJ", from, dir, 49, 50, 10);
        bolt.colour = {1, 0.5f, 0.1f};
        bolt.speed = 140;
        (void)run.fxs.scene.add_joint(bolt);
        J plain = make_joint(jk::Straight{}, "Effect/JointSpirit02.OZJ", from, dir, 49, 50, 10);
        plain.speed = 140;
        plain.taper = true;
        (void)run.fxs.scene.add_joint(plain);
    }
    log::info("effects: Rirevo bursts at die frame {:.1f} (86 spirit pairs, mRirevoDestory)", frame);
}

// The model and its flight are spawned separately and tied by the handle passed to spawn_fx. The
// default Ghost, with no shells and no material, is what makes the ghosts system build the dark
// skins when it first meets the model.
void ghost(internal::BossRun& run, const Transform& t, float face) {
    Transform at = Transform::from_translation(t.translation);
    at.rotation = about_z(face);
    at.scale = glm::vec3(1.8f);
    const auto model = run.fxs.model_playing(GHOST_MODEL, at, std::nullopt, glm::vec3(0.0f), false, 1.0f, 2.0f / 25);
    if (model) run.fxs.commands.entity(*model).insert(Ghost{});
    else log::warn("effects: Rirevo's {} is missing", GHOST_MODEL);
    (void)spawn_fx(run.fxs, kinds::RirevoEffect{kinds::rirevo::GhostFlight{30, 0, 0, 0, face, 1.8f}}, 200,
                   t.translation, {0, -1, 0}, std::nullopt, model);
}

void break_up(internal::BossRun& run, const Transform& t, Visibility& visibility, float frame) {
    sound(run, "Sound/mRirevoShudder.wav", t.translation);
    run.quake.degrees = (8 * run.roll.draw() - 8) * 0.1f;
    const float face = facing(t.rotation);
    for (const BreakRow& row : BREAK_UP) {
        const glm::vec3 point = internal::bone_point(run, t, 4, row.offset);
        const std::int32_t life = row.mode < 4 ? 500 : 170;
        Transform at = Transform::from_translation(point);
        at.rotation = about_z(face);
        at.scale = glm::vec3(2.0f);
        const auto model = run.fxs.model_playing(row.model, at, std::nullopt, glm::vec3(0.0f), true, 1.0f, 3.25f / 25);
        if (!model) log::warn("effects: Rirevo's piece {} is missing", row.model);
        kinds::rirevo::Piece piece;
        piece.mode = row.mode;
        piece.index = row.index;
        // The draw is taken only for mode 3, since && stops before it otherwise, so the table's
        // modes decide how many draws a break-up uses.
        piece.rock_dir = row.mode == 3 && run.roll.draw() < 0.5f ? 1 : 0;
        piece.yaw = face;
        // The table's offsets are negative, so subtracting them lifts the resting height: ground
        // at 200 gives 330 with -130 and 210 with -10.
        piece.rest = run.fxs.map.terrain.height_at(point.x, point.y) - row.rest_offset;
        (void)spawn_fx(run.fxs, kinds::RirevoEffect{piece}, life, point, {0, -1, 0}, std::nullopt, model);
    }
    ghost(run, t, face);
    visibility = Visibility::Hidden;
    log::info("effects: Rirevo breaks apart at die frame {:.1f} (8 pieces and his ghost, mRirevoShudder)", frame);
}

}  // namespace

// With a rate of 0.5 and a high cap, tick 12 reaches 6, which still counts as slow, tick 13 gives
// 6.5 and tick 14 jumps by 2 to 8.5.
float death_frame(std::uint32_t ticks, float rate, float cap) {
    // Written as a negation so that NaN is caught along with zero and negative rates, none of
    // which could climb to the cap.
    if (!(rate > 0)) return std::min(0.0f, cap);
    float frame = 0;
    // Once at the cap the frame can only stay there, so a long-dead body costs no more.
    for (std::uint32_t i = 0; i < ticks && frame < cap; ++i) frame += frame <= 6 ? rate : 4 * rate;
    return std::min(frame, cap);
}

float death_cap(const vorn::Bmd* model) {
    if (!model || model->actions.size() < 7) return 0.99f;
    const vorn::Action& a = model->actions[DIE_ACTION];
    // A locked action of 20 keys counts 19, for a cap of 18.99. Testing for keys above 0 keeps the
    // subtraction from going below zero.
    const std::uint32_t n = a.lock && a.keys > 0 ? a.keys - 1 : a.keys;
    return float(std::max<std::uint32_t>(n, 1)) - 0.01f;
}

namespace internal {

// Steps through the ticks one by one, so a run that brings several still meets the thresholds in
// order. The frame comes from the tick count and d.rate, not from the animation, so the rate must
// be set before the first call.
void death(BossRun& run, Entity e, const Transform& t, engine::ecs::Mut<assets::Animated>& anim,
           engine::ecs::Mut<Visibility>& visibility, Death& d, std::uint32_t ticks, HeldModels& held) {
    if (d.stage == 0) {
        for (auto [h, parent, vis] : held)
            if (parent.parent == e) vis.set_if_neq(Visibility::Hidden);
        d.stage = 1;
        log::info("effects: Rirevo dies, his staff gone");
    }
    const float cap = death_cap(anim.read().model.get());
    for (std::uint32_t i = 0; i < ticks; ++i) {
        ++d.ticks;
        const float frame = death_frame(d.ticks, d.rate, cap);
        // The rate is in frames per tick and the animation speed in frames per second, at 0.04 s a
        // tick: a rate of 0.25 gives 1 / 0.04 = 25.
        const float fast = 4 * d.rate / 0.04f;
        if (frame > 6 && anim.read().speed < fast) {
            anim->speed = fast;
            log::info("effects: Rirevo's death past frame 6 at tick {}: four times as fast", d.ticks);
        }
        if (d.stage == 1 && frame >= 8) {
            d.stage = 2;
            burst(run, t, frame);
        }
        // Needing stage 2 keeps the pieces from appearing before the burst, though one tick can do
        // both if the frame jumps far enough.
        if (d.stage == 2 && frame > 14.8f) {
            d.stage = 3;
            break_up(run, t, *visibility, frame);
        }
    }
}

}  // namespace internal

}  // namespace effects::rirevo
