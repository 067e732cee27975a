// audio::play: the frame's sound requests become playing sounds. One voice per file (two for
// a few), two categories with their volume options, distance attenuation from the hero, and
// panned stereo copies for area mixes. One-shot sounds never outlive 10 s.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "audio/internal.hpp"
#include "engine/asset/assets.hpp"
#include "engine/audio/player.hpp"
#include "engine/audio/source.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"

namespace audio {

using namespace engine::ecs;
using engine::audio::AudioPlayer;
using engine::audio::AudioSource;
using engine::audio::PlaybackSettings;

// [SECTION] Pure parts

int voice_count(std::string_view path) {
    return path == "Sound/eBow.wav" || path == "Sound/eCrossbow.wav" || path == "Sound/eMeteorite.wav" ||
                   path == "Sound/sAquaFlash.wav"
               ? 2
               : 1;
}

bool take_voice(Voices& v, int count, float now, float d) {
    for (int i = 0; i < count; ++i) {
        if (v.busy[std::size_t(i)] <= now) {
            v.busy[std::size_t(i)] = now + d;
            v.logged = false;
            return true;
        }
    }
    return false;
}

Category category(std::string_view path, bool area_flag) {
    if (area_flag || path.starts_with("Sound/a") || path.starts_with("Sound/m")) return {true, 0.3f, "area"};
    return {false, 0.6f, "effects"};
}

float attenuation(float dist) { return std::min(250.0f / std::max(dist, 1.0f), 1.0f); }

float volume_gain(std::uint8_t percent) {
    float p = float(percent) / 100.0f;
    return p * p;
}

std::int8_t pan_step(float pan) {
    float s = std::round(pan * 10.0f);
    if (!(s == s)) return 0;
    return std::int8_t(std::clamp(s, -128.0f, 127.0f));
}

// [SECTION] The system

namespace {

constexpr float ONE_SHOT_LIFE = 10.0f;  // seconds
constexpr float UNKNOWN_LENGTH = 0.3f;  // seconds a voice is held when the length is unknown
constexpr std::string_view RESTARTS = "Sound/eHellFire2_1.wav";

struct Request {
    std::string_view path;
    std::optional<glm::vec3> pos;
    bool area = false;
};


// How long the file holds its voice: its WAV playing time when it is a loaded WAV, else 0.3 s.
float duration(std::optional<SoundHandle> handle, const SoundAssets& assets) {
    if (!handle) return UNKNOWN_LENGTH;
    const AudioSource* s = assets.try_get(*handle);
    if (!s) return UNKNOWN_LENGTH;
    return wav_secs(s->bytes()).value_or(UNKNOWN_LENGTH);
}

Voices& voices_of(PlayState& st, std::string_view path) {
    auto it = st.voices.find(path);
    if (it == st.voices.end()) it = st.voices.emplace(std::string(path), Voices{}).first;
    return it->second;
}

}  // namespace

void play(Commands commands, ResMut<Sounds> sounds_res, ResMut<SoundAssets> assets_res,
          Res<engine::time::Time<>> time, std::optional<Res<menu::Menu>> menu_res, MessageReader<Sfx> sfx,
          MessageReader<SfxAt> sfx_at, MessageReader<AreaAt> area_at, MessageReader<AreaMix> mixes,
          Query<Entity, const Inst> insts, Query<const engine::render::Transform, With<player::Player>> hero,
          Local<PlayState> state) {
    Sounds& sounds = sounds_res.bypass_change_detection();
    SoundAssets& assets = assets_res.bypass_change_detection();
    const menu::Menu options = menu_res ? **menu_res : menu::Menu{};
    const float now = time->elapsed_secs();
    std::unordered_set<std::uint64_t> gone;  // entities despawned by this run
    auto despawn = [&](Entity e) {
        if (gone.insert(e.bits()).second) commands.entity(e).despawn();
    };

    // 1. A one-shot sound never outlives 10 s, whatever its file's length.
    for (auto [e, inst] : insts)
        if (now - inst.started > ONE_SHOT_LIFE) despawn(e);

    // 2. The frame's requests, kind by kind, each in message order.
    std::vector<Request> requests;
    for (const Sfx& m : sfx.read()) requests.push_back({m.path, std::nullopt, false});
    for (const SfxAt& m : sfx_at.read()) requests.push_back({m.path, m.pos, false});
    for (const AreaAt& m : area_at.read()) requests.push_back({m.path, m.pos, true});

    std::optional<glm::vec3> hero_at;
    for (const auto& t : hero) {
        hero_at = t.translation;
        break;
    }
    const bool quiet = speakers();

    // 3. Each request.
    for (const Request& r : requests) {
        if (r.path == RESTARTS) {
            for (auto [e, inst] : insts)
                if (inst.path == r.path) despawn(e);
            if (auto it = state->voices.find(r.path); it != state->voices.end()) state->voices.erase(it);
            engine::log::info("audio: stop {}", r.path);
        }
        std::optional<SoundHandle> handle = sounds.get(assets, r.path);
        float d = duration(handle, assets);
        Voices& v = voices_of(*state, r.path);
        if (!take_voice(v, voice_count(r.path), now, d)) {
            if (!v.logged) engine::log::info("audio: busy {}, dropped until it ends (one voice per file)", r.path);
            v.logged = true;
            continue;
        }
        bool positioned = r.pos && hero_at;
        float dist = positioned ? std::hypot(r.pos->x - hero_at->x, r.pos->y - hero_at->y) : 0.0f;
        Category cat = category(r.path, r.area);
        std::uint8_t cat_volume = cat.area ? options.area : options.effects;
        float a = positioned ? attenuation(dist) : 1.0f;
        float gain = volume_gain(cat_volume) * cat.base * volume_gain(options.master) * a;
        bool muted = options.master == 0 || cat_volume == 0;
        std::string_view suffix = muted ? " (muted)" : "";
        if (positioned) engine::log::info("audio: play {} [{}] d={:.0f} gain={:.2f}{}", r.path, cat.label, dist, gain, suffix);
        else engine::log::info("audio: play {} [{}] gain={:.2f}{}", r.path, cat.label, gain, suffix);
        if (muted || quiet || !handle) continue;
        commands.spawn(AudioPlayer{*handle}, PlaybackSettings::despawn().with_volume(gain), Inst{std::string(r.path), now});
    }

    // 4. Area mixes.
    for (const AreaMix& m : mixes.read()) {
        if (!(m.speed > 0.0f) || !std::isfinite(m.speed)) {
            // A speed of 0 would hold the file's voice forever and play a sound that never ends.
            engine::log::warn("audio: area mix {} at speed {} dropped", m.path, m.speed);
            continue;
        }
        std::optional<SoundHandle> handle = sounds.get(assets, m.path);
        float d = duration(handle, assets);
        Voices& v = voices_of(*state, m.path);
        if (v.busy[0] > now) {
            v.logged = true;
            continue;
        }
        v.busy[0] = now + d / m.speed;
        v.logged = false;
        float gain = m.gain * volume_gain(options.master) * 0.3f * volume_gain(options.area);
        bool muted = options.master == 0 || options.area == 0;
        engine::log::info("audio: play {} [area] pan={:.2f} speed={:.2f} gain={:.2f}{}", m.path, m.pan, m.speed, gain,
                          muted ? " (muted)" : "");
        if (muted || quiet) continue;
        std::int8_t step = pan_step(m.pan);
        auto key = std::make_pair(m.path, step);
        auto it = state->panned.find(key);
        if (it == state->panned.end()) {
            const AudioSource* source = handle ? assets.try_get(*handle) : nullptr;
            if (!source) continue;
            auto copy = panned(source->bytes(), step);
            if (!copy) continue;
            SoundHandle h = assets.add(AudioSource::from_bytes(std::move(*copy), m.path + " (pan " + std::to_string(step) + ")"));
            it = state->panned.emplace(key, h).first;
        }
        commands.spawn(AudioPlayer{it->second}, PlaybackSettings::despawn().with_volume(gain).with_speed(m.speed),
                       Inst{m.path, now});
    }
}

}  // namespace audio
