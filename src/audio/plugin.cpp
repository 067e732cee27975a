// VornAudioPlugin: the audio module's table of contents. Resources and messages, the reset of
// the beds on leaving the game, and the Update chain: the music, then the sound systems of the
// playing screen, then the reading of the sounds asked for ahead and audio::play, so every sound
// asked for by them plays in the same frame.
#include "audio/plugin.hpp"

#include "audio/internal.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/plugin.hpp"

namespace audio {

using namespace engine::ecs;
using engine::app::App;

namespace {

// The takes stop with the record, or they would play on after the game is left.
void reset_beds(Commands commands, ResMut<Beds> beds) {
    for (const Bed& b : beds->beds)
        for (const Play& t : b.plays)
            if (t.entity) commands.entity(*t.entity).despawn();
    *beds = Beds{};
}

}  // namespace

void VornAudioPlugin::build(App& app) const {
    using namespace engine::app;
    // The engine's playback comes with it unless the app brought its own (tests pick a backend).
    if (!app.is_plugin_added<engine::audio::AudioPlugin>()) app.add_plugins(engine::audio::AudioPlugin{});
    // The run's sound cache, music and server facts, unless a test brought its own.
    if (!app.world().has_resource<Sounds>()) app.init_resource<Sounds>();
    if (!app.world().has_resource<Track>()) app.init_resource<Track>();
    if (!app.world().has_resource<Heard>()) app.init_resource<Heard>();
    app.insert_resource(Rng{});
    app.add_message<Sfx>();
    app.add_message<SfxAt>();
    app.add_message<AreaAt>();
    app.add_message<AreaMix>();
    app.add_message<Played>();
    app.add_message<SoundAhead>();
    // The beds end with the game.
    if (!app.world().has_resource<Beds>()) app.init_resource<Beds>();
    app.add_systems(OnExit(login::Screen::Playing), reset_beds);
    // The playing screen's sounds run in a fixed order so a run with the same events draws
    // the same random numbers.
    app.add_systems(Update, systems(music,
                                    systems(ambient, beds, footsteps, creatures, ui, on_server, pickups, uses)
                                        .chain()
                                        .run_if(in_state(login::Screen::Playing)),
                                    read_ahead, play)
                                .chain());
}

}  // namespace audio
