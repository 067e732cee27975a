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

std::vector<std::string_view> loops_of(std::uint16_t map, std::uint8_t texture, bool rain) {
    switch (map) {
        case worlds::MAP_DODIDUZE:
            if (texture == 4) return {};
            if (rain) return {"Sound/aWind.wav", "Sound/aRain.wav"};
            return {"Sound/aWind.wav"};
        case worlds::MAP_DUNGEON: return {"Sound/aDungeon.wav"};
        case worlds::MAP_DEVIAS:
            return texture < 10 && texture != 3 ? std::vector<std::string_view>{"Sound/aWind.wav"}
                                                : std::vector<std::string_view>{};
        case worlds::MAP_NORIA: return {"Sound/aWind.wav"};
        case worlds::MAP_LOST_TOWER: return {"Sound/aTower.wav"};
        case worlds::MAP_REVAVO: return {"Sound/aWater.wav"};
        case worlds::MAP_DERORI: return {"Sound/desert.wav"};
        case worlds::MAP_VAZERI: return {"Sound/aHeaven.wav"};
        default:
            if (worlds::is_vadur_uvuror_map(map)) return {"Sound/aRain.wav"};
            if (worlds::is_event_map(map)) return {"Sound/aChaos.wav"};
            return {};
    }
}

std::vector<std::string_view> wanted_loops(std::uint16_t map, std::uint8_t texture, Heard& heard) {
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

void ambient(AmbientParams p, HeroQuery hero, Loops loops, Local<AmbientState> state) {
    AmbientState& s = *state;
    std::uint8_t master = p.menu ? (*p.menu)->master : 100, area = p.menu ? (*p.menu)->area : 100;
    bool enabled = master != 0 && area != 0;
    float gain = volume_gain(master) * 0.3f * volume_gain(area);
    float heard_gain = speakers() ? gain : 0.0f;
    // 1. The wish list.
    std::uint16_t number = p.map ? (*p.map)->number : 0;
    std::uint8_t texture = 0;
    if (p.map)
        if (auto h = hero.single()) {
            auto x = std::int64_t(std::floor(h->translation.x / 100.0f));
            auto y = std::int64_t(std::floor(h->translation.y / 100.0f));
            std::size_t i = std::size_t(std::max<std::int64_t>(y * 256 + x, 0));
            if (i < (*p.map)->terrain.layer1.size()) texture = (*p.map)->terrain.layer1[i];
        }
    // Before a map is there nothing is wanted.
    std::vector<std::string_view> wanted = p.map ? wanted_loops(number, texture, *p.heard) : std::vector<std::string_view>{};
    // 2.
    if (wanted != s.wanted) {
        s.wanted = wanted;
        engine::log::info("audio: loops {}{}", wanted, enabled ? "" : " (muted)");
    }
    // 3. Keep, retune or drop the playing loops.
    std::vector<std::string_view> have;
    for (auto [e, loop, sink] : loops) {
        auto it = std::ranges::find(wanted, std::string_view(loop->path));
        if (!enabled || it == wanted.end()) {
            p.commands.entity(e).despawn();
            continue;
        }
        have.push_back(*it);
        if (loop->gain != gain && sink) {
            sink->set_volume(heard_gain);
            engine::log::info("audio: loop {} {} gain={:.2f}, the same stream at {:.1f}s", loop->path, e, gain,
                              sink->position());
            loop->gain = gain;
        }
    }
    // 4. Start the missing ones.
    if (enabled)
        for (std::string_view path : wanted) {
            if (std::ranges::find(have, path) != have.end()) continue;
            auto handle = p.sounds->get(*p.assets, path);
            if (!handle) continue;
            p.commands.spawn(AudioPlayer{*handle}, PlaybackSettings::looped().with_volume(heard_gain),
                             Loop{std::string(path), gain});
        }
    // 5.-7.
    float dt = std::min(p.time->delta_secs(), 0.2f);
    if (number == worlds::MAP_NORIA && double(p.rng->next()) / 4294967296.0 < double(dt * 25.0f / 512.0f))
        p.sfx.write(Sfx{"Sound/aForest.wav"});
    if (heartbeat(s.heart, dt, p.heard->life, p.heard->max_life)) p.sfx.write(Sfx{"Sound/pHeartBeat.wav"});
}

}  // namespace audio
