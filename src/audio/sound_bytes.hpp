// What the sounds read from a sound file's bytes without decoding it: the playing time (WAV
// chunk sizes, the Ogg granule position) and the panned stereo copy of a 16-bit WAV for area
// mixes. Pure: bytes in, a number or a new file out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace audio {

// Playing time in seconds of a RIFF/WAVE buffer, from its chunk sizes (never by decoding).
std::optional<float> wav_secs(std::span<const std::uint8_t> bytes);
// Playing time of an Ogg Vorbis buffer: the last page's granule position over the rate of the
// identification header.
std::optional<float> ogg_secs(std::span<const std::uint8_t> bytes);
// The 44-byte header of a 16-bit PCM WAV file.
std::array<std::uint8_t, 44> wav_header(std::uint16_t channels, std::uint32_t rate, std::uint32_t data_len);
// A stereo copy of a 16-bit PCM WAV (mono or stereo) panned to step s (-128..127, tenths);
// none when the source is not such a file.
std::optional<std::vector<std::uint8_t>> panned(std::span<const std::uint8_t> wav, std::int8_t step);

}  // namespace audio
