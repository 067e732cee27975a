// effects::EffectsPlugin: the four parts' plug-ins. The engine's comes first because it sets
// up the phases and the resources the others use; within each phase the parts' systems run in
// the order their plug-ins are added here.
#include "effects/plugin.hpp"

#include "effects/dev/plugin.hpp"
#include "effects/engine/plugin.hpp"
#include "effects/events/plugin.hpp"
#include "effects/looks/plugin.hpp"
#include "engine/app/app.hpp"

namespace effects {

void EffectsPlugin::build(engine::app::App& app) const {
    app.add_plugins(EffectEnginePlugin{});
    app.add_plugins(EffectDevPlugin{});
    app.add_plugins(EffectEventsPlugin{});
    app.add_plugins(EffectLooksPlugin{});
}

}  // namespace effects
