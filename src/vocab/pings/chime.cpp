// The ping chime, computed sample by sample in 32-bit floats behind a 44-byte WAV header.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "vocab/pings/pings.hpp"

namespace pings {

namespace {

// Builds the sound in one byte vector: ping_wav writes the header through put_tag, put32 and
// put16, then appends the values that sample computes from the index alone. Nothing is kept
// between calls. The header's sizes derive from SAMPLES and RATE, so they follow a change of
// either.
constexpr std::uint32_t RATE = 22050;
constexpr std::uint32_t SAMPLES = 3307;  // 0.15 s, rounded down

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

std::int16_t sample(std::uint32_t i) {
    float t = float(i) / float(RATE);
    float f = t < 0.05f ? 1400.0f : 2100.0f;
    float attack = std::min(t / 0.003f, 1.0f);
    // The fmod term starts a fresh fast decay at 0.05 s and 0.1 s, while the second term keeps
    // falling, so the second pulse starts at exp(-0.6), about 0.55 of full.
    float envelope = std::exp(-30.0f * std::fmod(t, 0.05f) - 12.0f * t);
    float v = std::sin(2.0f * std::numbers::pi_v<float> * f * t) * attack * envelope * 0.8f * 32767.0f;
    float cut = std::trunc(v);
    return std::int16_t(std::clamp(cut, -32768.0f, 32767.0f));
}

}  // namespace

std::vector<std::uint8_t> ping_wav() {
    const std::uint32_t data = SAMPLES * 2;
    std::vector<std::uint8_t> b;
    b.reserve(44 + data);
    put_tag(b, "RIFF");
    // Counts the bytes after this field: 36 of header and 6,614 of samples.
    put32(b, data + 36);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, RATE);
    put32(b, RATE * 2);
    put16(b, 2);
    put16(b, 16);
    put_tag(b, "data");
    put32(b, data);
    for (std::uint32_t i = 0; i < SAMPLES; ++i) put16(b, std::uint16_t(sample(i)));
    return b;
}

}  // namespace pings
