// The kinds that stay where they are made: the sinking crack that glows, shakes and throws
// stones, the ground glyph and the lightning decal laid on the terrain, the light lane, and the
// piercing flash that sends out its spreading waves.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/kinds/kinds.hpp"
#include "effects/engine/shapes.hpp"

namespace effects::internal {

using namespace engine::ecs;
using engine::render::Transform;

bool sinking_crack(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick& t) {
    const auto& k = std::get<kinds::SinkingCrack>(fx.kind);
    // Shakes on every third tick while life is 16 or more; on other ticks the shared quake value
    // is left alone.
    if (k.quake == 1 && fx.life >= 16 && fx.life % 3 == 0) run.quake.degrees = uniform(run.roll, -0.4f, 0.4f);
    // Two ramps as life counts down: first brighter, then dimmer. With rise_from 40, life 35 gives
    // 0.5; with fade_div 2, life 10 gives 0.5. A rise_until below 1 leaves out the rise.
    const float level = k.rise_until >= 1 && fx.life >= k.rise_until ? float(k.rise_from - fx.life) * 0.1f
                                                                       : float(fx.life) * 0.1f / k.fade_div;
    if (fx.life < k.sink_below) fx.pos.z -= 0.5f;
    if (k.debris == 1 && fx.life >= 5 && run.roll.draw() < 0.1f) {
        const float yaw = 360 * run.roll.draw(), reach = uniform(run.roll, 0.0f, 150.0f);
        const glm::vec3 p = fx.pos + turned({0, 1, 0}, yaw) * reach;
        const std::string_view stone = run.roll.draw() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd";
        debris_as(run.fxs, run.roll, stone, p, 0, std::nullopt, 1.0f);
    }
    if (k.debris == 1) ground_light(run.fxs.scene, fx.pos, {flicker(t.roll), 0, 0}, 1.0f);
    place(run, fx, fx.pos);
    light(run, fx, level);
    return fx.life < 1;
}

bool ground_glyph(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto& k = std::get<kinds::GroundGlyph>(fx.kind);
    // Starts at 0.5 for life 60, swells to about 1.5 near life 29 and is about 0.88 at life 5.
    // From life 4 it drops in steps of 0.2, from 0.8 to 0.
    const float b = fx.life >= 5 ? 0.5f + std::sin(float(60 - fx.life) * 0.05f) : 0.2f * float(fx.life);
    run.fxs.scene.mark(GroundMark{"Effect/Magic_Ground2.OZJ", run.fxs.scene.tick, fx.pos,
                                  std::max(k.glyph_size * 100, 1.0f), {b, 0.5f * b, 0.1f * b}, -k.glyph_angle});
    return fx.life < 1;
}

bool light_lane(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto& k = std::get<kinds::LightLane>(fx.kind);
    // The lights stand 50 apart, from 50 to 1000 along the direction; the spot at fx.pos itself
    // gets none.
    for (int i = 1; i <= 20; ++i) ground_light(run.fxs.scene, fx.pos + fx.dir * (50.0f * float(i)), k.light_color, 2.0f);
    return fx.life < 1;
}

bool piercing_flash(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::PiercingFlash>(fx.kind);
    // Divided before it is shown, and kept in the kind so that it compounds: a flash of 1 shows as
    // 0.625, then 0.39.
    k.flash /= 1.6f;
    light(run, fx, k.flash);
    if (fx.life >= 6) {
        const glm::vec3 w{fx.pos.x, fx.pos.y, fx.pos.z - 50};
        // One wave leaves per tick, each starting smaller than the last: scale 1 at life 20, 0.3
        // at life 6.
        const float s = float(fx.life) * 0.05f;
        Transform at = Transform::from_translation(w);
        // The right-hand quarter turn about x applies first, then the arc aims the result. The
        // wave receives the same rotation as its base.
        at.rotation = arc(fx.dir) * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        at.scale = glm::vec3(s);
        StillLook look;
        look.blend_mesh = 254;
        const auto model = run.fxs.still_with("Skill/m_waves.bmd", at, look);
        const kinds::SpreadingWave wave{.scale = s, .growth = 0.01f, .growth_gain = 0.01f, .largest = 1.5f,
                                        .brightness = 1.0f, .divisor = 1.5f, .turn = 0.0f, .base = at.rotation};
        (void)spawn_fx(run.fxs, wave, 15, w, {0, -1, 0}, std::nullopt, model);
    }
    return fx.life < 1;
}

bool lightning_decal(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const auto& k = std::get<kinds::LightningDecal>(fx.kind);
    // Fading follows age, not life: at age 20 fade reaches 0 and the decal ends even if life
    // remains.
    const float age = float(fx.age), fade = 1 - 0.05f * age;
    // The loss comes on top of the fade. A channel of 1 with loss 0.5 is 0.75 at age 10, then
    // halved by the fade to 0.375.
    const glm::vec3 c = glm::max(k.decal_color - 0.05f * age * k.color_loss, glm::vec3(0.0f));
    // The picture changes every five ticks and wraps round. A negative age counts as 0, since the
    // cast to size_t would make it a huge index.
    const std::string_view picture = LIGHTNING_DECALS[std::size_t(std::max(fx.age, 0) / 5) % std::size(LIGHTNING_DECALS)];
    run.fxs.scene.mark(GroundMark{picture, run.fxs.scene.tick, fx.pos, 60.0f, c * std::max(fade, 0.0f), 0.0f});
    return fx.life < 1 || fade <= 0;
}

}  // namespace effects::internal
