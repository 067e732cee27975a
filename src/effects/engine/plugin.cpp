// effects::EffectEnginePlugin: the engine's resources and messages, the phases in their order
// and the engine's systems in theirs; the clearing on a map switch, at the end of the title
// showcase and on leaving the playing screen.
#include "effects/engine/plugin.hpp"

#include "assets/animate.hpp"
#include "effects/engine/buffs.hpp"
#include "effects/engine/cast_ticks.hpp"
#include "effects/engine/clear.hpp"
#include "effects/engine/clock.hpp"
#include "effects/engine/draw.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/inbound.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/particles.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/scene.hpp"
#include "effects/engine/schedule.hpp"
#include "effects/engine/warm.hpp"
#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/showcase/showcase.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/world/world.hpp"

namespace effects {

using namespace engine::ecs;

namespace {

// Writes one message per entry of JOINT_SOUNDS. It hangs on entering the playing screen, so it
// runs once per entry and not per frame.
void read_joint_sounds_ahead(MessageWriter<audio::SoundAhead> ahead) {
    for (std::string_view p : JOINT_SOUNDS) ahead.write(audio::SoundAhead{p});
}

}  // namespace

void EffectEnginePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    keep_or_init<Clock>(app);
    app.add_message<Flare>();
    app.add_message<Bomb>();
    app.add_message<audio::Sfx>();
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
    app.add_message<audio::SoundAhead>();

    // Each line names only the phase just before it, so the five together give one chain: Clock,
    // Read, Release, Looks, Tick, Age. A phase placed between two of them needs an edge on both
    // sides.
    app.configure_sets(Update, set(phases::Read).after(phases::Clock));
    app.configure_sets(Update, set(phases::Release).after(phases::Read));
    app.configure_sets(Update, set(phases::Looks).after(phases::Release));
    app.configure_sets(Update, set(phases::Tick).after(phases::Looks));
    app.configure_sets(Update, set(phases::Age).after(phases::Tick));
    app.configure_sets(PostUpdate, set(phases::Posed).after(&assets::animate));
    // Draw sits between animate, whose skeletons the anchors resolve against, and the propagation,
    // which has to come later for transforms written here to count in the same frame.
    app.configure_sets(PostUpdate, set(phases::Draw).after(&assets::animate).after(phases::Posed).before(sets::TransformPropagate));

    const auto playing = [] { return in_state(login::Screen::Playing); };
    // The map clear comes ahead of the clock and the later phases, so events read in this frame
    // build on the cleared state. It has its own condition and runs even while effects_on is
    // false.
    app.add_systems(Update, systems(systems(clear_map).run_if(on_message<world::MapSwitched>()),
                                    systems(clock).run_if(effects_on()))
                                .chain()
                                .in_set(phases::Clock));
    // buff_state runs ahead of queue because queue looks in Buffs when a hit lands. warm is tied
    // to the playing screen alone, the other two to effects_on.
    app.add_systems(Update, systems(systems(warm).run_if(playing()), systems(buff_state, queue).chain().run_if(effects_on()))
                                .chain()
                                .in_set(phases::Read));
    app.add_systems(Update, systems(cast_ticks).in_set(phases::Release).run_if(effects_on()));
    app.add_systems(Update, systems(fx_ticks, inbound).chain().in_set(phases::Tick).run_if(effects_on()));
    // Age follows Read, so a blood particle pushed by queue gets this frame's ticks before Draw
    // first sees it.
    app.add_systems(Update, systems(particle_ticks, joint_ticks).chain().in_set(phases::Age).run_if(effects_on()));
    // The showcase's end wipes what every phase made, so it comes after them all.
    app.add_systems(Update, systems(clear).after(phases::Age).run_if(Condition(showcase::ending)));
    app.add_systems(OnExit(login::Screen::Playing), clear);
    app.add_systems(OnEnter(login::Screen::Playing), read_joint_sounds_ahead);
    app.add_systems(PostUpdate, systems(quake, draw).chain().in_set(phases::Draw).run_if(effects_on()));
}

// Holds on the playing screen, on the select screen and while showcase::on is true. clear_map,
// warm and clear run on conditions or schedules of their own.
Condition effects_on() {
    using engine::app::in_state;
    return in_state(login::Screen::Playing) || Condition(showcase::on) ||
           in_state(login::Screen::Select);
}

}  // namespace effects
