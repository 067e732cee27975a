// The mixer on the manual backend: speed, volume, loops, pause and mute, resampling, stereo,
// the global volume, running out of voices and giving them back, and a second thread
// rendering while the game thread starts and stops voices.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace engine::audio {
namespace {

// The output rate of the mixers here. A source at the same rate and speed 1 moves one frame per
// output frame, which lets the tests count time in frames.
constexpr std::uint32_t RATE = 44100;

// Builds a sound whose frames are all alike, so an expected output value does not depend on the
// position. The resize fills both sides with l, then the odd indexes are overwritten with r; for
// mono r is ignored.
std::shared_ptr<const Pcm> constant(std::uint32_t rate, std::uint8_t channels, std::size_t frames, std::int16_t l,
                                    std::int16_t r = 0) {
    auto p = std::make_shared<Pcm>();
    p->rate = rate;
    p->channels = channels;
    p->samples.resize(frames * channels, l);
    if (channels == 2)
        for (std::size_t i = 0; i < frames; ++i) p->samples[2 * i + 1] = r;
    return p;
}

// Renders blocks of `block` frames until the voice finishes; the frames it took.
std::size_t frames_until_finished(Mixer& m, VoiceId v, std::size_t block = 441, std::size_t limit = 10 * RATE) {
    // The output is interleaved stereo, two floats per frame, whatever the source has.
    std::vector<float> out(2 * block);
    std::size_t done = 0;
    // The limit ends the loop for a voice that cannot finish, such as a looping or paused one. The
    // result is a whole number of blocks, so callers allow an error of one block.
    while (!m.finished(v) && done < limit) {
        m.render(out.data(), block);
        done += block;
    }
    return done;
}

TEST(Mixer, SpeedTwoEndsInHalfTheTime) {
    Mixer m(RATE);
    auto one_second = constant(RATE, 1, RATE, 1000);
    auto normal = m.start({.pcm = one_second});
    auto fast = m.start({.pcm = one_second, .speed = 2});
    ASSERT_TRUE(normal && fast);
    std::size_t f = frames_until_finished(m, *fast);
    EXPECT_NEAR(double(f), RATE / 2.0, 441);
    EXPECT_FALSE(m.finished(*normal)) << "the voice at speed 1 is only half way";
    // Positions are seconds within the source. One block is 0.01 s, so the tolerance is just over
    // one block.
    EXPECT_NEAR(m.position(*normal), 0.5, 0.011);
    // One render moves all playing voices, so the normal voice already advanced during the first
    // wait and only its remainder is added to f.
    std::size_t n = f + frames_until_finished(m, *normal);
    EXPECT_NEAR(double(n), double(RATE), 441);
}

TEST(Mixer, VolumeHalfHalvesTheSamples) {
    Mixer m(RATE);
    // 16384 / 32768 is exactly 0.5, the value expected at full volume.
    auto pcm = constant(RATE, 1, RATE, 16384);
    std::vector<float> full(2 * 64), half(2 * 64);
    auto a = m.start({.pcm = pcm, .volume = 1});
    m.render(full.data(), 64);
    // The first voice has to go before the second block is rendered, or half would hold the sum of
    // both voices.
    m.release(*a);
    m.collect();
    auto b = m.start({.pcm = pcm, .volume = 0.5f});
    m.render(half.data(), 64);
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_FLOAT_EQ(full[i], 0.5f);
        EXPECT_FLOAT_EQ(half[i], 0.25f);
    }
    m.set_volume(*b, 0.25f);
    m.render(half.data(), 64);
    EXPECT_FLOAT_EQ(half[0], 0.125f) << "a change reaches the playing voice";
}

