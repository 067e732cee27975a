// Audio hot paths: mixing one second of 44.1 kHz stereo output from 64 voices at mixed speeds
// and sources (target: under 20 ms, 2 % of one core in real time), and decoding a 3-minute
// Ogg Vorbis file ahead of play. Inputs are made by the test writers, never recordings.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/decode.hpp"
#include "engine/audio/mixer.hpp"
#include "support/sound/sound.hpp"

namespace {

using namespace engine::audio;

constexpr std::uint32_t RATE = 44100;

std::shared_ptr<const Pcm> pcm_of(std::uint32_t rate, std::uint8_t channels, double seconds, double hz) {
    auto p = std::make_shared<Pcm>();
    p->rate = rate;
    p->channels = channels;
    p->samples = test_sound::tone(rate, channels, seconds, hz, 0.2, hz * 1.5);
    return p;
}

// One second of output, rendered in device-sized blocks, per iteration.
void BM_Mix64Voices(benchmark::State& state) {
    Mixer mixer(RATE, 256);
    const std::shared_ptr<const Pcm> sources[] = {
        pcm_of(44100, 2, 3.0, 220), pcm_of(22050, 1, 2.0, 330), pcm_of(48000, 2, 2.5, 440), pcm_of(11025, 1, 1.5, 550)};
    const float speeds[] = {1.0f, 0.5f, 1.25f, 2.0f, 0.8f, 1.5f, 0.97f, 1.1f};
    for (int i = 0; i < 64; ++i)
        if (!mixer.start({.pcm = sources[i % 4], .loop = true, .volume = 0.1f, .speed = speeds[i % 8]})) state.SkipWithError("no voice");
    const std::size_t block = 1024;
    std::vector<float> out(2 * block);
    for (auto _ : state) {
        for (std::size_t done = 0; done < RATE; done += block) mixer.render(out.data(), std::min(block, RATE - done));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = 64;  // the time per iteration is the cost of one second of output
}
BENCHMARK(BM_Mix64Voices)->Unit(benchmark::kMillisecond);

// A 3-minute stereo Ogg Vorbis file at 44.1 kHz, decoded whole.
void BM_DecodeOgg3Minutes(benchmark::State& state) {
    static const test_sound::Bytes file = [] {
        // A chord that moves, so the encoder has something to code for three minutes.
        auto samples = test_sound::tone(RATE, 2, 180.0, 220, 0.3, 277);
        auto upper = test_sound::tone(RATE, 2, 180.0, 330, 0.2, 415);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(samples[i] + upper[i]);
        return test_sound::ogg(RATE, 2, samples);
    }();
    std::size_t frames = 0;
    for (auto _ : state) {
        auto got = decode(file, "three_minutes.ogg");
        if (!got) state.SkipWithError("decode failed");
        else frames = got->pcm.frames();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["file_kb"] = double(file.size()) / 1024.0;
    state.counters["seconds"] = double(frames) / RATE;
    state.counters["MB_decoded"] = double(frames) * 4 / 1e6;
}
BENCHMARK(BM_DecodeOgg3Minutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
