// Decoders of sound files held in memory: our own WAV reader (PCM, 8 or 16 bits, mono or
// stereo), Ogg Vorbis through libvorbisfile and MP3 through libmpg123. Each gives samples or
// the reason it refused; a fault it could play around (a cut data chunk, a gap in a stream)
// comes back as a note beside the samples. Safe to call from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/pcm.hpp"

namespace engine::audio {

enum class Format : std::uint8_t { Wav, Ogg, Mp3, Unknown };

// The format by the file's first bytes ("RIFF", "OggS", an ID3 tag or an MPEG frame
// sync); a file without one of these counts as MP3 only when `name` ends in ".mp3".
Format sniff(std::span<const std::uint8_t> bytes, std::string_view name = {});

struct Decoded {
    Pcm pcm;
    std::optional<std::string> note;  // a fault played around, worth one warning
};

// Longest sound any decoder keeps, in seconds: a longer stream is cut there with a note, so a
// broken or hostile file cannot make the client hold gigabytes of samples (20 minutes of
// 48 kHz stereo is 230 MB), and positions stay far inside the mixer's fixed-point counter.
inline constexpr std::uint32_t MAX_SECONDS = 1200;
inline constexpr std::size_t max_frames(std::uint32_t rate) { return std::size_t(rate) * MAX_SECONDS; }

// RIFF/WAVE with a "fmt " chunk before its "data" chunk: format 1 (PCM; also inside
// WAVE_FORMAT_EXTENSIBLE), 1 or 2 channels, 8-bit unsigned or 16-bit signed samples, 1,000 to
// 192,000 frames per second, block align = channels x bytes per sample. A data chunk that
// runs past the end of the file is played as far as it goes (with a note); only whole frames
// are used. Anything else is refused.
[[nodiscard]] std::expected<Decoded, std::string> read_wav(std::span<const std::uint8_t> bytes);

// `cancel`, when given and set, stops a long decode early (it is then refused).
[[nodiscard]] std::expected<Decoded, std::string> decode_ogg(std::span<const std::uint8_t> bytes,
                                                             const std::atomic<bool>* cancel = nullptr);
[[nodiscard]] std::expected<Decoded, std::string> decode_mp3(std::span<const std::uint8_t> bytes,
                                                             const std::atomic<bool>* cancel = nullptr);

// By sniff(): the decoder of the file's format; an unknown format is refused.
[[nodiscard]] std::expected<Decoded, std::string> decode(std::span<const std::uint8_t> bytes, std::string_view name = {},
                                                         const std::atomic<bool>* cancel = nullptr);

}  // namespace engine::audio
