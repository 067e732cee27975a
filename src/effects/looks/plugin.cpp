// effects::EffectLooksPlugin: the looks' systems in their phases. The order inside the looks
// phase is fixed, since they share one random sequence: auras, then the per-frame looks (full
// sets, held weapons, wings, monster models, Rivida mounts, drop twinkle, +15 gear, cloth
// lights, game-master marks), then the arrows, the spikes and the bursts. The engine's
// explosions asked for by message (effects::bombs) keep their place among them.
#include "effects/looks/plugin.hpp"

#include "effects/engine/bombs.hpp"
#include "effects/engine/schedule.hpp"
#include "effects/looks/blurs.hpp"
#include "effects/looks/bursts.hpp"
#include "effects/looks/glows.hpp"
#include "effects/looks/looks.hpp"
#include "effects/looks/marks.hpp"
#include "effects/looks/model_looks.hpp"
#include "effects/looks/weapon_lights.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/login/screen.hpp"

namespace effects {

using namespace engine::ecs;

void EffectLooksPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_systems(Update, systems(teleports).in_set(phases::Read).run_if(effects_on()));
    app.add_systems(Update, systems(gold_quiver).in_set(phases::Read).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(move_target).in_set(phases::Read).run_if(effects_on()));
    app.add_systems(Update, systems(auras, full_sets, bombs, monster_held, held_sprites, wing_fx, model_fx, rivida_fx, drop_shine,
                                    grade15, cloth_lights, gm_marks, arrow_looks, spike_marks, quest_rewards, level_ups)
                                .chain()
                                .in_set(phases::Looks)
                                .run_if(effects_on()));
    app.add_systems(Update, systems(gold_motes).in_set(phases::Tick).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(blurs, tints).chain().in_set(phases::Age).run_if(effects_on()));
}

}  // namespace effects
