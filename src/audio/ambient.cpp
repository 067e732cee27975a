// Ambient loops: the loops the map and the castle events ask for, each one looping stream at
// the area volume, started and stopped as the wish list changes; forest calls on the forest
// map and a heartbeat while the hero's life is low.
#include <algorithm>
#include <cmath>

#include "audio/internal.hpp"
#include <fmt/ranges.h>

#include "engine/log/log.hpp"
#include "worlds/worlds.hpp"

namespace audio {

using namespace engine::ecs;
using engine::audio::AudioPlayer;
using engine::audio::PlaybackSettings;

namespace {

// The loop lists, kept for the run so a frame asks without making a list.
constexpr std::string_view WIND[] = {"Sound/aWind.wav"};
constexpr std::string_view WIND_RAIN[] = {"Sound/aWind.wav", "Sound/aRain.wav"};
constexpr std::string_view DUNGEON[] = {"Sound/aDungeon.wav"};
constexpr std::string_view TOWER[] = {"Sound/aTower.wav"};
constexpr std::string_view WATER[] = {"Sound/aWater.wav"};
constexpr std::string_view DESERT[] = {"Sound/desert.wav"};
constexpr std::string_view HEAVEN[] = {"Sound/aHeaven.wav"};
constexpr std::string_view RAIN[] = {"Sound/aRain.wav"};
constexpr std::string_view CHAOS[] = {"Sound/aChaos.wav"};

}  // namespace

std::span<const std::string_view> loops_of(std::uint16_t map, std::uint8_t texture, bool rain) {
    switch (map) {
        case worlds::MAP_DODIDUZE:
            if (texture == 4) return {};
            if (rain) return WIND_RAIN;
            return WIND;
        case worlds::MAP_DUNGEON: return DUNGEON;
        case worlds::MAP_DEVIAS:
            if (texture < 10 && texture != 3) return WIND;
            return {};
        case worlds::MAP_NORIA: return WIND;
        case worlds::MAP_LOST_TOWER: return TOWER;
        case worlds::MAP_REVAVO: return WATER;
        case worlds::MAP_DERORI: return DESERT;
        case worlds::MAP_VAZERI: return HEAVEN;
        default:
            if (worlds::is_vadur_uvuror_map(map)) return RAIN;
            if (worlds::is_event_map(map)) return CHAOS;
            return {};
    }
}

std::span<const std::string_view> wanted_loops(std::uint16_t map, std::uint8_t texture, Heard& heard) {
    if (worlds::is_arena_map(map) && heard.event_loops) return *heard.event_loops;
    if (!worlds::is_arena_map(map)) heard.event_loops.reset();
    return loops_of(map, texture, heard.rain);
}

bool heartbeat(float& timer, float dt, std::uint32_t life, std::uint32_t max_life) {
    timer += dt;
    if (life == 0 || timer <= 1.0f || std::uint64_t(life) * 5 >= max_life) return false;
    timer = 0;
    return true;
}

namespace {

// The first-layer texture under the hero; 0 without a hero or off the terrain.
std::uint8_t texture_under(const world::Map& map, HeroQuery& hero) {
    auto h = hero.try_single();
    if (!h) return 0;
    auto x = std::int64_t(std::floor(h->translation.x / 100.0f));
    auto y = std::int64_t(std::floor(h->translation.y / 100.0f));
    std::size_t i = std::size_t(std::max<std::int64_t>(y * 256 + x, 0));
    return i < map.terrain.layer1.size() ? map.terrain.layer1[i] : 0;
}

// The loop volume now: `gain` as set, `heard` as the speakers get it.
struct LoopGain {
    float gain = 0;
    float heard = 0;
    bool enabled = false;
};

// Keeps the wanted loops that play, retuned to a new gain on the same stream, and drops the
// rest; the paths kept.
void keep_loops(AmbientParams& p, Loops& loops, std::span<const std::string_view> wanted, LoopGain g,
                std::vector<std::string_view>& have) {
    have.clear();
    for (auto [e, loop, sink] : loops) {
        auto it = std::ranges::find(wanted, std::string_view(loop.read().path));
        if (!g.enabled || it == wanted.end()) {
            p.commands.entity(e).despawn();
            continue;
        }
        have.push_back(*it);
        if (loop->gain != g.gain && sink) {
            sink->set_volume(g.heard);
            engine::log::info("audio: loop {} {} gain={:.2f}, the same stream at {:.1f}s", loop.read().path, e, g.gain,
                              sink->position());
            loop->gain = g.gain;
        }
    }
}

void start_missing_loops(AmbientParams& p, std::span<const std::string_view> wanted,
                         const std::vector<std::string_view>& have, LoopGain g) {
    for (std::string_view path : wanted) {
        if (std::ranges::find(have, path) != have.end()) continue;
        auto handle = p.sounds->get(*p.assets, path);
        if (!handle) continue;
        p.commands.spawn(AudioPlayer{*handle}, PlaybackSettings::looped().with_volume(g.heard), Loop{std::string(path), g.gain});
    }
}

// Forest calls on the forest map and the heartbeat while life is low.
void calls_and_heartbeat(AmbientParams& p, AmbientState& s, std::uint16_t map) {
    float dt = std::min(p.time->delta_secs(), 0.2f);
    if (map == worlds::MAP_NORIA && double(p.rng->next()) / 4294967296.0 < double(dt * 25.0f / 512.0f))
        p.sfx.write(Sfx{"Sound/aForest.wav"});
    if (heartbeat(s.heart, dt, p.heard->life, p.heard->max_life)) p.sfx.write(Sfx{"Sound/pHeartBeat.wav"});
}

}  // namespace

void ambient(AmbientParams p, HeroQuery hero, Loops loops, Local<AmbientState> state) {
    AmbientState& s = *state;
    std::uint8_t master = p.menu ? (*p.menu)->master : 100, area = p.menu ? (*p.menu)->area : 100;
    LoopGain g;
    g.enabled = master != 0 && area != 0;
    g.gain = volume_gain(master) * 0.3f * volume_gain(area);
    g.heard = speakers() ? g.gain : 0.0f;
    std::uint16_t number = p.map ? (*p.map)->number : 0;
    // Before a map is there nothing is wanted.
    const std::span<const std::string_view> wanted =
        p.map ? wanted_loops(number, texture_under(**p.map, hero), *p.heard) : std::span<const std::string_view>{};
    if (!std::ranges::equal(wanted, s.wanted)) {
        s.wanted.assign(wanted.begin(), wanted.end());
        engine::log::debug("audio: loops {}{}", s.wanted, g.enabled ? "" : " (muted)");
    }
    keep_loops(p, loops, wanted, g, s.have);
    if (g.enabled) start_missing_loops(p, wanted, s.have, g);
    calls_and_heartbeat(p, s, number);
}

}  // namespace audio
