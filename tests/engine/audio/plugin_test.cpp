// The audio plug-in in an app: players get a sink once their sound is decoded (WAV at once,
// Ogg on the decoder thread), finished players are despawned or stripped as their settings
// say, a file that cannot be decoded gives one warning and silence, dropping a sink frees its
// voice, and SDL's silent driver moves positions on in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/asset/assets.hpp"
#include "tests/engine/audio/logged.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/plugin.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sound/sound.hpp"

namespace engine::audio {

using namespace logged::engine_audio;
namespace {

using asset::Assets;
using asset::Handle;
using ecs::Entity;

// With the manual backend no clock runs: voices advance only in render, and the world reacts to
// that only in app.update. The tests therefore alternate the two, and swapping them changes what a
// check sees.
class Playback : public ::testing::Test {
protected:
    // Not part of a constructor because the backend differs between tests. The update finishes
    // before a test spawns anything, so the test's own first update is the first to see its
    // player.
    void start(Backend backend = Backend::Manual) {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.add_plugins(AudioPlugin{.backend = backend});
        app.update();
    }
    Handle<AudioSource> add(test_sound::Bytes bytes, std::string name) {
        return app.world().resource<Assets<AudioSource>>().add(AudioSource::from_bytes(std::move(bytes), std::move(name)));
    }
    Mixer& mixer() { return app.world().resource<Output>().mixer(); }
    // Renders whole blocks of 0.01 s and throws the samples away, as only the voices' progress
    // matters. The count is truncated, so less than 0.01 s renders nothing.
    void render(double seconds) {
        std::vector<float> buf(2 * 441);
        for (int i = 0; i < int(seconds * 100); ++i) mixer().render(buf.data(), 441);
    }
    // Looks the component up on each call, since an update may add or remove it.
    const AudioSink* sink(Entity e) { return app.world().try_get<AudioSink>(e); }
    // Updates until `e` has a sink (the decoder thread may take a moment).
    bool wait_for_sink(Entity e) {
        // At most 400 rounds with 5 ms of sleep, so about two seconds plus the updates; a decoder
        // that never delivers fails the test instead of hanging it.
        for (int i = 0; i < 400 && !sink(e); ++i) {
            app.update();
            if (!sink(e)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return sink(e) != nullptr;
    }

    engine::app::App app;
    // 4410 mono frames of 16 bits, so 0.1 s and 8820 bytes of samples; the expected numbers in the
    // tests below rest on this.
    test_sound::Bytes beep = test_sound::wav(44100, 1, test_sound::tone(44100, 1, 0.1, 440));
};

TEST_F(Playback, AWavPlayerStartsInItsFrameAndIsDespawnedAtTheEnd) {
    start();
    Entity e = app.world().spawn(AudioPlayer{add(beep, "beep.wav")}, PlaybackSettings::despawn());
    app.update();
    ASSERT_NE(sink(e), nullptr);
    EXPECT_EQ(mixer().in_use(), 1u);
    render(0.05);
    app.update();
    EXPECT_TRUE(app.world().alive(e));
    EXPECT_NEAR(sink(e)->position(), 0.05, 0.001);
    // Together with the 0.05 s above this makes 0.11 s, just past the end of the sound.
    render(0.06);
    app.update();
    EXPECT_FALSE(app.world().alive(e));
    // The entity is gone after the previous update, but its voice is only required to be back
    // after one more.
    app.update();
    EXPECT_EQ(mixer().in_use(), 0u);
}

TEST_F(Playback, RemoveModeStripsTheEntityAndOnceKeepsAnEmptySink) {
    start();
    auto h = add(beep, "beep.wav");
    Entity removed = app.world().spawn(AudioPlayer{h}, PlaybackSettings::remove());
    // Without settings the default mode applies: the finished player keeps its components, and
    // only its sink becomes empty.
    Entity kept = app.world().spawn(AudioPlayer{h});
    app.update();
    render(0.2);
    app.update();
    EXPECT_TRUE(app.world().alive(removed));
    EXPECT_EQ(app.world().try_get<AudioPlayer>(removed), nullptr);
    EXPECT_EQ(sink(removed), nullptr);
    ASSERT_NE(sink(kept), nullptr);
    EXPECT_TRUE(sink(kept)->empty());
}

TEST_F(Playback, SettingsReachTheVoiceAndTheSinkChangesIt) {
    start();
    Entity e = app.world().spawn(AudioPlayer{add(beep, "beep.wav")},
                                 PlaybackSettings::looped().with_volume(0.3f).with_speed(1.5f).paused_at_start());
    app.update();
    const AudioSink* s = sink(e);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->speed(), 1.5f);
    EXPECT_TRUE(s->is_paused());
    render(0.1);
    EXPECT_EQ(s->position(), 0.0);
    // Both calls go through a pointer to const, so steering a voice needs no mutable access to the
    // component.
    s->play();
    s->set_volume(0.8f);
    render(0.1);
    EXPECT_FALSE(s->is_paused());
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);
    EXPECT_NEAR(s->position(), 0.05, 0.001) << "0.15 s at speed 1.5 wrapped on a 0.1 s loop";
    EXPECT_FALSE(s->empty());
}

TEST_F(Playback, DespawningAPlayingEntityStopsItsVoice) {
    start();
    Entity e = app.world().spawn(AudioPlayer{add(beep, "beep.wav")}, PlaybackSettings::looped());
    app.update();
    ASSERT_EQ(mixer().in_use(), 1u);
    app.world().despawn(e);
    // This block lets the output side drop the stopped voice, and the update then collects it.
    // With the two swapped the voice would still be counted.
    render(0.01);
    app.update();
    EXPECT_EQ(mixer().in_use(), 0u);
}

TEST_F(Playback, AnOggSoundIsDecodedOnTheDecoderThread) {
    start();
    auto ogg = test_sound::ogg(44100, 2, test_sound::tone(44100, 2, 0.5, 440));
    Entity e = app.world().spawn(AudioPlayer{add(ogg, "Music/tune.ogg")}, PlaybackSettings::despawn());
    // Unlike a WAV, this sound is not ready within the frame, so a single update would not be
    // enough.
    ASSERT_TRUE(wait_for_sink(e));
    render(0.6);
    app.update();
    EXPECT_FALSE(app.world().alive(e));
}

TEST_F(Playback, ABrokenFileGivesOneWarningAndSilence) {
    start();
    // Must exist before the first update that sees the broken sound, or the one warning would be
    // missed.
    support::LogCapture log;
    test_sound::Bytes broken = beep;
    // Offset 34 is the low byte of the bits per sample in the plain 44-byte header; the sample
    // data stays as it was.
    broken[34] = 24;  // 24-bit samples
    auto h = add(broken, "Sound/broken.wav");
    Entity a = app.world().spawn(AudioPlayer{h}, PlaybackSettings::despawn());
    Entity b = app.world().spawn(AudioPlayer{h});
    app.update();
    EXPECT_FALSE(app.world().alive(a)) << "over before it began";
    ASSERT_NE(sink(b), nullptr);
    EXPECT_TRUE(sink(b)->empty());
    // A third player of the same handle, spawned after the failure. The count of one below shows
    // that the warning belongs to the sound and not to each player.
    app.world().spawn(AudioPlayer{h}, PlaybackSettings::despawn());
    app.update();
    app.update();
    EXPECT_EQ(log.count(SAMPLE_BITS, "Sound/broken.wav", 24), 1);
    EXPECT_EQ(mixer().in_use(), 0u);
}

TEST_F(Playback, ACutFileWarnsOnceAndPlaysWhatIsThere) {
    start();
    support::LogCapture log;
    // The 44-byte header and 2000 bytes of data, which are 1000 frames. The header still announces
    // 8820 bytes, the number the warning must carry.
    test_sound::Bytes cut(beep.begin(), beep.begin() + 44 + 2000);
    Entity e = app.world().spawn(AudioPlayer{add(cut, "Sound/cut.wav")}, PlaybackSettings::despawn());
    app.update();
    ASSERT_NE(sink(e), nullptr);
    EXPECT_EQ(log.count(DATA_PAST_END, "Sound/cut.wav", 8820), 1);
    render(0.03);
    app.update();
    EXPECT_FALSE(app.world().alive(e)) << "1000 frames last about 23 ms";
}

TEST_F(Playback, TheGlobalVolumeReachesTheMixer) {
    start();
    // Writing the resource is not enough by itself; the value is checked in the mixer after an
    // update.
    app.world().resource<GlobalVolume>().volume = 0.4f;
    app.update();
    EXPECT_FLOAT_EQ(mixer().global_volume(), 0.4f);
}

TEST_F(Playback, TheSilentDriverMovesPositionsOnInRealTime) {
    start(Backend::Device);
    const std::string& driver = app.world().resource<Output>().driver();
    EXPECT_TRUE(driver == "dummy" || driver == "silent") << driver << ": tests run with SDL_AUDIODRIVER=dummy";
    auto tone = test_sound::wav(22050, 1, test_sound::tone(22050, 1, 2.0, 440));
    Entity e = app.world().spawn(AudioPlayer{add(tone, "Sound/tone.wav")}, PlaybackSettings::despawn());
    app.update();
    ASSERT_NE(sink(e), nullptr);
    auto t0 = std::chrono::steady_clock::now();
    double pos = 0;
    // No update runs while waiting, so nothing can despawn the player and sink(e) stays non-null.
    // The three-second bound ends the wait if the driver never pulls any sound.
    while (pos < 0.1 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pos = sink(e)->position();
    }
    EXPECT_GE(pos, 0.1);
    // The sound lasts two seconds, so this catches a position that jumps straight to the end.
    EXPECT_LT(pos, 2.0);
}

}  // namespace
}  // namespace engine::audio