TEST(Mixer, ALoopingVoiceWrapsAndNeverFinishes) {
    Mixer m(RATE);
    auto tenth = constant(RATE, 1, RATE / 10, 1000);
    auto v = m.start({.pcm = tenth, .loop = true});
    std::vector<float> out(2 * 441);
    // Fifteen blocks of 441 are 6615 frames. The loop is 4410 frames long, so the voice wraps once
    // and stands at 2205, which is 0.05 s.
    for (int i = 0; i < 15; ++i) m.render(out.data(), 441);  // 0.15 s
    EXPECT_FALSE(m.finished(*v));
    EXPECT_NEAR(m.position(*v), 0.05, 1e-6);
    EXPECT_FLOAT_EQ(out[0], 1000.0f / 32768.0f) << "still sounding after the wrap";
}

TEST(Mixer, PausedStandsStillMutedKeepsTime) {
    Mixer m(RATE);
    auto pcm = constant(RATE, 1, RATE, 8000);
    auto paused = m.start({.pcm = pcm, .paused = true});
    auto muted = m.start({.pcm = pcm, .muted = true});
    std::vector<float> out(2 * 441);
    for (int i = 0; i < 10; ++i) m.render(out.data(), 441);
    EXPECT_EQ(m.position(*paused), 0.0);
    EXPECT_NEAR(m.position(*muted), 0.1, 1e-6);
    EXPECT_EQ(out[0], 0.0f) << "neither is heard";
    m.set_paused(*paused, false);
    m.set_muted(*muted, false);
    m.render(out.data(), 441);
    EXPECT_NEAR(m.position(*paused), 0.01, 1e-6) << "resumes where it stopped";
    // Both voices sound now, so their equal samples add up.
    EXPECT_FLOAT_EQ(out[0], 2 * 8000.0f / 32768.0f);
}

TEST(Mixer, ASlowerSourceIsStretchedAndInterpolated) {
    Mixer m(RATE);
    auto ramp = std::make_shared<Pcm>();
    // At half the output rate each output frame moves half a source frame, so every second value
    // is the mean of two neighbours: output frame 1 lies between 0 and 1000 and gives 500. Output
    // frame 7 falls at 3.5, behind the last source frame.
    ramp->rate = RATE / 2;
    ramp->channels = 1;
    for (int i = 0; i < 4; ++i) ramp->samples.push_back(std::int16_t(i * 1000));
    auto v = m.start({.pcm = ramp});
    std::vector<float> out(2 * 8);
    m.render(out.data(), 8);
    const float s = 1.0f / 32768.0f;
    const float want[] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000};  // the last frame is held
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], want[i] * s) << "frame " << i;
    EXPECT_TRUE(m.finished(*v)) << "4 frames at half the rate last 8 output frames";
}

TEST(Mixer, StereoKeepsItsSidesAndMonoFillsBoth) {
    Mixer m(RATE);
    auto st = m.start({.pcm = constant(RATE, 2, 100, 3000, -2000)});
    auto mono = m.start({.pcm = constant(RATE, 1, 100, 1000)});
    ASSERT_TRUE(st && mono);
    std::vector<float> out(2 * 10);
    m.render(out.data(), 10);
    // The left side is 3000 + 1000 and the right -2000 + 1000: mono goes to both sides at full
    // strength, not split between them.
    EXPECT_FLOAT_EQ(out[0], 4000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[1], -1000.0f / 32768.0f);
}

TEST(Mixer, GlobalVolumeScalesAndTheSumIsClamped) {
    Mixer m(RATE);
    auto loud = constant(RATE, 1, 100, 30000);
    (void)m.start({.pcm = loud});
    (void)m.start({.pcm = loud});
    std::vector<float> out(2 * 4);
    m.render(out.data(), 4);
    EXPECT_EQ(out[0], 1.0f) << "two loud voices clip at full scale";
    m.set_global_volume(0.25f);
    m.render(out.data(), 4);
    // The sum is scaled before it is clamped. Two times 30000 / 32768 is about 1.83, and a quarter
    // of that is 0.458; clamping first would give 0.25.
    EXPECT_FLOAT_EQ(out[0], 2 * 30000.0f / 32768.0f * 0.25f);
}

