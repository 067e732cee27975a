// Our own WAV reader: walks the RIFF chunks with the bounds-checked byte readers, takes the
// first "fmt " and "data" chunks and turns 8-bit unsigned or 16-bit signed samples into the
// mixer's 16-bit form. Every size is checked against the buffer before it is used.
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/decode.hpp"
#include "engine/base/bytes.hpp"

namespace engine::audio {

namespace {

constexpr std::uint16_t PCM = 1;
constexpr std::uint16_t EXTENSIBLE = 0xFFFE;
constexpr std::uint32_t MIN_RATE = 1000;
constexpr std::uint32_t MAX_RATE = 192000;

// The first test keeps the subtraction from wrapping when `at` lies past the end. The array has 5
// elements because a four-letter literal carries a terminator, which is not compared.
bool tag(std::span<const std::uint8_t> b, std::size_t at, const char (&t)[5]) {
    return at <= b.size() && b.size() - at >= 4 && std::memcmp(b.data() + at, t, 4) == 0;
}

struct FmtChunk {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t block = 0;
    std::uint16_t bits = 0;
};

// The "fmt " chunk whose body starts at `at` and is `size` bytes long (already inside the buffer).
std::expected<FmtChunk, std::string> read_format(std::span<const std::uint8_t> b, std::size_t at, std::uint32_t size) {
    // Sixteen bytes cover the fields read below, the last at offsets 14 and 15. The unchecked
    // dereferences rest on this and on the caller having checked that the chunk fits the buffer.
    if (size < 16) return std::unexpected(fmt::format("format chunk of {} bytes (16 at least)", size));
    std::uint16_t kind = *bytes::le<std::uint16_t>(b, at);
    FmtChunk f{*bytes::le<std::uint16_t>(b, at + 2), *bytes::le<std::uint32_t>(b, at + 4),
             *bytes::le<std::uint16_t>(b, at + 12), *bytes::le<std::uint16_t>(b, at + 14)};
    // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
    if (kind == EXTENSIBLE && size >= 40) kind = *bytes::le<std::uint16_t>(b, at + 24);
    // An extensible chunk shorter than 40 bytes keeps its own kind and is refused here.
    if (kind != PCM) return std::unexpected(fmt::format("format {} is not PCM", kind));
    if (f.channels != 1 && f.channels != 2) return std::unexpected(fmt::format("{} channels (1 or 2 play)", f.channels));
    if (f.bits != 8 && f.bits != 16) return std::unexpected(fmt::format("{}-bit samples (8 or 16 play)", f.bits));
    if (f.rate < MIN_RATE || f.rate > MAX_RATE)
        return std::unexpected(fmt::format("{} frames per second ({} to {} play)", f.rate, MIN_RATE, MAX_RATE));
    // 16-bit stereo must give 2 * (16 / 8) = 4. The match also proves block is not zero, and
    // samples() and read_wav divide by it.
    if (f.block != f.channels * (f.bits / 8))
        return std::unexpected(fmt::format("block align {} for {} channels of {} bits", f.block, f.channels, f.bits));
    return f;
}

Pcm samples(std::span<const std::uint8_t> data, const FmtChunk& f) {
    Pcm pcm;
    pcm.rate = f.rate;
    pcm.channels = std::uint8_t(f.channels);
    // Division drops a partial last frame: 10 bytes at block 4 give 2 frames, and the last 2 bytes
    // are ignored.
    std::size_t frames = std::min(data.size() / f.block, max_frames(f.rate));
    std::size_t n = frames * f.channels;
    pcm.samples.resize(n);
    if (f.bits == 8) {
        // Unsigned 8-bit sound is centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512, so the result always fits.
        for (std::size_t i = 0; i < n; ++i) pcm.samples[i] = std::int16_t((int(data[i]) - 128) * 256);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            pcm.samples[i] = std::int16_t(std::uint16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    }
    return pcm;
}

}  // namespace

// Walks chunk by chunk and returns at the first data chunk. The length in the RIFF header is not
// consulted; the buffer's own size is the limit.
std::expected<Decoded, std::string> read_wav(std::span<const std::uint8_t> b) {
    if (b.size() < 12) return std::unexpected(fmt::format("{} bytes, shorter than a RIFF header", b.size()));
    if (!tag(b, 0, "RIFF") || !tag(b, 8, "WAVE")) return std::unexpected(std::string("not a RIFF/WAVE file"));
    std::optional<FmtChunk> format;
    std::size_t at = 12;
    // `at` never passes b.size(), so the subtraction cannot wrap; fewer than 8 bytes cannot hold
    // another chunk header.
    while (b.size() - at >= 8) {
        std::uint32_t size = *bytes::le<std::uint32_t>(b, at + 4);
        std::size_t body = at + 8;
        std::size_t left = b.size() - body;
        if (tag(b, at, "fmt ") && !format) {
            if (size > left)
                return std::unexpected(fmt::format("format chunk of {} bytes runs past the end of the file", size));
            auto f = read_format(b, body, size);
            if (!f) return std::unexpected(f.error());
            format = *f;
        } else if (tag(b, at, "data")) {
            if (!format) return std::unexpected(std::string("data chunk before the format chunk"));
            Decoded out;
            std::size_t n = size;
            // A cut file still plays: the size is lowered to what is there and a note is left
            // instead of an error.
            if (size > left) {
                n = left;
                out.note = fmt::format("data chunk of {} bytes runs past the end of the file; playing the {} there",
                                       size, left);
            }
            out.pcm = samples(b.subspan(body, n), *format);
            // samples() has already applied this cap; here it is only reported, replacing the note
            // about a short data chunk if both apply.
            if (n / format->block > max_frames(format->rate))
                out.note = fmt::format("longer than {} s; cut there", MAX_SECONDS);
            return out;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next header at
        // 26. The sum is 64-bit so that a size near the 32-bit limit cannot wrap and send the walk
        // backwards.
        std::uint64_t next = std::uint64_t(body) + size + (size & 1);
        if (next > b.size()) break;
        at = std::size_t(next);
    }
    return std::unexpected(std::string(format ? "no data chunk" : "no format chunk"));
}

}  // namespace engine::audio
