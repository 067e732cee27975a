// effects::EffectEventsPlugin: the messages that ask for event and map effects, and their
// readers: tanker shots, map flames, medals, mists, flares, spirits, death bursts and the raven's
// strike; the places' own weather (Vadur Uvuror, Vazeri, Revavo);
// and the Rirevo boss: his glow, attacks, death and break-up, then his ghost's shading.
#include "effects/events/plugin.hpp"

#include "effects/engine/schedule.hpp"
#include "effects/events/castle_fx.hpp"
#include "effects/events/daredor_fx.hpp"
#include "effects/events/deaths.hpp"
#include "effects/events/raven.hpp"
#include "effects/events/revavo.hpp"
#include "effects/events/rirevo.hpp"
#include "effects/events/spawners.hpp"
#include "effects/events/tanker_shots.hpp"
#include "effects/events/twins.hpp"
#include "effects/events/voveved_fx.hpp"
#include "effects/events/vadur.hpp"
#include "effects/events/vazeri.hpp"
#include "effects/events/wards.hpp"
#include "effects/events/zodo_fx.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/login/screen.hpp"

namespace effects {

using namespace engine::ecs;

void EffectEventsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_message<TankerShot>();
    app.add_message<PersonaSpirits>();
    app.add_message<MapFlame>();
    app.add_message<MedalLands>();
    app.add_message<CastleSmoke>();
    app.add_message<Mist>();
    app.add_message<daredor::ZodoFx>();
    // What these push and spawn runs in the same frame's ticks: they come before the driver.
    // The looks of the effect chain run wherever it runs (also choosing a character and in the
    // showcase); the tanker shots, Zodo, the fortress, the twins and Persona's spirits only while
    // playing.
    app.add_systems(Update, systems(daredor_fx).in_set(phases::Looks).run_if(effects_on()));
    app.add_systems(Update, systems(zodo_fx).after(daredor_fx).in_set(phases::Looks).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(tanker_shots).in_set(phases::Read).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(rirevo::rirevo7).in_set(phases::Looks).run_if(effects_on()));
    app.add_systems(Update, systems(castle_fx).in_set(phases::Looks).run_if(effects_on()));
    // The wards and the ghost's dark shells follow this frame's poses.
    app.add_systems(PostUpdate, systems(rirevo::wards, rirevo::ghosts).in_set(phases::Posed).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(twins::twins_fx).in_set(phases::Tick).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(voveved_fx, voveved_skills).chain().in_set(phases::Looks).run_if(in_state(login::Screen::Playing)));
    app.add_message<actors::Fell>().add_message<ambience::RavenFx>().add_message<audio::SfxAt>();
    app.add_systems(Update, systems(map_flames, medals, mists, flares, castle_deaths, raven_fx)
                                .chain()
                                .in_set(phases::Read)
                                .run_if(effects_on()));
    app.add_systems(Update, systems(persona_spirits).in_set(phases::Read).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(square_rain, heaven, revavo_bubbles).chain().in_set(phases::Looks).run_if(effects_on()));
}

}  // namespace effects
