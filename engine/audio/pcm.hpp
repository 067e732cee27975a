// Decoded sound: 16-bit samples, interleaved, mono or stereo, at the file's own rate. What
// every decoder gives and the mixer plays. Never changes once a decoder handed it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::audio {

struct Pcm {
    std::uint32_t rate = 0;             // frames per second
    std::uint8_t channels = 0;          // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved, channels per frame

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return rate ? double(frames()) / double(rate) : 0.0; }
};

}  // namespace engine::audio
