// effects::EffectDevPlugin: the developer's casts and samples, read with the frame's other
// asks so the casts they queue are released in the same frame.
#include "effects/dev/plugin.hpp"

#include "effects/dev/dev_fx.hpp"
#include "effects/dev/fx_samples.hpp"
#include "effects/engine/schedule.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/login/screen.hpp"

namespace effects {

using namespace engine::ecs;

void EffectDevPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_systems(Update, systems(dev_fx).in_set(phases::Read).run_if(effects_on()));
    app.add_systems(Update, systems(fx_samples).in_set(phases::Read).run_if(in_state(login::Screen::Playing)));
}

}  // namespace effects
