// effects::EffectsPlugin: the effect resources and messages, and the effect systems in their
// fixed chain: in Update the clock, the buff reader, the cast queue, the teleport looks, the
// developer's casts and the cast releases, the auras, the full-set glow, the bombs, the
// monsters' weapon anchors, the held-weapon, wing, monster-model, Rivida mount and +15 looks,
// the arrow looks, the quest-reward and level-up bursts, the tick driver, the spells on their
// way, the particle and joint ticks, the weapon blurs, the buff tints (while playing, selecting
// a character or in the title showcase); while playing the gold quiver, the warm-up of skill
// files, the tanker shots and the developer's sample effects; in PostUpdate the camera shake
// and the sprite batches; the clearing on a map switch, on leaving the playing screen and at
// the end of the showcase.
#include "effects/plugin.hpp"

#include "assets/animate.hpp"
#include "effects/blurs.hpp"
#include "effects/bombs.hpp"
#include "effects/bursts.hpp"
#include "effects/cast_ticks.hpp"
#include "effects/buffs.hpp"
#include "effects/clear.hpp"
#include "effects/clock.hpp"
#include "effects/dev_fx.hpp"
#include "effects/draw.hpp"
#include "effects/flights.hpp"
#include "effects/fx.hpp"
#include "effects/glows.hpp"
#include "effects/fx_samples.hpp"
#include "effects/inbound.hpp"
#include "effects/joints.hpp"
#include "effects/looks.hpp"
#include "effects/marks.hpp"
#include "effects/model_looks.hpp"
#include "effects/particles.hpp"
#include "effects/queue.hpp"
#include "effects/scene.hpp"
#include "effects/warm.hpp"
#include "effects/weapon_lights.hpp"
#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/ecs/ecs.hpp"
#include "showcase/showcase.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/world/world.hpp"

namespace effects {

using namespace engine::ecs;

namespace {

template <class R>
void keep_or_init(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

// Playing, or the title showcase runs, or a character is being chosen: tested in that order.
Condition effects_on() {
    using engine::app::in_state;
    return in_state(login::Screen::Playing) || Condition([] { return showcase::on(); }) ||
           in_state(login::Screen::Select);
}

}  // namespace

void EffectsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    keep_or_init<Clock>(app);
    app.add_message<Flare>();
    app.add_message<Bomb>();
    app.add_message<TankerShot>();
    app.add_message<PersonaSpirits>();
    app.add_message<MapFlame>();
    app.add_message<MedalLands>();
    app.add_message<audio::Sfx>();
    app.add_message<CastleSmoke>();
    app.add_message<Mist>();
    app.add_message<evil_spirit::SpiritScan>();
    keep_or_init<Buffs>(app);
    keep_or_init<Scene>(app);
    keep_or_init<Quake>(app);
    keep_or_init<LevelUps>(app);
    keep_or_init<Inbound>(app);
    keep_or_init<Roll>(app);
    // Read and written here, registered by their owners too.
    app.add_message<online::NetEvent>();
    app.add_message<audio::SfxAt>();
    app.add_message<world::MapSwitched>();

    // The looks sit between the buff reader and the tick driver: auras, then the per-frame
    // looks (full sets, bombs, held weapons, wings, +15 gear), then the arrows and the bursts;
    // the blurs sample the poses the frame ends with.
    app.add_systems(Update, systems(clock, buff_state, queue, teleports, dev_fx, cast_ticks, auras, full_sets, bombs,
                                    monster_held, held_sprites, wing_fx, model_fx, rivida_fx, grade15, arrow_looks,
                                    quest_rewards, level_ups, fx_ticks, inbound, particle_ticks, joint_ticks, blurs,
                                    tints)
                                .chain()
                                .run_if(effects_on()));
    app.add_systems(Update, systems(warm).before(&cast_ticks).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(tanker_shots).after(&clock).before(&fx_ticks).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(fx_samples).after(&dev_fx).before(&fx_ticks).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(gold_quiver).after(&buff_state).run_if(in_state(login::Screen::Playing)));
    // The ground marker, drop twinkle, cloth lights, game-master marks and spikes, each in its
    // place of the chain; the gold motes on their own while playing.
    app.add_systems(Update, systems(move_target).after(&dev_fx).before(&cast_ticks).run_if(effects_on()));
    app.add_systems(Update, systems(drop_shine).after(&rivida_fx).before(&grade15).run_if(effects_on()));
    app.add_systems(Update, systems(cloth_lights, gm_marks).chain().after(&grade15).before(&arrow_looks).run_if(effects_on()));
    app.add_systems(Update, systems(spike_marks).after(&arrow_looks).before(&quest_rewards).run_if(effects_on()));
    app.add_systems(Update, systems(gold_motes).after(&clock).before(&particle_ticks).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(clear_map).before(clock).run_if(on_message<world::MapSwitched>()));
    app.add_systems(Update, systems(clear).run_if(Condition([] { return showcase::ending(); })));
    app.add_systems(OnExit(login::Screen::Playing), clear);
    app.add_systems(PostUpdate, systems(quake, draw)
                                    .chain()
                                    .after(&assets::animate)
                                    .before(sets::TransformPropagate)
                                    .run_if(effects_on()));
}

}  // namespace effects
