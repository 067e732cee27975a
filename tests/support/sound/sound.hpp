// Writers of synthetic sound files for tests and benches: WAV files with any header field
// set by hand (for good and broken headers alike), Ogg Vorbis encoded with libvorbisenc, and
// MP3 streams of silent frames. Samples come from small generators, never from a recording.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_sound {

using Bytes = std::vector<std::uint8_t>;

// A tone of `seconds` at `hz`, peak `amplitude` (0..1), 16-bit, interleaved; both channels
// of a stereo frame carry the same value unless `right_hz` is given.
std::vector<std::int16_t> tone(std::uint32_t rate, std::uint8_t channels, double seconds, double hz,
                               double amplitude = 0.5, std::optional<double> right_hz = std::nullopt);
// `frames` frames of one constant value.
std::vector<std::int16_t> constant(std::uint8_t channels, std::size_t frames, std::int16_t value);

// Header fields of a WAV file; sizes left empty are computed from the data.
struct WavHeader {
    std::uint16_t format = 1;  // 1 = PCM; 0xFFFE = extensible (written with the PCM sub-format)
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::optional<std::uint16_t> block;      // default channels * bits / 8
    std::optional<std::uint32_t> byte_rate;  // default rate * block
    std::optional<std::uint32_t> fmt_size;   // default 16
    std::optional<std::uint32_t> data_size;  // default the data's length
    bool data_first = false;                 // the "data" chunk before "fmt "
    std::optional<std::string> extra_chunk;  // a "LIST" chunk with this body before "data"
};
// A RIFF/WAVE file around `data` (raw sample bytes, written as they are).
Bytes wav_bytes(const WavHeader& h, const Bytes& data);
// A 16-bit PCM WAV file of the samples.
Bytes wav(std::uint32_t rate, std::uint8_t channels, const std::vector<std::int16_t>& samples);
// Samples as little-endian bytes.
Bytes le16(const std::vector<std::int16_t>& samples);

// An Ogg Vorbis file of the samples (quality 0.1, VBR), encoded with libvorbisenc.
Bytes ogg(std::uint32_t rate, std::uint8_t channels, const std::vector<std::int16_t>& samples);

// An MP3 stream of `frames` silent MPEG-1 Layer III frames at 44.1 kHz, 128 kbit/s, stereo
// (1152 samples per frame); with `id3`, behind a small ID3v2 tag.
Bytes mp3_silence(std::size_t frames, bool id3 = false);

}  // namespace test_sound
