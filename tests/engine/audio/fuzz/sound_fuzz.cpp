// libFuzzer target for the sound decoders: the first byte picks WAV, Ogg Vorbis or MP3, the
// rest is the file. A decoded sound must keep its promises (one or two channels, a rate, whole
// frames, no longer than the cap); a broken one traps.
#include <cstddef>
#include <cstdint>

#include "engine/audio/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::audio;
    if (size == 0) return 0;
    std::span<const std::uint8_t> file(data + 1, size - 1);
    std::expected<Decoded, std::string> got;
    switch (data[0] % 3) {
        case 0: got = read_wav(file); break;
        case 1: got = decode_ogg(file); break;
        default: got = decode_mp3(file); break;
    }
    if (!got) return 0;
    const Pcm& p = got->pcm;
    if (p.channels != 1 && p.channels != 2) __builtin_trap();
    if (p.rate == 0 || p.samples.size() != p.frames() * p.channels) __builtin_trap();
    if (p.frames() > max_frames(p.rate)) __builtin_trap();
    return 0;
}
