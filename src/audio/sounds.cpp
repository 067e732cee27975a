// The sound cache over the data folder and the routines music and beds share: starting a take
// (its playing time from audio/sound_bytes.hpp), the variant table and the item pick-up sound.
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "audio/audio.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/source.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/log/log.hpp"
#include "items/item.hpp"
#include "vocab/pings/pings.hpp"
#include "vorn/files.hpp"

namespace audio {

using engine::audio::AudioPlayer;
using engine::audio::AudioSource;
using engine::audio::PlaybackSettings;

// [SECTION] The cache

namespace {

// Turns sound paths into cached handles and starts takes from them. Sounds::get is the one way to
// a handle here: it looks in the cache, then makes the ping in memory or reads the file, and
// remembers the outcome. spawn_take builds on it, measures the take from the loaded bytes and
// spawns the player entity. The variant lookup and the item sound only choose a path and leave
// loading to get.
constexpr std::string_view PING = "Synth/ping.wav";

// A path that stays inside the data folder: relative, without ".." or empty parts.
bool inside(std::string_view path) {
    // The root name test matters for drive paths such as "C:x", which count as relative yet would
    // replace the data folder when joined to it. A trailing slash leaves an empty last part, so
    // "Sound/" is refused as well.
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part.empty()) return false;
    return true;
}

}  // namespace

std::optional<SoundHandle> Sounds::get(SoundAssets& assets, std::string_view path) {
    // A hit may hold an empty handle: a path that failed once is answered from here and never read
    // again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<SoundHandle> got;
    if (path == PING) {
        got = assets.add(AudioSource::from_bytes(pings::ping_wav(), std::string(path)));
    } else if (!inside(path)) {
        // A path from a data file or the server must not reach outside the data folder.
        engine::log::warn("audio: refused {} (outside the data folder)", path);
    } else if (auto bytes = vorn::read(vorn::data_dir() / std::filesystem::path(path))) {
        got = assets.add(AudioSource::from_bytes(std::move(*bytes), std::string(path)));
    } else if (!missed) {
        // Only the first missing file is logged at info level. Refused paths do not set this flag.
        missed = true;
        engine::log::info("audio: missing {}; the data folder lacks sounds, the others it lacks are logged at debug level",
                          path);
    } else {
        engine::log::debug("audio: missing {}", path);
    }
    // Runs after failures too, which also limits the log lines to one per path.
    cache.emplace(std::string(path), got);
    return got;
}

// A xorshift step: state 1 gives 270369. A state of 0 would stay 0 forever, so the seed must not
// be zero.
std::uint32_t Rng::next() {
    std::uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// [SECTION] Takes

namespace {

// VORN_MUSIC_MAX as a number of seconds, when it is one.
std::optional<float> music_max() {
    auto v = env::text("VORN_MUSIC_MAX");
    if (!v) return std::nullopt;
    float f = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), f);
    // The whole text must be a finite number: "90" is taken, while "90s" and "inf" count as not
    // set.
    if (ec != std::errc{} || p != v->data() + v->size() || !std::isfinite(f)) return std::nullopt;
    return f;
}

}  // namespace

// On failure it returns false and leaves `take` untouched; on success it fills in both the length
// and the entity.
bool spawn_take(engine::ecs::Commands& commands, Sounds& sounds, SoundAssets& assets, Play& take) {
    std::optional<SoundHandle> handle = sounds.get(assets, take.file);
    if (!handle) return false;
    // Stays infinite when neither reader can tell the playing time.
    float length = std::numeric_limits<float>::infinity();
    if (const AudioSource* source = assets.try_get(*handle)) {
        if (auto w = wav_secs(source->bytes())) length = *w;
        else if (auto o = ogg_secs(source->bytes())) length = *o;
    }
    // With a maximum of 30, a 180 s track gets length 30 and a 20 s one keeps 20; an unknown
    // length becomes 30. Sounds outside Music/ keep their own length.
    if (take.file.starts_with("Music/"))
        if (auto max = music_max()) length = std::min(length, *max);
    take.length = length;
    // Starts at volume 0, so the take is silent until its volume is raised through the stored
    // entity.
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

// Only a row's first path finds it: "Sound/aPromiseTorch.wav" gives two paths,
// "Sound/aPromiseTorch2.wav" an empty span.
std::span<const std::string_view> variants(std::string_view path) {
    for (std::span<const std::string_view> row : VARIANTS)
        if (row.front() == path) return row;
    return {};
}

bool speakers() {
    // Read once, on the first call; later changes to the variable have no effect.
    static const bool offscreen = env::present("VORN_OFFSCREEN");
    return !offscreen;
}

// Bytes that do not decode, and items without a sound of their own, both give the caller's
// fallback.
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

}  // namespace audio
