// audio::play in an app: the frame's messages play the right files with the right gains, one
// voice per file (two for a few), the restart rule, distance, categories and mutes, area mixes
// on panned copies, the 10-second end of one-shot sounds, and misses that are never retried.
#include <algorithm>

#include "fixture.hpp"
#include "tests/audio/logged.hpp"

namespace audio::tests {

using namespace logged::audio;
namespace {

// Drives the app as a game frame does: a test writes its files, calls start(), sends messages and
// runs app.update(), which moves time on by 0.1 s. The result is then read from spawned(), the
// voices alive now, from record(), which keeps adding up over the frames, and from the log.
class Play : public AudioApp {};

using Outcome = Played::Outcome;

// Returns a pointer into v, so it holds only as long as that vector does; the caller keeps the
// result of spawned() in a local for this reason. A path that is not there gives null.
const Spawned* find(const std::vector<Spawned>& v, std::string_view path) {
    auto it = std::find_if(v.begin(), v.end(), [&](const Spawned& s) { return s.path == path; });
    return it == v.end() ? nullptr : &*it;
}

TEST_F(Play, OneFramesMessagesPlayTheRightFilesWithTheRightGains) {
    wav("Sound/eThunder.wav");
    wav("Sound/eStep.wav");
    wav("Sound/aWind.wav");
    wav("Sound/mHorn.wav");
    wav("Sound/eFar.wav");
    start(/*master*/ 80, /*effects*/ 50, /*music*/ 0, /*area*/ 40);
    hero_at(1000, 1000);
    send(Sfx{"Sound/eThunder.wav"});
    send(SfxAt{"Sound/eStep.wav", {1100, 1000, 0}});   // within 250 units: full
    // With the height counted the distance would be about 1118 instead of 1000, and both the gain
    // and the recorded distance below would differ.
    send(SfxAt{"Sound/eFar.wav", {1000, 2000, 500}});  // 1000 units away (height does not count)
    send(AreaAt{"Sound/aWind.wav", {1000, 1000, 0}});
    send(Sfx{"Sound/mHorn.wav"});                      // "Sound/m": the area category
    app.update();
    auto got = spawned();
    // Stops the test here if a voice is absent, before the results of find are dereferenced.
    ASSERT_EQ(got.size(), 5u);
    // Each option is a percentage that enters squared, and the category adds its base gain of 0.6
    // or 0.3. Here master is 0.64, effects 0.15 and area 0.048, so the thunder plays at 0.096, the
    // far sound at a quarter of that, 0.024, and the wind at 0.03072.
    const float master = 0.8f * 0.8f, effects = 0.5f * 0.5f * 0.6f, area = 0.4f * 0.4f * 0.3f;
    EXPECT_FLOAT_EQ(find(got, "Sound/eThunder.wav")->volume, effects * master);
    EXPECT_FLOAT_EQ(find(got, "Sound/eStep.wav")->volume, effects * master);
    EXPECT_FLOAT_EQ(find(got, "Sound/eFar.wav")->volume, effects * master * 0.25f);
    EXPECT_FLOAT_EQ(find(got, "Sound/aWind.wav")->volume, area * master);
    EXPECT_FLOAT_EQ(find(got, "Sound/mHorn.wav")->volume, area * master);
    struct Row {
        const char* path;
        bool area;
        std::optional<float> distance;
    };
    for (const Row& r : {Row{"Sound/eThunder.wav", false, std::nullopt}, Row{"Sound/eStep.wav", false, 100.0f},
                         Row{"Sound/eFar.wav", false, 1000.0f}, Row{"Sound/aWind.wav", true, 0.0f},
                         Row{"Sound/mHorn.wav", true, std::nullopt}}) {
        auto played = record().of(r.path);
        ASSERT_EQ(played.size(), 1u) << r.path;
        EXPECT_EQ(played[0].area, r.area) << r.path;
        // A message without a position records no distance at all, which is not the same as the 0
        // of the wind placed right on the hero.
        EXPECT_EQ(played[0].distance, r.distance) << r.path;
        EXPECT_FLOAT_EQ(played[0].gain, find(got, r.path)->volume) << r.path;
        EXPECT_FALSE(played[0].muted) << r.path;
    }
    for (const Spawned& s : got) EXPECT_FLOAT_EQ(s.speed, 1.0f);
    // The first update spawns the voices; the mixer is asked about them only after one more.
    app.update();
    EXPECT_EQ(mixer().in_use(), 5u) << "every one plays on the engine's mixer";
}

TEST_F(Play, WithoutAHeroPositionsPlayAtFullGain) {
    wav("Sound/eFar.wav");
    start();
    send(SfxAt{"Sound/eFar.wav", {5000, 5000, 0}});
    app.update();
    ASSERT_EQ(spawned().size(), 1u);
    // With the options at full, only the base gain of the effects category is left. Measured from
    // any hero near the origin this spot would be far beyond 250 units and much quieter.
    EXPECT_FLOAT_EQ(spawned()[0].volume, 0.6f);
    ASSERT_EQ(record().count("Sound/eFar.wav"), 1u);
    EXPECT_EQ(record().of("Sound/eFar.wav")[0].distance, std::nullopt);
}

TEST_F(Play, OneVoicePerFileAndTheBusyLineOnce) {
    wav("Sound/eThunder.wav", 1.0);
    start();
    send(Sfx{"Sound/eThunder.wav"});
    send(Sfx{"Sound/eThunder.wav"});
    app.update();
    // The first of the two requests takes the file's voice, so the second finds it busy within the
    // same frame.
    EXPECT_EQ(spawned().size(), 1u);
    EXPECT_EQ(record().count("Sound/eThunder.wav", Outcome::Busy), 1u);
    EXPECT_EQ(log.count(BUSY, "Sound/eThunder.wav"), 1);
    send(Sfx{"Sound/eThunder.wav"});  // 0.1 s later, still playing
    app.update();
    EXPECT_EQ(spawned().size(), 1u);
    EXPECT_EQ(record().count("Sound/eThunder.wav", Outcome::Busy), 2u);
    EXPECT_EQ(log.count(BUSY), 1) << "no second line while it stays busy";
    // The voice was taken 0.1 s before this loop, so ten more frames bring it past the file's
    // length of 1.0 s and the next request plays.
    for (int i = 0; i < 10; ++i) app.update();  // past its one second
    send(Sfx{"Sound/eThunder.wav"});
    app.update();
    EXPECT_EQ(record().count("Sound/eThunder.wav"), 2u);
}

TEST_F(Play, TheBowHasTwoVoices) {
    wav("Sound/eBow.wav", 0.5);
    start();
    // Three requests in one frame leave no time for a voice to run out: two play and the third is
    // busy.
    for (int i = 0; i < 3; ++i) send(Sfx{"Sound/eBow.wav"});
    app.update();
    EXPECT_EQ(spawned().size(), 2u);
    EXPECT_EQ(record().count("Sound/eBow.wav"), 2u);
    EXPECT_EQ(record().count("Sound/eBow.wav", Outcome::Busy), 1u);
}

TEST_F(Play, AMissingFileHoldsItsVoiceBrieflyAndIsNeverReadAgain) {
    start();
    send(Sfx{"Sound/eGone.wav"});
    app.update();
    send(Sfx{"Sound/eGone.wav"});  // 0.1 s later: the 0.3 s hold
    app.update();
    EXPECT_EQ(record().count("Sound/eGone.wav", Outcome::Busy), 1u);
    // The file now exists, but the miss is already remembered, so the later request must still
    // spawn nothing.
    wav("Sound/eGone.wav");
    // Waits out the 0.3 s hold, so that the next request is not turned away as busy and really
    // reaches the remembered miss.
    for (int i = 0; i < 5; ++i) app.update();
    send(Sfx{"Sound/eGone.wav"});
    app.update();
    EXPECT_TRUE(spawned().empty());
    EXPECT_EQ(log.count(MISSING, "Sound/eGone.wav"), 1);
    // of() leaves the busy request out: two of the three requests took the voice, neither with a
    // sound behind it.
    auto played = record().of("Sound/eGone.wav");
    ASSERT_EQ(played.size(), 2u) << "each takes the file's voice as if it played";
    EXPECT_FALSE(played[0].started);
    EXPECT_FALSE(played[1].started);
}

TEST_F(Play, HellfireRestartsInsteadOfWaiting) {
    wav("Sound/eHellFire2_1.wav", 3.0);
    start();
    send(Sfx{"Sound/eHellFire2_1.wav"});
    app.update();
    // Exactly one sound entity is expected here. Its id is kept because the count of voices alone,
    // 1 before and 1 after, could not tell a restart from the old sound playing on.
    auto first = app.world().query<engine::ecs::Entity, const Inst>().try_single();
    ASSERT_TRUE(first);
    engine::ecs::Entity old = std::get<0>(*first);
    send(Sfx{"Sound/eHellFire2_1.wav"});
    app.update();
    EXPECT_FALSE(app.world().alive(old));
    EXPECT_EQ(spawned().size(), 1u);
    // The stop is recorded for the first request too, when nothing was playing yet.
    EXPECT_EQ(record().count("Sound/eHellFire2_1.wav", Outcome::Stopped), 2u) << "at every request of it";
    EXPECT_EQ(record().count("Sound/eHellFire2_1.wav"), 2u);
    EXPECT_EQ(record().count("Sound/eHellFire2_1.wav", Outcome::Busy), 0u);
}

TEST_F(Play, MutesSpawnNothing) {
    wav("Sound/eThunder.wav");
    wav("Sound/aWind.wav");
    start(/*master*/ 100, /*effects*/ 0, /*music*/ 0, /*area*/ 50);
    send(Sfx{"Sound/eThunder.wav"});
    send(Sfx{"Sound/aWind.wav"});
    app.update();
    auto thunder = record().of("Sound/eThunder.wav");
    // A muted request still leaves a record with its category, so a mute can be told from a
    // request that was lost.
    ASSERT_EQ(thunder.size(), 1u);
    EXPECT_TRUE(thunder[0].muted);
    EXPECT_FALSE(thunder[0].area);
    EXPECT_EQ(thunder[0].gain, 0.0f);
    EXPECT_FALSE(thunder[0].started);
    ASSERT_EQ(spawned().size(), 1u);
    EXPECT_EQ(spawned()[0].path, "Sound/aWind.wav");

    options().master = 0;
    // Two seconds let the wind's first voice run out; otherwise the request could be recorded as
    // busy and not as muted. The area option is still 50, so master alone does the muting.
    for (int i = 0; i < 20; ++i) app.update();
    send(Sfx{"Sound/aWind.wav"});
    app.update();
    auto wind = record().of("Sound/aWind.wav");
    ASSERT_EQ(wind.size(), 2u);
    EXPECT_TRUE(wind[1].muted);
    EXPECT_TRUE(wind[1].area);
    EXPECT_EQ(wind[1].gain, 0.0f);
    EXPECT_FALSE(wind[1].started);
}

TEST_F(Play, OneShotSoundsEndAfterTenSecondsAtMost) {
    wav("Sound/eLong.wav", 30.0);
    start();
    send(Sfx{"Sound/eLong.wav"});
    app.update();
    ASSERT_EQ(spawned().size(), 1u);
    for (int i = 0; i < 100; ++i) app.update();  // 10 s
    EXPECT_EQ(spawned().size(), 1u);
    // Two frames beyond the 10 s leave room for the frame in which the end is noticed. The file
    // itself would run for 30 s.
    app.update();
    app.update();
    EXPECT_TRUE(spawned().empty());
}

TEST_F(Play, AFinishedSoundIsDespawnedByThePlayback) {
    wav("Sound/eClick.wav", 0.05);
    start();
    send(Sfx{"Sound/eClick.wav"});
    app.update();
    app.update();
    // A frame of 0.1 s has gone by, longer than the 0.05 s file, and the voice is still there: it
    // ends once its audio has been rendered, not by the app's clock.
    ASSERT_EQ(spawned().size(), 1u);
    render(0.1);
    app.update();
    EXPECT_TRUE(spawned().empty());
}

TEST_F(Play, AreaMixesPlayPannedCopiesMadeOncePerStep) {
    wav("Sound/aGull.wav", 0.5);
    start(/*master*/ 100, /*effects*/ 0, /*music*/ 0, /*area*/ 50);
    send(AreaMix{"Sound/aGull.wav", 0.04f, 2.0f, 0.5f});
    app.update();
    auto got = spawned();
    ASSERT_EQ(got.size(), 1u);
    // Area option 50 squared is 0.25, times the base gain 0.3 and the message's own 0.5: 0.0375.
    EXPECT_FLOAT_EQ(got[0].volume, 0.5f * 0.3f * 0.25f);
    EXPECT_FLOAT_EQ(got[0].speed, 2.0f);
    auto gull = record().of("Sound/aGull.wav");
    ASSERT_EQ(gull.size(), 1u);
    EXPECT_TRUE(gull[0].area);
    EXPECT_FLOAT_EQ(gull[0].pan, 0.04f);
    EXPECT_FLOAT_EQ(gull[0].speed, 2.0f);
    EXPECT_FLOAT_EQ(gull[0].gain, got[0].volume);
    SoundHandle centre = got[0].handle;
    auto& assets = app.world().resource<SoundAssets>();
    // Byte 22 of a WAV header is the low byte of the channel count.
    EXPECT_EQ(assets.get(centre).bytes()[22], 2) << "a stereo copy";

    for (int i = 0; i < 3; ++i) app.update();  // 0.5 s at speed 2 holds the voice 0.25 s
    send(AreaMix{"Sound/aGull.wav", 0.0f, 1.0f, 1.0f});
    app.update();
    send(AreaMix{"Sound/aGull.wav", 0.0f, 1.0f, 1.0f});  // busy: skipped
    app.update();
    EXPECT_EQ(record().count("Sound/aGull.wav", Outcome::Busy), 1u);
    for (int i = 0; i < 6; ++i) app.update();
    send(AreaMix{"Sound/aGull.wav", -0.05f, 1.0f, 1.0f});
    app.update();
    // Compares handles, not voices: pans 0.04 and 0.0 both round to step 0 and share one copy,
    // while -0.05 rounds to step -1 and gets its own.
    std::set<SoundHandle> handles;
    for (const Spawned& s : spawned()) handles.insert(s.handle);
    EXPECT_EQ(handles.size(), 2u) << "steps 0 and -1; step 0 reused";
    EXPECT_FALSE(log.has(BUSY)) << "an area mix drops a busy request without a line";
    EXPECT_EQ(record().count("Sound/aGull.wav"), 3u);
}

// Panned copies are made from 16-bit PCM WAV data only, so there is no copy of an Ogg file to
// play. The request is still recorded as played, with started false.
TEST_F(Play, AnAreaMixOfAnOggFilePlaysNothing) {
    file("Sound/aSea.ogg", test_sound::ogg(22050, 1, test_sound::tone(22050, 1, 0.5, 300)));
    start();
    send(AreaMix{"Sound/aSea.ogg", 0.5f, 1.0f, 1.0f});
    app.update();
    EXPECT_TRUE(spawned().empty());
    auto sea = record().of("Sound/aSea.ogg");
    ASSERT_EQ(sea.size(), 1u) << "its voice is taken all the same";
    EXPECT_FALSE(sea[0].started);
}

// The hold of a voice is the file's length over the speed, which has no value at speed 0. The
// request is refused before it takes the voice, so the next one can play at once.
TEST_F(Play, AnAreaMixAtSpeedZeroIsDropped) {
    wav("Sound/aGull.wav", 0.5);
    start();
    send(AreaMix{"Sound/aGull.wav", 0.0f, 0.0f, 1.0f});
    app.update();
    EXPECT_TRUE(spawned().empty());
    EXPECT_EQ(record().count("Sound/aGull.wav", Outcome::Refused), 1u);
    send(AreaMix{"Sound/aGull.wav", 0.0f, 1.0f, 1.0f});
    app.update();
    EXPECT_EQ(spawned().size(), 1u) << "the file's voice was not taken";
}

TEST_F(Play, ThePingChimePlaysWithoutAFile) {
    start();
    // No file is written in this test; the sound cache makes this path's bytes in memory.
    send(Sfx{"Synth/ping.wav"});
    app.update();
    ASSERT_EQ(spawned().size(), 1u);
    EXPECT_FALSE(log.has(MISSING));
}

TEST_F(Play, SoundsPlayOnEveryScreen) {
    wav("Sound/iButtonClick.wav", 0.1);
    start(100, 100, 100, 100, login::Screen::Login);
    send(Sfx{"Sound/iButtonClick.wav"});
    app.update();
    EXPECT_EQ(spawned().size(), 1u);
}

}  // namespace
}  // namespace audio::tests
