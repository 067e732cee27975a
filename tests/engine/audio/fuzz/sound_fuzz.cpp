// libFuzzer target for the sound decoders. The first byte picks the road: its low two bits WAV,
// Ogg Vorbis, MP3 or the format sniffing (bit 2: under a ".mp3" name), bit 3 a decode that is
// cancelled before it starts; the rest is the file. A decoded sound must keep its promises (one
// or two channels, a rate, whole frames, no longer than the cap), a cancelled one must fail; a
// broken promise traps.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/audio/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::audio;
    if (size == 0) return 0;
    std::span<const std::uint8_t> file(data + 1, size - 1);
    const std::atomic<bool> cancelled{(data[0] & 8) != 0};
    std::expected<Decoded, std::string> got;
    switch (data[0] % 4) {
        case 0: got = read_wav(file); break;
        case 1: got = decode_ogg(file, &cancelled); break;
        case 2: got = decode_mp3(file, &cancelled); break;
        default: got = decode(file, data[0] & 4 ? "sound.mp3" : "sound", &cancelled); break;
    }
    if (!got) return 0;
    if (cancelled && (data[0] % 4 == 1 || data[0] % 4 == 2)) __builtin_trap();
    const Pcm& p = got->pcm;
    if (p.channels != 1 && p.channels != 2) __builtin_trap();
    if (p.rate == 0 || p.samples.size() != p.frames() * p.channels) __builtin_trap();
    if (p.frames() > max_frames(p.rate)) __builtin_trap();
    return 0;
}
