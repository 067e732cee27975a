// effects::rirevo::rirevo7: the sea ripples of the Rirevo effects handed to the sea, then per
// Rirevo in view his glow once per effect tick, the latches of his two attacks and the effects
// they fire at their frames; a dying Rirevo runs his death instead (rirevo_death.cpp).
#include "effects/events/rirevo.hpp"

#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/kinds/rirevo.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"

namespace effects::rirevo {

using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;
namespace log = engine::log;

namespace {

// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr float DEG = 57.29578f;

// Runs once per effect tick. The bone lights and the staff flare have a life of 1 and are pushed
// anew each time, while the smoke lasts longer and is added on about half the ticks.
void glow(internal::BossRun& run, const Transform& t, float k, float k2) {
    Scene& scene = run.fxs.scene;
    for (std::size_t b : {std::size_t(8), std::size_t(9)}) {
        Particle p = effects::internal::sprite("Effect/Thunder01.OZJ", internal::bone_point(run, t, b, {}), 1, 0.4f);
        p.colour = {k, 0, 0};
        (void)scene.push(p);
    }
    const glm::vec3 staff = internal::bone_point(run, t, 100, {});
    (void)scene.push(effects::internal::sprite("Effect/flareBlue.OZJ", staff, 1, 1.2f + 0.3f * k2));
    // Each puff has its own chance, and its further draws happen only when that chance comes up,
    // so the number of draws per tick varies.
    if (run.roll.draw() < 0.5f) {
        Particle s = effects::internal::sprite("Effect/smoke01.OZJ", staff, 20, 0.64f + 0.63f * run.roll.draw());
        s.rise = 6 + 3.2f * run.roll.draw();
        s.angle = 360 * run.roll.draw();
        s.colour = glm::vec3(0.6f);
        s.fade_out = 20;
        (void)scene.push(s);
    }
    if (run.roll.draw() < 0.5f) {
        const glm::vec3 at = internal::bone_point(run, t, 6, {2, 30, 0});
        Particle s = effects::internal::sprite("Effect/smoke01.OZJ", at, 12, 2 * (0.08f + 0.31f * run.roll.draw()));
        s.rise = 1;
        s.angle = 360 * run.roll.draw();
        s.colour = {1, 0.2f, 0};
        s.fade_out = 12;
        (void)scene.push(s);
    }
}

void phoenixes(internal::BossRun& run, const Transform& t, glm::vec3 origin, float face, float frame) {
    for (int i = 0; i < 10; ++i) {
        // Ten headings 8 degrees apart, from face + 320 to face + 392, which is 40 degrees to one
        // side of his facing through 32 to the other.
        const float a = face + 320 + 8 * float(i);
        // The phoenixes start over his own position but at the height of the bone passed as
        // `origin`.
        const glm::vec3 at{t.translation.x, t.translation.y, origin.z};
        Transform m = Transform::from_translation(at);
        m.rotation = glm::angleAxis(a / DEG, glm::vec3(0, 0, 1));
        m.scale = glm::vec3(0.7f);
        const auto model = run.fxs.model_playing(PHOENIX_MODEL, m, 254, glm::vec3(0.5f), true, 1.0f, 0.34f, 1);
        // The flag is set only when the model is missing, so the warning is not repeated for all
        // ten. The effect is still spawned without a model.
        if (!model && !std::exchange(run.warned_phoenixes, true))
            log::warn("effects: Rirevo's {} is missing", PHOENIX_MODEL);
        // The direction below undoes facing(): heading 0 gives (0, -1, 0) and 90 gives (1, 0, 0).
        const float r = a / DEG;
        (void)spawn_fx(run.fxs, kinds::RirevoEffect{kinds::rirevo::Phoenix{a, 0}}, 20, at,
                       {std::sin(r), -std::cos(r), 0}, std::nullopt, model);
    }
    log::debug("effects: Rirevo {} attack 1 at frame {:.1f}: ten phoenixes (his boss skill effect, sub-effect 0)", RIREVO,
              frame);
}

void own_cell_drop(internal::BossRun& run, const Transform& t) {
    // Floor, not truncation, keeps cells even across zero: x = -50 is cell -1, not 0. At x = 250
    // the cell is 2, which sea_drop turns into 4.
    internal::push_drop(run, sea_drop(std::int32_t(std::floor(t.translation.x / 100)),
                                      std::int32_t(std::floor(t.translation.y / 100)), 2, 2000));
}

// The latch steps from 0 to 3, and each step needs the one before it. The tests are separate ifs,
// so if the animation jumps straight past frame 9, all three steps still run in order within one
// call.
void attack_two(internal::BossRun& run, const Transform& t, glm::vec3 origin, float frame, std::uint8_t& latch) {
    const glm::vec3 above{origin.x, origin.y, 400};
    if (frame > 5 && latch == 0) {
        latch = 1;
        (void)spawn_fx(run.fxs, kinds::RirevoEffect{kinds::rirevo::DragonCall{0}}, 30, above, {0, -1, 0});
        log::debug("effects: Rirevo {} attack 2 at frame {:.1f}: dragon heads (his boss skill effect, sub-effect 1)", RIREVO,
                  frame);
    }
    if (frame > 6 && latch == 1) {
        latch = 2;
        for (int i = 0; i < 24; ++i) (void)internal::water_jet(run.fxs, above, 30 * float(i), 20);
        own_cell_drop(run, t);
        log::debug("effects: Rirevo {} attack 2 at frame {:.1f}: 24 water jets, the sea ripples", RIREVO, frame);
    }
    if (frame > 9 && latch == 2) {
        latch = 3;
        own_cell_drop(run, t);
    }
    // This is not latched: the shake is drawn again on every run past frame 6. It falls between
    // -1.6 and -0.1 degrees for draws below 1; a draw of 0.5 gives -0.8.
    if (frame > 6) run.quake.degrees = (float(int(16 * run.roll.draw())) - 16) * 0.1f;
}

}  // namespace

// [SECTION] Pure rules

float facing(const glm::quat& q) {
    // Turns the base direction (0, -1, 0) and reads its angle about z, from -180 to 180. Unturned
    // gives 0; a quarter turn about z points along +x and gives 90.
    const glm::vec3 f = q * glm::vec3(0, -1, 0);
    return std::atan2(f.x, -f.y) * DEG;
}

// Only the cell is doubled; radius and strength pass through. Doubling is done in 64 bits and
// clamped, so a huge cell number stops at the limit instead of overflowing.
world::WaveDrop sea_drop(std::int32_t cell_x, std::int32_t cell_y, std::int32_t radius, std::int32_t strength) {
    // The sea's grid has cells of 50 units, twice as fine as the ripple marks' cells.
    const auto twice = [](std::int32_t v) { return std::int32_t(std::clamp<std::int64_t>(2 * std::int64_t(v), INT32_MIN, INT32_MAX)); };
    return world::WaveDrop{{twice(cell_x), twice(cell_y)}, {radius, radius}, strength};
}

namespace internal {

glm::vec3 bone_point(const BossRun& run, const Transform& t, std::size_t bone, glm::vec3 local) {
    // A bone the pose does not have, or an empty pose, falls back to the actor's own position, so
    // callers get a usable point without checking.
    if (bone >= run.pose.size()) return t.translation;
    return through(t, run.pose[bone], local);
}

void push_drop(BossRun& run, const world::WaveDrop& drop) {
    // The drop is silently discarded when there is no sea or its list already holds MAX_SEA_DROPS.
    if (run.sea && run.sea->drops.size() < MAX_SEA_DROPS) run.sea->drops.push_back(drop);
}

}  // namespace internal

// [SECTION] The system

void rirevo7(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::Res<engine::time::Time<>> time,
             engine::ecs::ResMut<Quake> quake, Rirevos rirevos, HeldModels held, engine::ecs::Local<Boss> boss,
             std::optional<engine::ecs::ResMut<world::SeaWaves>> sea, engine::ecs::MessageWriter<audio::SfxAt> sounds,
             engine::ecs::ResMut<Roll> roll) {
    Boss& b = *boss;
    world::SeaWaves* waves = sea ? &**sea : nullptr;
    internal::BossRun run{fxs, *quake, *roll, sounds, waves, b.pose, b.warned_phoenixes};
    for (const WaveAsk& w : fxs.scene.waves) internal::push_drop(run, sea_drop(w.x, w.y, w.a, w.b));
    // The marks are cleared once handed over, or they would ripple again next frame. They are
    // cleared even when there is no sea to take them.
    fxs.scene.waves.clear();

    // Progress is kept per entity, so entries whose entity has left the query are dropped before
    // the loop adds new ones.
    std::erase_if(b.latches, [&](const auto& kv) { return !rirevos.try_get(kv.first); });
    std::erase_if(b.deaths, [&](const auto& kv) { return !rirevos.try_get(kv.first); });

    const double ms = time->elapsed_secs_f64() * 1000.0;
    // k swings between 0.6 and 1 about every 2.1 seconds, k2 between -1 and 1 about every 6.3.
    // Both are taken once, so every Rirevo pulses in step.
    const float k = 0.8f + 0.2f * float(std::sin(0.003 * ms));
    const float k2 = float(std::sin(0.001 * ms));
    for (auto [e, actor, t, anim, fade, visibility] : rirevos) {
        if (!actor.kind || actor.look || *actor.kind != RIREVO) continue;
        const bool dying = actor.dead;
        // A faded-out Rirevo is skipped unless he is dying, because his death has to go on running
        // while he fades.
        if (fade && fade->alpha < 0.01f && !dying) continue;
        const assets::Animated& a = anim.read();
        // One buffer serves every Rirevo, so it must be filled before the glow, the attacks or the
        // death look up a bone; otherwise they would use the previous one's pose.
        a.pose_into(b.pose);
        if (dying) {
            if (a.action != DIE_ACTION) continue;
            // try_emplace creates the record on the first dying frame only; later frames get the
            // same one back with its progress intact.
            Death& d = b.deaths.try_emplace(e, Death{0, 0, a.speed * 0.04f}).first->second;
            internal::death(run, e, t, anim, visibility, d, clock->ticks, held);
            continue;
        }
        // Only the glow depends on visibility: a hidden Rirevo still runs his attacks below.
        if (visibility.read() != Visibility::Hidden)
            for (std::uint32_t i = 0; i < clock->ticks; ++i) glow(run, t, k, k2);
        // A new entry starts at 3, which means spent. A Rirevo first seen in the middle of an
        // attack fires nothing until one starts again from its early frames.
        std::uint8_t& latch = b.latches.try_emplace(e, std::uint8_t(3)).first->second;
        // Either attack is armed again while its animation is below frame 2. This comes before the
        // firing tests, which need the latch at 0.
        if ((a.action == 3 || a.action == 4) && a.frame < 2) latch = 0;
        const glm::vec3 origin = internal::bone_point(run, t, 49, {});
        const float face = facing(t.rotation);
        if (a.action == 3 && a.frame > 3 && latch == 0) {
            // Attack 1 has a single step, so it goes straight to spent and cannot fire twice in
            // one swing.
            latch = 3;
            phoenixes(run, t, origin, face, a.frame);
        }
        if (a.action == 4) attack_two(run, t, origin, a.frame, latch);
    }
}

}  // namespace effects::rirevo
