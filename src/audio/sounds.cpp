// The sound cache over the data folder and the routines music and beds share: playing times
// measured from the bytes (WAV chunk sizes, the Ogg granule position), starting a take, the
// variant table, panned copies of area sounds, and the item pick-up sound.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "audio/audio.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/source.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/log/log.hpp"
#include "items/item.hpp"
#include "pings/pings.hpp"
#include "vorn/files.hpp"

namespace audio {

using engine::audio::AudioPlayer;
using engine::audio::AudioSource;
using engine::audio::PlaybackSettings;

// [SECTION] The cache

namespace {

constexpr std::string_view PING = "Synth/ping.wav";

// A path that stays inside the data folder: relative, without ".." or empty parts.
bool inside(std::string_view path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part.empty()) return false;
    return true;
}

}  // namespace

std::optional<SoundHandle> Sounds::get(SoundAssets& assets, std::string_view path) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<SoundHandle> got;
    if (path == PING) {
        got = assets.add(AudioSource::from_bytes(pings::ping_wav(), std::string(path)));
    } else if (!inside(path)) {
        // A path from a data file or the server must not reach outside the data folder.
        engine::log::warn("audio: refused {} (outside the data folder)", path);
    } else if (auto bytes = vorn::read(vorn::data_dir() / std::filesystem::path(path))) {
        got = assets.add(AudioSource::from_bytes(std::move(*bytes), std::string(path)));
    } else {
        engine::log::info("audio: missing {}", path);
    }
    cache.emplace(std::string(path), got);
    return got;
}