TEST(Mixer, VoicesRunOutAndComeBack) {
    Mixer m(RATE, 4);
    auto pcm = constant(RATE, 1, RATE, 1);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(*m.start({.pcm = pcm}));
    EXPECT_FALSE(m.start({.pcm = pcm})) << "all four taken";
    std::vector<float> out(2 * 16);
    m.render(out.data(), 16);
    // Giving back a voice that still plays takes three steps in this order: release asks for it, a
    // render lets the output side drop it, and collect frees the slot. The first collect comes
    // before the render and so gains nothing.
    m.release(ids[1]);
    m.collect();
    EXPECT_FALSE(m.start({.pcm = pcm})) << "the output side has not let go yet";
    m.render(out.data(), 16);
    m.collect();
    auto again = m.start({.pcm = pcm});
    ASSERT_TRUE(again);
    // The other three voices are still held, so the new one must sit in the freed slot. The old id
    // has to differ from the new one and answer as finished at 0, not report on the voice now in
    // its place.
    EXPECT_EQ(m.position(ids[1]), 0.0) << "the old id is stale";
    EXPECT_TRUE(m.finished(ids[1]));
    EXPECT_NE(*again, ids[1]);
}

TEST(Mixer, AFinishedVoiceComesBackWithoutAStop) {
    Mixer m(RATE, 1);
    auto v = m.start({.pcm = constant(RATE, 1, 10, 1)});
    // Ten source frames end inside this block of 16, so the output side is done with the voice
    // before it is released. With a single slot, the start below succeeds only if it reclaims that
    // slot itself.
    std::vector<float> out(2 * 16);
    m.render(out.data(), 16);
    ASSERT_TRUE(m.finished(*v));
    m.release(*v);
    EXPECT_TRUE(m.start({.pcm = constant(RATE, 1, 10, 1)})) << "no collect needed";
}

TEST(Mixer, AnEmptySoundFinishesAtOnce) {
    Mixer m(RATE);
    // The loop flag is the hard part: wrapping around a length of zero would never get anywhere,
    // so an empty sound must finish even when looped.
    auto v = m.start({.pcm = constant(RATE, 1, 0, 0), .loop = true});
    std::vector<float> out(2 * 4);
    m.render(out.data(), 4);
    EXPECT_TRUE(m.finished(*v));
}

TEST(Mixer, RenderingOnAnotherThreadWhileVoicesComeAndGo) {
    Mixer m(RATE, 32);
    auto pcm = constant(RATE, 2, 2000, 100, -100);
    std::atomic<bool> quit{false};
    std::thread out([&] {
        std::vector<float> buf(2 * 256);
        while (!quit.load()) m.render(buf.data(), 256);
    });
    std::vector<VoiceId> live;
    for (int round = 0; round < 2000; ++round) {
        // A start may fail here and is simply skipped: live stays at about 20 ids, under the 32
        // voices, but released voices still count until the other thread has rendered past them.
        // Speeds run from 0.5 to 6.5, and every third voice loops.
        if (auto v = m.start({.pcm = pcm, .loop = round % 3 == 0, .speed = 0.5f + float(round % 7)})) live.push_back(*v);
        if (live.size() > 20 || (round % 5 == 0 && !live.empty())) {
            m.release(live.front());
            live.erase(live.begin());
        }
        (void)m.position(live.empty() ? VoiceId{} : live.back());
        m.collect();
    }
    for (VoiceId v : live) m.release(v);
    quit.store(true);
    // The join must come before the render below, so that two threads never render at once.
    out.join();
    // The output side is this thread now: one more block takes the last stops.
    std::vector<float> buf(2 * 16);
    // Stops posted after the other thread's last block are still waiting. The render takes them
    // and the collect after it frees the slots; without either, in_use could stay above zero.
    m.collect();
    m.render(buf.data(), 16);
    m.collect();
    EXPECT_EQ(m.in_use(), 0u);
}

}  // namespace
}  // namespace engine::audio
