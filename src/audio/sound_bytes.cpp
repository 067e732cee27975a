// Playing times and panned copies from a sound file's bytes; see audio/sound_bytes.hpp.
#include "audio/sound_bytes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/base/bytes.hpp"

namespace audio {

// [SECTION] Playing times

namespace {

// Works on raw bytes without decoding a sample stream. tag_at and walk are the base for the two
// WAV readers: walk steps from chunk to chunk and a visitor picks the one it wants. ogg_secs does
// not use them for its lookups and searches the buffer for byte patterns instead. panned reads the
// format, scales the samples and puts the result behind the header that wav_header builds. Nothing
// is kept between calls, and input that does not fit gives an empty optional.
bool tag_at(std::span<const std::uint8_t> b, std::size_t at, const char* t) {
    return at <= b.size() && b.size() - at >= 4 && std::memcmp(b.data() + at, t, 4) == 0;
}

// A chunk of a RIFF buffer: its id's offset, body offset and size.
struct Chunk {
    // Points at the four id bytes, so the chunk's body starts 8 bytes further on.
    std::size_t at = 0;
    std::uint32_t size = 0;
};

// Walks the chunks from offset 12, calling `visit` until it returns true or a chunk header
// would pass the end. Returns the chunk visit accepted.
template <class F>
std::optional<Chunk> walk(std::span<const std::uint8_t> b, F visit) {
    std::size_t at = 12;
    // Compares by subtraction after checking `at`, so the test cannot wrap. It also guarantees the
    // 8 header bytes, which is why the size read below can be dereferenced.
    while (at <= b.size() && b.size() - at >= 8) {
        Chunk c{at, *bytes::le<std::uint32_t>(b, at + 4)};
        if (visit(c)) return c;
        // Odd-sized chunks carry one pad byte that their size leaves out: a chunk at 12 with size
        // 5 is followed by one at 12 + 8 + 5 + 1 = 26. The sum is 64-bit so that a huge size
        // cannot wrap and send the walk backwards.
        std::uint64_t next = std::uint64_t(at) + 8 + c.size + (c.size & 1);
        // The chunk was visited before this test, so a visitor can accept a last chunk whose body
        // is cut short.
        if (next > b.size()) break;
        at = std::size_t(next);
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> wav_secs(std::span<const std::uint8_t> b) {
    if (b.size() < 20 || !tag_at(b, 0, "RIFF")) return std::nullopt;
    std::optional<std::uint32_t> byte_rate;
    std::optional<float> secs;
    walk(b, [&](const Chunk& c) {
        if (tag_at(b, c.at, "fmt ")) {
            if (c.at + 20 > b.size()) return true;  // the walk ends with none
            byte_rate = bytes::le<std::uint32_t>(b, c.at + 16);
        } else if (tag_at(b, c.at, "data")) {
            // The rate must come first: a data chunk met before "fmt " gives no time. The size is
            // limited to the bytes present, so at 176400 bytes per second a header promising
            // 176400 bytes with only 88200 there gives 0.5 s.
            if (byte_rate && *byte_rate != 0)
                secs = float(std::min<std::uint64_t>(b.size() - c.at - 8, c.size)) / float(*byte_rate);
            return true;
        }
        return false;
    });
    return secs;
}

std::optional<float> ogg_secs(std::span<const std::uint8_t> b) {
    if (b.size() < 7 || std::memcmp(b.data(), "OggS", 4) != 0) return std::nullopt;
    static constexpr std::uint8_t ID[7] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    auto id = std::search(b.begin(), b.end(), std::begin(ID), std::end(ID));
    if (id == b.end()) return std::nullopt;
    std::size_t k = std::size_t(id - b.begin());
    // The sample rate follows the 7 matched bytes, a 4-byte version and a 1-byte channel count,
    // hence 12.
    auto rate = bytes::le<std::uint32_t>(b, k + 12);
    if (!rate || *rate == 0) return std::nullopt;
    static constexpr std::uint8_t PAGE[4] = {'O', 'g', 'g', 'S'};
    // Cannot come back empty, because the buffer was checked to begin with this same pattern.
    auto last = std::find_end(b.begin(), b.end(), std::begin(PAGE), std::end(PAGE));
    std::size_t p = std::size_t(last - b.begin());
    if (p + 14 > b.size()) return std::nullopt;
    auto granule = bytes::le<std::uint64_t>(b, p + 6);
    if (!granule) return std::nullopt;
    // Divides as doubles, since a float would round a large sample count before the division.
    // 441000 samples at 44100 give 10 s.
    return float(double(*granule) / double(*rate));
}

// [SECTION] WAV writing and panned copies

std::array<std::uint8_t, 44> wav_header(std::uint16_t channels, std::uint32_t rate, std::uint32_t data_len) {
    std::array<std::uint8_t, 44> h{};
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36 header bytes plus the data, so 1000
    // data bytes give 1036. Callers must keep data_len at or below 0xFFFFFFFF - 36 or the sum
    // wraps.
    put(4, data_len + 36, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, channels, 2);
    put(24, rate, 4);
    put(28, rate * channels * 2, 4);
    put(32, std::uint32_t(channels) * 2, 2);
    put(34, 16, 2);
    std::memcpy(h.data() + 36, "data", 4);
    put(40, data_len, 4);
    return h;
}

std::optional<std::vector<std::uint8_t>> panned(std::span<const std::uint8_t> b, std::int8_t step) {
    if (b.size() < 12 || !tag_at(b, 0, "RIFF")) return std::nullopt;
    std::optional<Chunk> fmt = walk(b, [&](const Chunk& c) { return tag_at(b, c.at, "fmt "); });
    if (!fmt || fmt->at + 24 > b.size()) return std::nullopt;
    auto format = bytes::le<std::uint16_t>(b, fmt->at + 8);
    auto channels = bytes::le<std::uint16_t>(b, fmt->at + 10);
    auto rate = bytes::le<std::uint32_t>(b, fmt->at + 12);
    auto bits = bytes::le<std::uint16_t>(b, fmt->at + 22);
    // An empty optional compares unequal to any number, so a failed read is refused here too.
    if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || !rate || *rate == 0) return std::nullopt;
    // A second walk from the start, so here the data chunk may also stand before "fmt ".
    std::optional<Chunk> data = walk(b, [&](const Chunk& c) { return tag_at(b, c.at, "data"); });
    if (!data) return std::nullopt;
    std::size_t start = data->at + 8;
    std::size_t len = std::min<std::size_t>(data->size, b.size() - start);  // a data chunk past the end is cut

    float p = std::clamp(float(step) / 10.0f, -1.0f, 1.0f);
    // Maps -1..1 to an angle of 0..pi/2. The factor sqrt(2) makes both gains 1 in the centre; at
    // step 10 or beyond, left is about 0 and right about 1.414.
    float theta = (p + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    float left = std::cos(theta) * std::numbers::sqrt2_v<float>;
    float right = std::sin(theta) * std::numbers::sqrt2_v<float>;
    auto scaled = [](float gain, std::int16_t x) {
        float v = std::round(gain * float(x));
        // With a gain of 1.414 a sample of 30000 becomes about 42426, so it is held at 32767
        // before the narrowing.
        return std::int16_t(std::clamp(v, -32768.0f, 32767.0f));
    };
    std::size_t frames = len / (2 * std::size_t(*channels));
    // Each output frame takes 4 bytes, so mono input doubles in size. The cap keeps the header's
    // size field from wrapping.
    std::uint32_t out_len = std::uint32_t(std::min<std::size_t>(frames * 4, 0xFFFFFFFFu - 36));
    frames = out_len / 4;
    std::vector<std::uint8_t> out(44 + std::size_t(out_len));
    auto header = wav_header(2, *rate, out_len);
    std::copy(header.begin(), header.end(), out.begin());
    auto sample = [&](std::size_t i) { return std::int16_t(*bytes::le<std::uint16_t>(b, start + 2 * i)); };
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t l = *channels == 1 ? sample(f) : sample(2 * f);
        std::int16_t r = *channels == 1 ? l : sample(2 * f + 1);
        std::int16_t ol = scaled(left, l), orr = scaled(right, r);
        std::size_t o = 44 + 4 * f;
        out[o] = std::uint8_t(std::uint16_t(ol));
        out[o + 1] = std::uint8_t(std::uint16_t(ol) >> 8);
        out[o + 2] = std::uint8_t(std::uint16_t(orr));
        out[o + 3] = std::uint8_t(std::uint16_t(orr) >> 8);
    }
    return out;
}

}  // namespace audio