std::uint32_t Rng::next() {
    std::uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// [SECTION] Playing times

namespace {

bool tag_at(std::span<const std::uint8_t> b, std::size_t at, const char* t) {
    return at <= b.size() && b.size() - at >= 4 && std::memcmp(b.data() + at, t, 4) == 0;
}

// A chunk of a RIFF buffer: its id's offset, body offset and size.
struct Chunk {
    std::size_t at = 0;
    std::uint32_t size = 0;
};

// Walks the chunks from offset 12, calling `visit` until it returns true or a chunk header
// would pass the end. Returns the chunk visit accepted.
template <class F>
std::optional<Chunk> walk(std::span<const std::uint8_t> b, F visit) {
    std::size_t at = 12;
    while (at <= b.size() && b.size() - at >= 8) {
        Chunk c{at, *bytes::le<std::uint32_t>(b, at + 4)};
        if (visit(c)) return c;
        std::uint64_t next = std::uint64_t(at) + 8 + c.size + (c.size & 1);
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
    auto rate = bytes::le<std::uint32_t>(b, k + 12);
    if (!rate || *rate == 0) return std::nullopt;
    static constexpr std::uint8_t PAGE[4] = {'O', 'g', 'g', 'S'};
    auto last = std::find_end(b.begin(), b.end(), std::begin(PAGE), std::end(PAGE));
    std::size_t p = std::size_t(last - b.begin());
    if (p + 14 > b.size()) return std::nullopt;
    auto granule = bytes::le<std::uint64_t>(b, p + 6);
    if (!granule) return std::nullopt;
    return float(double(*granule) / double(*rate));
}

// [SECTION] Takes

namespace {

// VORN_MUSIC_MAX as a number of seconds, when it is one.
std::optional<float> music_max() {
    auto v = env::text("VORN_MUSIC_MAX");
    if (!v) return std::nullopt;
    float f = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), f);
    if (ec != std::errc{} || p != v->data() + v->size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

}  // namespace

bool spawn_take(engine::ecs::Commands& commands, Sounds& sounds, SoundAssets& assets, Play& take) {
    std::optional<SoundHandle> handle = sounds.get(assets, take.file);
    if (!handle) return false;
    float length = std::numeric_limits<float>::infinity();
    if (const AudioSource* source = assets.try_get(*handle)) {
        if (auto w = wav_secs(source->bytes())) length = *w;
        else if (auto o = ogg_secs(source->bytes())) length = *o;
    }
    if (take.file.starts_with("Music/"))
        if (auto max = music_max()) length = std::min(length, *max);
    take.length = length;
    take.entity = commands.spawn(AudioPlayer{*handle}, PlaybackSettings::despawn().with_volume(0.0f), Take{}).id();
    return true;
}

namespace {

using V = std::string_view;
constexpr V SURF[] = {"Sound/aPromiseSurf.wav", "Sound/aPromiseSurf2.wav", "Sound/aPromiseSurf3.wav"};
constexpr V TORCH[] = {"Sound/aPromiseTorch.wav", "Sound/aPromiseTorch2.wav"};
constexpr V MEADOW[] = {"Sound/aPromiseMeadow.wav", "Sound/aPromiseMeadow2.wav", "Sound/aPromiseMeadow3.wav"};
constexpr V DESERT[] = {"Sound/aPromiseDesert.wav", "Sound/aPromiseDesert2.wav", "Sound/aPromiseDesert3.wav"};
constexpr V CALM[] = {"Music/dideredorev_calm.ogg", "Music/dideredorev_calm2.ogg", "Music/dideredorev_calm3.ogg"};
constexpr V FORT[] = {"Music/dideredorev_fort.ogg", "Music/dideredorev_fort2.ogg", "Music/dideredorev_fort3.ogg"};
constexpr V BADLANDS[] = {"Music/dideredorev_badlands.ogg", "Music/dideredorev_badlands2.ogg",
                          "Music/dideredorev_badlands3.ogg"};

}  // namespace

const std::array<std::span<const std::string_view>, VARIANT_COUNT> VARIANTS = {SURF, TORCH, MEADOW, DESERT,
                                                                               CALM, FORT, BADLANDS};
static_assert(VARIANTS.size() == 7, "seven tracks and beds have variants");

std::span<const std::string_view> variants(std::string_view path) {
    for (std::span<const std::string_view> row : VARIANTS)
        if (row.front() == path) return row;
    return {};
}

bool speakers() {
    static const bool offscreen = env::present("VORN_OFFSCREEN");
    return !offscreen;
}

std::string_view item_sound(std::span<const std::uint8_t> bytes, std::string_view fallback) {
    std::optional<items::Item> item = items::decode(bytes);
    if (!item) return fallback;
    if (item->group == 14) {
        switch (item->number) {
            case 13: case 14: case 16: case 22: case 31: return "Sound/eGem.wav";
            case 41: return "Sound/Jewel_Sound.wav";
            default: return fallback;
        }
    }
    if (item->group == 12 && item->number == 15) return "Sound/eGem.wav";
    return fallback;
}

// [SECTION] WAV writing and panned copies

std::array<std::uint8_t, 44> wav_header(std::uint16_t channels, std::uint32_t rate, std::uint32_t data_len) {
    std::array<std::uint8_t, 44> h{};
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(h.data(), "RIFF", 4);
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
    if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || !rate || *rate == 0) return std::nullopt;
    std::optional<Chunk> data = walk(b, [&](const Chunk& c) { return tag_at(b, c.at, "data"); });
    if (!data) return std::nullopt;
    std::size_t start = data->at + 8;
    std::size_t len = std::min<std::size_t>(data->size, b.size() - start);  // a data chunk past the end is cut

    float p = std::clamp(float(step) / 10.0f, -1.0f, 1.0f);
    float theta = (p + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    float left = std::cos(theta) * std::numbers::sqrt2_v<float>;
    float right = std::sin(theta) * std::numbers::sqrt2_v<float>;
    auto scaled = [](float gain, std::int16_t x) {
        float v = std::round(gain * float(x));
        return std::int16_t(std::clamp(v, -32768.0f, 32767.0f));
    };
    std::size_t frames = len / (2 * std::size_t(*channels));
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
