// The effect kinds that drive one still model: 44 grows, dims and turns a wave; 47 lights a
// lightning model and lets it go dark. And set_light, which both use to light their model.
#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "effects/engine/fx.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

void colour_all(assets::Materials& materials, std::span<const assets::MaterialHandle> list, glm::vec4 c) {
    for (const assets::MaterialHandle& h : list)
        if (engine::render::StandardMaterial* m = materials.try_get_mut(h))
            m->base_color = engine::render::Color::linear(c.r, c.g, c.b, c.a);
}

}  // namespace

void set_light(assets::Materials& materials, const Still& still, float level) {
    const float v = std::max(level, 0.0f);
    const glm::vec4 lit(glm::min(still.light * v, glm::vec3(1.0f)), 1.0f);
    colour_all(materials, still.blend_materials, still.dark ? glm::vec4(1, 1, 1, std::min(v, 1.0f)) : lit);
    colour_all(materials, still.plain_materials, lit);
}

namespace internal {

bool spreading_wave(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    auto& k = std::get<kinds::SpreadingWave>(fx.kind);
    k.scale = std::min(k.scale + k.growth, k.largest);
    k.growth += k.growth_gain;
    k.brightness /= k.divisor;
    if (fx.model)
        if (auto m = run.models.try_get(*fx.model)) {
            auto& [transform, animated, still] = *m;
            (void)animated;
            Transform t = transform.read();
            t.scale = glm::vec3(k.scale);
            // Turned about its own Z axis from the rotation it was made with: the same as
            // turning the model by -turn every tick, and still exact in frames of many ticks.
            t.rotation = k.base * glm::angleAxis(glm::radians(-k.turn * float(fx.age)), glm::vec3(0, 0, 1));
            transform.set_if_neq(t);
            if (still) set_light(run.fxs.loader.materials, *still, k.brightness);
        }
    return fx.life < 1;
}

bool fading_model(FxRun& run, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) {
    const float light = fx.age < 2 ? 0.7f : 1.0f - 0.3f * float(fx.age - 2);
    if (fx.model)
        if (auto m = run.models.try_get(*fx.model)) {
            const auto& still = std::get<2>(*m);
            if (still) set_light(run.fxs.loader.materials, *still, light);
        }
    return light <= 0 || fx.life < 1;
}

}  // namespace internal

}  // namespace effects
